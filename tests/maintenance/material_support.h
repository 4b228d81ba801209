/*
 * Helpers shared by the material screen tests: they seed reference rows, suppliers and materials
 * through ClarquentDoc, checking that each add returns OK, and they find sorted combo boxes by
 * control id.
 */
#pragma once

#include "screen_fixture.h"

#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_info.h"
#include "data/records/jgshipin_type.h"

#include "platform/ui/sorted_combo_box.h"

#include <QDialog>

// Reference rows that the material dialog offers, added through the document.
inline void add_reference_rows(ClarquentDoc& doc, const std::vector<QString>& categories,
                               const std::vector<QString>& units,
                               const std::vector<QString>& guige)
{
    for (const QString& name : categories) {
        jgshipin_type r{name, {}};
        // ASSERT_EQ on failure returns from this helper alone; the caller carries on.
        ASSERT_EQ(doc.add_shipin_type(&r), QStringLiteral("OK"));
    }
    for (const QString& name : units) {
        jgjiliangdanwei r{name, {}};
        ASSERT_EQ(doc.add_jiliangdanwei(&r), QStringLiteral("OK"));
    }
    for (const QString& name : guige) {
        // Guige entries reuse the jgjiliangdanwei record type.
        jgjiliangdanwei r{name, {}};
        ASSERT_EQ(doc.add_guige_info(&r), QStringLiteral("OK"));
    }
}

inline jggonghuoshang_info add_supplier(ClarquentDoc& doc, const QString& name,
                                        const QString& tag)
{
    jggonghuoshang_info s;
    s.name = name;
    // tag keeps each supplier's contact and licence fields distinct.
    s.lianxi = QStringLiteral("联系") + tag;
    s.zhizhao = QStringLiteral("执照") + tag;
    s.xukezheng = QStringLiteral("许可") + tag;
    s.other_zheng = QStringLiteral("其它") + tag;
    // EXPECT_EQ rather than ASSERT_EQ, because this helper returns a value.
    EXPECT_EQ(doc.add_gonghuoshang_info(&s), QStringLiteral("OK"));
    return s;
}

inline jgshipin_info add_material(ClarquentDoc& doc, const QString& name,
                                  const QString& producer = {},
                                  const jggonghuoshang_info& supplier = {})
{
    jgshipin_info m;
    m.name = name;
    m.qiye_name = producer;
    // Every material gets unit 斤 and category 蔬菜; with the default supplier, ghs_id and
    // gonghuoshang take a default jggonghuoshang_info's values.
    m.danwei = QStringLiteral("斤");
    m.type = QStringLiteral("蔬菜");
    m.ghs_id = supplier.id;
    m.gonghuoshang = supplier.name;
    EXPECT_EQ(doc.add_shipin_info(&m), QStringLiteral("OK"));
    return m;
}

inline ui::sorted_combo_box* combo(QWidget* host, int id)
{
    return ui::find_control<ui::sorted_combo_box>(host, id);
}

inline QStringList combo_entries(QWidget* host, int id)
{
    QStringList out;
    auto* c = combo(host, id);
    // A missing combo yields an empty list.
    for (int i = 0; c && i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}
