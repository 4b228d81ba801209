#include "reports/movement_ledgers/screens/meiri_taizhang_view.h"

#include "screen_kit/list_selection.h"

#include "data/clarquent_doc.h"
#include "data/settings/app_globals.h"
#include "data/records/column_lengths.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/date_field.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/message_sink.h"
#include "platform/ui/sorted_combo_box.h"
#include "reports/engine/views/report_combos.h"
#include "reports/engine/page_setup.h"
#include "reports/movement_ledgers/screens/ledger_templates.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

meiri_taizhang_view::meiri_taizhang_view(ClarquentDoc& doc, QWidget* parent)
    : report_view(meiri_taizhang_form(), preview_kind::single_table, parent)
    , m_doc(doc)
    , m_session(doc)
    , m_day(ado::ole_date::now())
{
    setObjectName(QStringLiteral("meiri_taizhang_view"));
    setWindowTitle(QStringLiteral("每日台账统计"));
    on_button(1005, [this] { query(); });
    on_button(1021, [this] { enable_clicked(); });
    on_button(1064, [this] { on_print_current_page(); });
    on_button(1063, [this] { on_batch_print(); });
    on_button(1065, [this] { on_export(); });
    on_button(1006, [this] {
        const QString result = m_session.save_again();
        if (result != QStringLiteral("OK"))
            ui::show_message(result, QStringLiteral("失败"), ui::icon_none, ui::buttons_ok, this);
    });
    if (auto* c = control<QComboBox>(1002))
        connect(c, &QComboBox::currentIndexChanged, this, &meiri_taizhang_view::choice_changed);
    // A day is loaded for a date the user finished, never for one half typed.
    if (auto* d = control<QDateTimeEdit>(1012); d && ui::entry_of(*d))
        connect(ui::entry_of(*d), &ui::date_entry::date_finished, this, &meiri_taizhang_view::choice_changed);
}

meiri_taizhang_view::~meiri_taizhang_view() = default;

void meiri_taizhang_view::do_data_exchange(ui::data_exchange& dx)
{
    dx.date(1012, m_day);
    dx.integer(1000, m_fields.yinggai_renshu);
    dx.integer(1001, m_fields.shiji_renshu);
    dx.number(1003, m_fields.price);
    dx.text(1007, m_fields.guanli_user);
    dx.text(1008, m_fields.chuhuo_user);
    dx.text(1004, m_fields.fenguan_lingdao);
    dx.text(1009, m_fields.shipu);
    dx.check(1021, m_fields.buzhu_qiyong);
    dx.text(1010, m_fields.beizhu);
    using R = jgmeiri_taizhang;
    for (const auto& [id, member] :
         {std::pair{1007, &R::guanli_user}, std::pair{1008, &R::chuhuo_user},
          std::pair{1004, &R::fenguan_lingdao}, std::pair{1009, &R::shipu},
          std::pair{1010, &R::beizhu}})
        dx.max_chars(id, m_fields.*member, column_text_length<R>(member));
}

void meiri_taizhang_view::on_initial_update()
{
    {
        const auto work = m_session.working_on_fields();
        report_view::on_initial_update();
        m_page.build_header(load_org_name(), QString());
        enable_clicked();
        show_source(&m_page, report::meiri_taizhang_page_setup());
        report::fill_xiangmu_combo(m_doc, control<ui::sorted_combo_box>(1002), this);
    }
    choice_changed();
}

bool meiri_taizhang_view::exchange_fields(bool read)
{
    const auto work = m_session.working_on_fields();
    return update_data(read);
}

void meiri_taizhang_view::choice_changed()
{
    auto* project = control<QComboBox>(1002);
    if (!project || project->currentIndex() < 0)
        return;
    auto* picker = control<QDateTimeEdit>(1012);
    const ado::ole_date day = picker ? ui::picker_value(*picker) : m_day;
    if (!m_session.is_change(project->currentText(), day, project_key()))
        return;
    if (!entries_given_up()) {
        const auto work = m_session.working_on_fields();
        const int held = project_index(m_session.project_key());
        project->setCurrentIndex(held >= 0 ? held : project->findText(m_session.xiangmu()));
        if (picker)
            ui::set_picker_value(*picker, m_day);
        return;
    }
    m_session.choose(project->currentText(), day, project_key());
    m_day = day;
    // The pages of the last 统计 stay until the next one.
    show_record(m_session.record());
}

picked_key meiri_taizhang_view::project_key()
{
    auto* project = control<ui::sorted_combo_box>(1002);
    return project && project->currentIndex() >= 0
               ? picked_key(std::int64_t(project->item_data(project->currentIndex())))
               : no_row_key;
}

