#include "maintenance/shipin_info_dlg.h"

#include "screen_kit/list_selection.h"
#include "maintenance/maintenance_templates.h"

#include "data/clarquent_doc.h"
#include "data/convert.h"
#include "data/listed_names.h"
#include "data/records/jgshipin_type.h"
#include "data/records/column_lengths.h"
#include "data/records/copy_supplier_to_material.h"

#include "platform/ui/combo_select.h"
#include "platform/ui/sorted_combo_box.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int name_edit = 1000;
constexpr int producer_edit = 1001;
constexpr int place_edit = 1003;
constexpr int days_edit = 1012;
constexpr int category_combo = 1017;
constexpr int unit_combo = 1018;
constexpr int supplier_combo = 1019;
constexpr int spec_combo = 1020;
constexpr int confirm_button = 1005;

void fill_names(ui::sorted_combo_box& combo, const std::vector<jgshipin_type>& rows)
{
    combo.reset_content();
    for (const jgshipin_type& r : rows)
        combo.add_string(r.name);
    if (combo.count() > 0)
        combo.setCurrentIndex(0);
}

// The entry for a stored value when the dialog opens to change a material. The exact name
// comes first: a prefix search from the second entry would give "斤装" for "斤" when both
// exist, and a changed material would silently take another unit or supplier. An editable box
// without the value in its list (its row was deleted) shows the stored text, which a
// confirmed change then keeps; an empty value selects nothing. The supplier's drop list gets
// an entry of its own for a supplier no longer listed (see fill_lists).
void select_stored_value(ui::sorted_combo_box& combo, const QString& value)
{
    if (value.isEmpty()) {
        combo.setCurrentIndex(-1);
        if (combo.isEditable())
            combo.setEditText(QString());
        return;
    }
    const int exact = combo.findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0) {
        combo.setCurrentIndex(exact);
        return;
    }
    if (combo.isEditable()) {
        combo.setCurrentIndex(-1);
        combo.setEditText(value);
        return;
    }
    combo.setCurrentIndex(-1);
}

} // namespace

shipin_info_dlg::shipin_info_dlg(ClarquentDoc& doc, QWidget* parent)
    : ui::template_dialog(shipin_info_dlg_form(), parent), m_doc(doc)
{
    for (const int id : {category_combo, unit_combo, supplier_combo, spec_combo})
        control<ui::sorted_combo_box>(id)->set_sort_key(&get_pinyin_text);
    connect(control<QPushButton>(confirm_button), &QPushButton::clicked, this, [this] { on_ok(); });
}

void shipin_info_dlg::do_data_exchange(ui::data_exchange& dx)
{
    const auto limit = [&](int id, const QString& value, QString jgshipin_info::*member) {
        dx.max_chars(id, value, column_text_length<jgshipin_info>(member));
    };
    dx.text(name_edit, m_record.name);
    limit(name_edit, m_record.name, &jgshipin_info::name);
    dx.combo_text(unit_combo, m_record.danwei);
    limit(unit_combo, m_record.danwei, &jgshipin_info::danwei);
    dx.combo_text(spec_combo, m_record.guige);
    limit(spec_combo, m_record.guige, &jgshipin_info::guige);
    dx.text(producer_edit, m_record.qiye_name);
    limit(producer_edit, m_record.qiye_name, &jgshipin_info::qiye_name);
    dx.text(place_edit, m_record.cunfangdi);
    limit(place_edit, m_record.cunfangdi, &jgshipin_info::cunfangdi);
    dx.integer(days_edit, m_record.baozhi_days);
    dx.combo_text(supplier_combo, m_record.gonghuoshang);
    dx.combo_text(category_combo, m_record.type);
    limit(category_combo, m_record.type, &jgshipin_info::type);
}

