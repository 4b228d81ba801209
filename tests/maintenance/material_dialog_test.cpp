/*
 * Tests the material dialog in add and change mode: the order of its checks, the record it hands
 * back, how it preselects stored units, categories, 规格 and suppliers, and its limits on text
 * length. Each test seeds reference rows and suppliers through the support helpers. It queues an
 * action that works on the open dialog, then reads the value do_modal returns and the record from
 * handed_back(). A result of id_cancel with a message means confirm was refused and the dialog
 * stayed open.
 */
#include "material_support.h"

#include "maintenance/shipin_info_dlg.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

namespace {

// run captures act by reference inside the queued action. This holds because do_modal runs, and
// returns, before run does.
class MaterialDialog : public screen_fixture {
protected:
    // Opens the dialog, lets `act` work on it, presses confirm and returns the result.
    int run(shipin_info_dlg& dlg, const std::function<void(QDialog&)>& act)
    {
        turns.push_back([&](QDialog& d) {
            act(d);
            click(&d, 1005);
            return result_of(d);
        });
        return dlg.do_modal();
    }
};

TEST_F(MaterialDialog, ChecksRunInOrderAndKeepTheDialogOpen)
{
    const struct {
        const char* why;
        bool categories, units, suppliers;
        const char16_t* name;
        const char16_t* message;
    } cases[] = {
        {"blank name", true, true, true, u"  ", u"物资名称不能为空."},
        {"no category", false, true, true, u"白菜", u"请设置物资类别."},
        {"no unit", true, false, true, u"白菜", u"请设置计量单位."},
        {"no supplier", true, true, false, u"白菜", u"请选择供货商."},
    };
    // The three reference tables are emptied on every pass, so only the category, unit and
    // supplier this case asks for exist.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        conn.execute(QStringLiteral("DELETE FROM shipin_type"));
        conn.execute(QStringLiteral("DELETE FROM jiliangdanwei"));
        conn.execute(QStringLiteral("DELETE FROM gonghuoshang_info"));
        // The last list is for 规格 and stays empty in every case, so none of the refusals depend on
        // it.
        add_reference_rows(doc, c.categories ? std::vector<QString>{QStringLiteral("蔬菜")}
                                             : std::vector<QString>{},
                           c.units ? std::vector<QString>{QStringLiteral("斤")} : std::vector<QString>{},
                           {});
        if (c.suppliers)
            add_supplier(doc, QStringLiteral("菜场"), QStringLiteral("1"));
        shipin_info_dlg dlg(doc);
        dlg.set_mode(shipin_info_dlg::mode_add);
        const int result = run(dlg, [&](QDialog& d) { type(&d, 1000, QString::fromUtf16(c.name)); });
        // Each case lacks exactly one thing, and the one message must be the check for that thing.
        // A blank name of two spaces counts as empty.
        EXPECT_EQ(result, ui::id_cancel) << "still open";
        EXPECT_EQ(take_messages(), QStringList({QString::fromUtf16(c.message)}));
    }
}

TEST_F(MaterialDialog, AddModeHandsBackTheChosenSupplierAndPresetsTheUnit)
{
    // 斤 is added last of the three units, yet the unit combo must open on it, so the preset is not
    // simply the first unit listed.
    add_reference_rows(doc, {QStringLiteral("蔬菜"), QStringLiteral("肉类")},
                       {QStringLiteral("个"), QStringLiteral("公斤"), QStringLiteral("斤")},
                       {QStringLiteral("散装")});
    // This first supplier is the one expected back, although the action never touches the supplier
    // combo.
    const jggonghuoshang_info first = add_supplier(doc, QStringLiteral("a菜场"), QStringLiteral("A"));
    add_supplier(doc, QStringLiteral("b肉联"), QStringLiteral("B"));

    shipin_info_dlg dlg(doc);
    dlg.set_mode(shipin_info_dlg::mode_add);
    QString title, unit;
    const int result = run(dlg, [&](QDialog& d) {
        title = d.windowTitle();
        unit = combo(&d, 1018)->currentText();
        EXPECT_EQ(ui::find_control<QPushButton>(&d, 1005)->text(), QStringLiteral("确认增加"));
        // The name is typed with spaces around it and is expected back trimmed to 白菜.
        type(&d, 1000, QStringLiteral(" 白菜 "));
        // Control 1012 carries the day count that comes back as baozhi_days.
        type(&d, 1012, QStringLiteral("7"));
    });
    ASSERT_EQ(result, ui::id_ok);
    EXPECT_EQ(title, QStringLiteral("增加物资信息"));
    EXPECT_EQ(unit, QStringLiteral("斤"));
    const jgshipin_info& m = dlg.handed_back();
    EXPECT_EQ(m.name, QStringLiteral("白菜"));
    EXPECT_EQ(m.baozhi_days, 7);
    EXPECT_EQ(m.danwei, QStringLiteral("斤"));
    EXPECT_EQ(m.ghs_id, first.id);
    EXPECT_EQ(m.gonghuoshang, first.name);
    EXPECT_EQ(m.ghs_lianxi, first.lianxi);
    EXPECT_EQ(m.ghs_zhizhao, first.zhizhao);
    EXPECT_EQ(m.ghs_xukezheng, first.xukezheng);
    EXPECT_EQ(m.ghs_other_zheng, first.other_zheng);
    EXPECT_TRUE(take_messages().isEmpty());
}