int meiri_taizhang_view::project_index(picked_key key)
{
    auto* project = control<ui::sorted_combo_box>(1002);
    for (int i = 0; key && project && i < project->count(); ++i)
        if (std::int64_t(project->item_data(i)) == *key)
            return i;
    return -1;
}

void meiri_taizhang_view::show_record(const jgmeiri_taizhang& record)
{
    m_fields = record;
    exchange_fields(false);
    m_entries_shown = entry_texts();
    // A loaded day applies the diners and the subsidy; the edits follow the box.
    enable_clicked();
}

QStringList meiri_taizhang_view::entry_headings()
{
    return {QStringLiteral("应用餐人数"), QStringLiteral("实际餐人数"),
            QStringLiteral("每人每天补助 (元)"), QStringLiteral("当日食谱"),
            QStringLiteral("备注信息")};
}

QStringList meiri_taizhang_view::day_entries(const jgmeiri_taizhang& day)
{
    return {QString::number(day.yinggai_renshu), QString::number(day.shiji_renshu),
            QString::number(day.price, 'g', 15), day.shipu, day.beizhu};
}

QStringList meiri_taizhang_view::entry_texts() const
{
    QStringList texts;
    for (const int id : {1000, 1001, 1003})
        if (const auto* e = control<QLineEdit>(id))
            texts << e->text();
    for (const int id : {1009, 1010})
        if (const auto* e = control<QPlainTextEdit>(id))
            texts << e->toPlainText();
    return texts;
}

bool meiri_taizhang_view::entries_unsaved() const
{
    // The fields are compared with the texts they were given, not read back as a record: a
    // text another tool stored need not read back unchanged from an edit nobody touched (its
    // line ends), and a field that does not read would stop the exchange with a message.
    return m_session.chosen() && (!m_session.record_kept() || entry_texts() != m_entries_shown);
}

bool meiri_taizhang_view::entries_given_up()
{
    return !entries_unsaved()
           || ui::show_message(QStringLiteral("该日的餐人数、补助、食谱或备注已修改但尚未统计保存,是否放弃修改?"),
                               QString(), ui::icon_question, ui::buttons_yes_no, this)
                  == ui::answer_yes;
}

void meiri_taizhang_view::closeEvent(QCloseEvent* event)
{
    // The frame closes only when its view does (its tab's button, the close keys).
    if (!entries_given_up()) {
        event->ignore();
        return;
    }
    report_view::closeEvent(event);
}

void meiri_taizhang_view::enable_clicked()
{
    auto* box = control<QCheckBox>(1021);
    const bool on = box && box->isChecked();
    for (int id : {1000, 1001, 1003})
        if (auto* e = control<QLineEdit>(id))
            e->setEnabled(on);
}

void meiri_taizhang_view::query()
{
    // A refused field was shown; nothing is built or stored with the values before it.
    if (!exchange_fields(true))
        return;
    QString project;
    if (!chosen_project(project))
        return;
    if (const QString refused = entered_figures_refusal(m_fields); !refused.isEmpty()) {
        ui::show_message(refused, QString(), ui::icon_none, ui::buttons_ok, this);
        return;
    }
    m_session.choose(project, m_day, project_key());
    daily_ledger_session::outcome o;
    meiri_taizhang_doc built;
    const bool shown = run_report(
        m_doc, {[&] {
                    o = m_session.query(m_fields);
                    return o.load_result;
                },
                [&](work_progress&) {
                    built.set_page_setup(m_page.page_setup());
                    built.build(*m_session.ledger(), load_org_name());
                },
                [&] { m_page = std::move(built); }});
    if (!o.built)
        return;
    // The day was computed: the fields show it as stored, or, its save failed, what was entered
    // (refused for another save of the day, over the stored day), even when its page was
    // refused; the page shows the day as stored either way.
    show_record(m_session.record());
    if (shown)
        refresh_pages();
    if (o.read && o.stored)
        ui::show_message(changed_meanwhile_text(entry_headings(), day_entries(*o.read),
                                                day_entries(*o.stored),
                                                typed_kept_text(QStringLiteral("统计")),
                                                o.save_result),
                         QStringLiteral("失败"), ui::icon_none, ui::buttons_ok, this);
    else if (o.save_result != QStringLiteral("OK"))
        ui::show_message(o.save_result, QStringLiteral("失败"), ui::icon_none, ui::buttons_ok,
                         this);
}