void shipin_info_dlg::fill_lists()
{
    jgname_query all_names;
    std::vector<jgshipin_type> rows;
    const auto shown = [this](const QString& result) {
        if (result != result_ok)
            tell(result, this);
    };

    shown(m_doc.load_shipin_type(all_names, rows));
    fill_names(*control<ui::sorted_combo_box>(category_combo), rows);

    rows.clear();
    shown(m_doc.load_jiliangdanwei(all_names, rows));
    fill_names(*control<ui::sorted_combo_box>(unit_combo), rows);

    m_suppliers.clear();
    shown(m_doc.load_gonghuoshang_info(jggonghuoshang_info_query{}, m_suppliers));
    auto* suppliers = control<ui::sorted_combo_box>(supplier_combo);
    suppliers->reset_content();
    for (std::size_t i = 0; i < m_suppliers.size(); ++i)
        suppliers->set_item_data(suppliers->add_string(m_suppliers[i].name), quintptr(i));
    // A changed material whose supplier is no longer listed keeps it: the stored copies become
    // an entry, so the user sees them and a confirmed change writes them back unaltered.
    if (m_mode == mode_change && !m_record.gonghuoshang.isEmpty() &&
        suppliers->findText(m_record.gonghuoshang, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        const jggonghuoshang_info stored = supplier_of_material(m_record);
        m_suppliers.push_back(stored);
        suppliers->set_item_data(suppliers->add_string(stored.name), quintptr(m_suppliers.size() - 1));
    }
    if (suppliers->count() > 0)
        suppliers->setCurrentIndex(0);

    rows.clear();
    shown(m_doc.load_guige_info(all_names, rows));
    fill_names(*control<ui::sorted_combo_box>(spec_combo), rows);
}

void shipin_info_dlg::on_init_dialog()
{
    update_data(false);
    fill_lists();
    auto* confirm = control<QPushButton>(confirm_button);
    auto* name = control<QLineEdit>(name_edit);
    if (m_mode == mode_add) {
        name->setEnabled(true);
        confirm->setText(QStringLiteral("确认增加"));
        setWindowTitle(QStringLiteral("增加物资信息"));
        auto* units = control<ui::sorted_combo_box>(unit_combo);
        if (ui::select_string(*units, 0, QStringLiteral("斤")) < 0)
            ui::select_string(*units, 0, QStringLiteral("公斤"));
    } else if (m_mode == mode_change) {
        name->setEnabled(false);
        confirm->setText(QStringLiteral("确认修改"));
        setWindowTitle(QStringLiteral("修改物资信息"));
        select_stored_value(*control<ui::sorted_combo_box>(category_combo), m_record.type);
        select_stored_value(*control<ui::sorted_combo_box>(unit_combo), m_record.danwei);
        select_stored_value(*control<ui::sorted_combo_box>(supplier_combo), m_record.gonghuoshang);
        select_stored_value(*control<ui::sorted_combo_box>(spec_combo), m_record.guige);
    }
    m_stored_supplier = control<ui::sorted_combo_box>(supplier_combo)->currentIndex();
}

void shipin_info_dlg::show_record(const jgshipin_info& record)
{
    m_record = record;
    update_data(false);
    select_stored_value(*control<ui::sorted_combo_box>(category_combo), m_record.type);
    select_stored_value(*control<ui::sorted_combo_box>(unit_combo), m_record.danwei);
    select_stored_value(*control<ui::sorted_combo_box>(supplier_combo), m_record.gonghuoshang);
    select_stored_value(*control<ui::sorted_combo_box>(spec_combo), m_record.guige);
    // The supplier shown now is the one a confirm keeps unless another is picked.
    m_stored_supplier = control<ui::sorted_combo_box>(supplier_combo)->currentIndex();
}

void shipin_info_dlg::on_ok()
{
    // A refused field would leave stale values in the record: nothing is checked or handed
    // back until every field reads.
    if (!update_data(true))
        return;
    m_record.name = listed_name(m_record.name);
    const char16_t* refusal = nullptr;
    auto* suppliers = control<ui::sorted_combo_box>(supplier_combo);
    if (m_record.name.isEmpty())
        refusal = u"物资名称不能为空.";
    else if (m_record.type.isEmpty())
        refusal = u"请设置物资类别.";
    else if (m_record.danwei.isEmpty())
        refusal = u"请设置计量单位.";
    else if (suppliers->currentIndex() < 0)
        refusal = u"请选择供货商.";
    if (refusal) {
        tell(QString::fromUtf16(refusal), this);
        return;
    }
    m_result = m_record;
    const std::size_t at = suppliers->item_data(suppliers->currentIndex());
    const jggonghuoshang_info supplier = at < m_suppliers.size() ? m_suppliers[at]
                                                                 : jggonghuoshang_info{};
    // Unless the user picked another supplier, a change keeps the stored one: its current texts
    // when it is still listed under its id, else the stored id and texts (a supplier of the
    // same name added since is another supplier), so the change moves no movement's supplier.
    if (m_mode == mode_change && suppliers->currentIndex() == m_stored_supplier &&
        supplier.id != m_record.ghs_id) {
        close_saved();
        return;
    }
    copy_supplier_to_material(m_result, supplier);
    close_saved();
}