TEST_F(MaterialDialog, ChangeModeSelectsTheStoredValuesExactly)
{
    // 斤装 contains 斤 and 菜场二部 begins with 菜场, so any match by prefix or substring would select the
    // wrong item. Every case expects exact names.
    add_reference_rows(doc, {QStringLiteral("蔬菜"), QStringLiteral("肉类")},
                       {QStringLiteral("斤"), QStringLiteral("斤装"), QStringLiteral("公斤")},
                       {QStringLiteral("散装"), QStringLiteral("箱装")});
    add_supplier(doc, QStringLiteral("菜场"), QStringLiteral("A"));
    const jggonghuoshang_info market = add_supplier(doc, QStringLiteral("菜场二部"), QStringLiteral("B"));
    add_supplier(doc, QStringLiteral("肉联"), QStringLiteral("C"));

    const struct {
        const char* why;
        const char16_t* stored_unit;
        const char16_t* stored_type;
        const char16_t* stored_guige;
        const char16_t* unit;
        const char16_t* type;
        const char16_t* guige;
    } cases[] = {
        {"exact names win over longer ones", u"斤", u"蔬菜", u"箱装", u"斤", u"蔬菜", u"箱装"},
        {"a category no longer listed keeps its stored text", u"公斤", u"干货", u"散装", u"公斤",
         u"干货", u"散装"},
        {"an empty 规格 stays empty", u"斤装", u"肉类", u"", u"斤装", u"肉类", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        jgshipin_info stored;
        stored.shipin_id = 9;
        stored.name = QStringLiteral("白菜");
        stored.danwei = QString::fromUtf16(c.stored_unit);
        stored.type = QString::fromUtf16(c.stored_type);
        stored.guige = QString::fromUtf16(c.stored_guige);
        // The stored supplier is 菜场, and the combo must show it rather than 菜场二部.
        stored.gonghuoshang = QStringLiteral("菜场");
        shipin_info_dlg dlg(doc);
        dlg.set_mode(shipin_info_dlg::mode_change);
        dlg.set_record(stored);
        bool name_enabled = true;
        const int result = run(dlg, [&](QDialog& d) {
            // The name field is read while the dialog is open. In change mode it is disabled, so
            // the name cannot be changed.
            name_enabled = ui::find_control<QLineEdit>(&d, 1000)->isEnabled();
            EXPECT_EQ(d.windowTitle(), QStringLiteral("修改物资信息"));
            EXPECT_EQ(ui::find_control<QPushButton>(&d, 1005)->text(), QStringLiteral("确认修改"));
            EXPECT_EQ(combo(&d, 1019)->currentText(), QStringLiteral("菜场"));
            // Switch to another supplier: its texts go back, not the old ones.
            combo(&d, 1019)->setCurrentIndex(combo(&d, 1019)->findText(market.name));
        });
        ASSERT_EQ(result, ui::id_ok);
        EXPECT_FALSE(name_enabled);
        const jgshipin_info& m = dlg.handed_back();
        EXPECT_EQ(m.shipin_id, 9);
        EXPECT_EQ(m.name, QStringLiteral("白菜"));
        // Unit, category and 规格 come back exactly as stored, even 干货, which is not among the
        // listed categories, and an empty 规格. The supplier fields come from the supplier the
        // action switched to.
        EXPECT_EQ(m.danwei, QString::fromUtf16(c.unit));
        EXPECT_EQ(m.type, QString::fromUtf16(c.type));
        EXPECT_EQ(m.guige, QString::fromUtf16(c.guige));
        EXPECT_EQ(m.ghs_id, market.id);
        EXPECT_EQ(m.ghs_zhizhao, market.zhizhao);
    }
}

TEST_F(MaterialDialog, AChangeKeepsTheStoredSupplierUnlessTheUserPicksAnother)
{
    add_reference_rows(doc, {QStringLiteral("蔬菜")}, {QStringLiteral("斤")}, {});
    const jggonghuoshang_info listed = add_supplier(doc, QStringLiteral("百味调料行"), QStringLiteral("A"));
    // This supplier exists only to hold the name 东湖水产 under its own id, for the second case.
    const jggonghuoshang_info renamed_row = add_supplier(doc, QStringLiteral("东湖水产"), QStringLiteral("N"));

    const struct {
        const char* why;
        const char16_t* stored_name;
        std::int64_t stored_id;
        bool pick_listed;
        std::int64_t id; // handed back
        bool listed_texts; // the list's texts handed back, not the stored ones
    } cases[] = {
        {"a supplier no longer listed is shown and kept", u"城南水产", 77, false, 77, false},
        {"a listed name with another id keeps the stored id", u"东湖水产", 78, false, 78, false},
        {"the same supplier still listed gives its current texts", u"百味调料行", listed.id, false,
         listed.id, true},
        {"picking another supplier copies that one", u"城南水产", 77, true, listed.id, true},
    };
    // The second case relies on the listed 东湖水产 having an id other than 78, so keeping 78 proves
    // the stored id wins over a match by name.
    ASSERT_NE(renamed_row.id, 78);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        jgshipin_info stored;
        stored.shipin_id = 9;
        stored.name = QStringLiteral("精品茄子");
        stored.danwei = QStringLiteral("斤");
        stored.type = QStringLiteral("蔬菜");
        stored.ghs_id = c.stored_id;
        stored.gonghuoshang = QString::fromUtf16(c.stored_name);
        stored.ghs_lianxi = QStringLiteral("旧联系");
        stored.ghs_zhizhao = QStringLiteral("旧执照");
        shipin_info_dlg dlg(doc);
        dlg.set_mode(shipin_info_dlg::mode_change);
        dlg.set_record(stored);
        QString shown;
        ASSERT_EQ(run(dlg,
                      [&](QDialog& d) {
                          shown = combo(&d, 1019)->currentText();
                          // The text typed into control 1003 comes back as cunfangdi, which shows
                          // the rest of the record passes through unchanged.
                          type(&d, 1003, QStringLiteral("二号库"));
                          if (c.pick_listed)
                              combo(&d, 1019)->setCurrentIndex(combo(&d, 1019)->findText(listed.name));
                      }),
                  ui::id_ok);
        // Whether or not the stored supplier is still listed, the combo opens on its stored name.
        EXPECT_EQ(shown, stored.gonghuoshang);
        const jgshipin_info& m = dlg.handed_back();
        EXPECT_EQ(m.cunfangdi, QStringLiteral("二号库"));
        EXPECT_EQ(m.ghs_id, c.id);
        // When the listed texts are not expected, the stored name and licence text, here 旧执照, come
        // back untouched.
        EXPECT_EQ(m.gonghuoshang, c.listed_texts ? listed.name : stored.gonghuoshang);
        EXPECT_EQ(m.ghs_zhizhao, c.listed_texts ? listed.zhizhao : stored.ghs_zhizhao);
    }
}

