#pragma once

#include "support/screen_test.h"

#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"

#include "platform/ado/connection.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/qzv_list_ctrl.h"
#include "platform/ui/sorted_combo_box.h"

#include <QDate>
#include <QDateTimeEdit>
#include <QDialog>

#include <functional>
#include <memory>

// Today less n days, at the given hour; and that day as the pickers show it.
inline ado::ole_date days_ago(int n, int hour = 9)
{
    const QDate d = QDate::currentDate().addDays(-n);
    return ado::ole_date(d.year(), d.month(), d.day(), hour, 0, 0);
}
inline QString day_text(int days_back)
{
    return QDate::currentDate().addDays(-days_back).toString(QStringLiteral("yyyy-MM-dd"));
}

// A storeroom with its reference tables filled (categories, units, 规格, projects,
// stock-out projects, suppliers, materials), a signed-in storekeeper with every right, the
// program directory (settings file) in the test's folder, and the screen test machinery
// (recording sink, scripted dialogs).
class movement_fixture : public screen_test {
protected:
    void SetUp() override;
    void TearDown() override;

    void sign_in(unsigned quanxian);

    // A purchase of a material of the reference data, added through the document.
    jgshipin_caigou add_purchase(const QString& name, double num, double price,
                                 const ado::ole_date& day, const QString& project = QStringLiteral("一食堂"));
    // Takes a purchase into stock with everything in stock, on the given day.
    jgshipin_ruku stock_in(const jgshipin_caigou& p, const ado::ole_date& day);
    // Issues num from a lot on the given day.
    jgshipin_chuku stock_out(const jgshipin_ruku& lot, double num, const ado::ole_date& day,
                             const QString& reason = QStringLiteral("正常"));
    // The remaining stock of a lot as stored.
    double stock_of(int ruku_id);

    // A screen with its list read (查询).
    template <typename View>
    std::unique_ptr<View> listed()
    {
        auto view = std::make_unique<View>(doc);
        view->resize(1100, 600);
        view->initial_update();
        click(view.get(), 1005);
        return view;
    }

    // Scripts the next dialog: `work` acts on it, then its confirm button (1005) is pressed
    // unless press_confirm is false (the dialog then ends as its own buttons left it).
    void then(std::function<void(QDialog&)> work, bool press_confirm = true)
    {
        turns.push_back([work = std::move(work), press_confirm](QDialog& d) {
            work(d);
            if (press_confirm)
                click(&d, 1005);
            return result_of(d);
        });
    }

    // The material picker's turn: picks the row of `name` and confirms.
    void pick_material(const QString& name);

    // A dialog's answer once a turn has worked on it: id_ok when it closed confirmed,
    // id_cancel while it is still open.
    static int result_of(QDialog& d) { return d.result() == 1 ? 1 : 2; }
    // Widgets found by id.
    template <typename T>
    static T* find(QWidget* host, int id)
    {
        T* w = ui::find_control<T>(host, id);
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    static void set_date(QWidget* host, int id, const QDate& day);
    static void tick(QWidget* host, int id, bool on);
    static void choose(QWidget* host, int id, const QString& text);
    static QString text_of(QWidget* host, int id);
    static void select_rows(ui::CQzvListCtrl* list, const std::vector<int>& rows);
    // Saves a picture of the widget into build/screenshots for a person to look at.
    static void screenshot(QWidget& w, const char* name);

    ado::connection conn;
};