TEST_F(MaterialDialog, AChangeWithoutAStoredSupplierAsksForOne)
{
    add_reference_rows(doc, {QStringLiteral("蔬菜")}, {QStringLiteral("斤")}, {});
    add_supplier(doc, QStringLiteral("百味调料行"), QStringLiteral("A"));
    // The stored record names no supplier, so confirming without picking one is refused with the
    // supplier message.
    jgshipin_info stored;
    stored.shipin_id = 9;
    stored.name = QStringLiteral("精品茄子");
    stored.danwei = QStringLiteral("斤");
    stored.type = QStringLiteral("蔬菜");
    shipin_info_dlg dlg(doc);
    dlg.set_mode(shipin_info_dlg::mode_change);
    dlg.set_record(stored);
    EXPECT_EQ(run(dlg, [](QDialog&) {}), ui::id_cancel);
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("请选择供货商.")});
}

TEST_F(MaterialDialog, TextsTakeAtMostTheirColumnsLength)
{
    add_reference_rows(doc, {QStringLiteral("蔬菜")}, {QStringLiteral("斤")}, {});
    add_supplier(doc, QStringLiteral("菜场"), QStringLiteral("A"));
    // 60 characters, 10 over the 50 that typing allows.
    const QString long_text(60, QChar(u'长'));
    jgshipin_info stored;
    stored.shipin_id = 9;
    stored.name = QStringLiteral("白菜");
    stored.danwei = QStringLiteral("斤");
    stored.type = QStringLiteral("蔬菜");
    stored.gonghuoshang = QStringLiteral("菜场");
    stored.qiye_name = long_text; // stored by another tool on the file database

    shipin_info_dlg dlg(doc);
    dlg.set_mode(shipin_info_dlg::mode_change);
    dlg.set_record(stored);
    QStringList shown;
    EXPECT_EQ(run(dlg,
                  [&](QDialog& d) {
                      shown << ui::find_control<QLineEdit>(&d, 1001)->text();
                      // Typing 300 characters into the line edit, or into the combo's editor,
                      // stops at 50 in both.
                      type(&d, 1003, QString(300, QChar(u'库')));
                      combo(&d, 1017)->lineEdit()->setText(QString(300, QChar(u'类')));
                      shown << ui::find_control<QLineEdit>(&d, 1003)->text()
                            << combo(&d, 1017)->currentText();
                  }),
              ui::id_cancel);
    EXPECT_EQ(shown, QStringList({long_text, QString(50, QChar(u'库')), QString(50, QChar(u'类'))}))
        << "shown whole, typing stops at 50";
    // Confirm is refused with one length message while a field still holds the stored 60
    // characters.
    EXPECT_EQ(take_messages(), QStringList{QStringLiteral("请输入不超过50个字符。")});

    // set_record loads the same record again. Replacing the long text with a short one lets
    // confirm succeed, and the new text comes back.
    dlg.set_record(stored);
    EXPECT_EQ(run(dlg, [&](QDialog& d) { type(&d, 1001, QStringLiteral("五常米业")); }), ui::id_ok);
    EXPECT_EQ(dlg.handed_back().qiye_name, QStringLiteral("五常米业"));
}

TEST_F(MaterialDialog, APasteCutAtTheNamesLimitKeepsWholeCharacters)
{
    add_reference_rows(doc, {QStringLiteral("蔬菜")}, {QStringLiteral("斤")}, {});
    add_supplier(doc, QStringLiteral("菜场"), QStringLiteral("A"));
    // The apple lies outside the Basic Multilingual Plane, so each one takes two UTF-16 code
    // units.
    const QString apple = QString::fromUtf16(u"\U0001F34E");
    shipin_info_dlg dlg(doc);
    dlg.set_mode(shipin_info_dlg::mode_add);
    EXPECT_EQ(run(dlg,
                  [&](QDialog& d) {
                      auto* name = ui::find_control<QLineEdit>(&d, 1000);
                      // The pasted text is 1 + 25 × 2 = 51 code units. A cut at 50 would split the
                      // last apple's pair, so the expected name keeps 24 apples, 49 units.
                      QApplication::clipboard()->setText(QStringLiteral("长") + apple.repeated(25));
                      QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
                  }),
              ui::id_ok);
    EXPECT_EQ(dlg.handed_back().name, QStringLiteral("长") + apple.repeated(24))
        << "cut before the apple that did not fit";
    // Cutting a paste to fit raises no message.
    EXPECT_TRUE(take_messages().isEmpty());
}

TEST_F(MaterialDialog, ADayCountThatIsNoIntegerKeepsTheDialogOpenUntilFixed)
{
    add_reference_rows(doc, {QStringLiteral("蔬菜")}, {QStringLiteral("斤")}, {});
    add_supplier(doc, QStringLiteral("菜场"), QStringLiteral("A"));
    shipin_info_dlg dlg(doc);
    dlg.set_mode(shipin_info_dlg::mode_add);
    // This test queues its own action instead of using run, because it confirms twice and reads
    // the dialog in between.
    turns.push_back([&](QDialog& d) {
        type(&d, 1000, QStringLiteral("白菜"));
        type(&d, 1012, QStringLiteral("七天"));
        click(&d, 1005);
        // A result of 0 means the dialog has not finished, so the non-integer day count refused
        // the confirm.
        EXPECT_EQ(d.result(), 0) << "refused: still open";
        EXPECT_EQ(take_messages(), QStringList({"请输入一个整数。"})) << "and no check runs after it";
        type(&d, 1012, QStringLiteral("7"));
        // Enter goes to the default button, which runs the checks.
        d.show();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &enter);
        return result_of(d);
    });
    // The second confirm, made by Enter, succeeds, and the corrected day count comes back.
    ASSERT_EQ(dlg.do_modal(), ui::id_ok);
    EXPECT_EQ(dlg.handed_back().baozhi_days, 7);
}

} // namespace
