/*
 * Reads the project and period shared by the account report screens, trims the period to whole
 * days in both the members and the pickers, and shows freshly built pages in the preview. Each
 * screen's computation calls read_project_and_days first. After a successful build, replace_source
 * sets the new source, fits the canvas at the current zoom and redraws.
 */
#include "reports/accounts/views/project_report_view.h"

#include "reports/accounts/model/account_query.h"
#include "reports/engine/page_setup.h"
#include "reports/engine/views/qzv_page_preview.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/message_sink.h"

namespace {

// Ids of the two period pickers, the same ones the forms place at 1012 and 1013.
constexpr int id_first_day = 1012;
constexpr int id_last_day = 1013;

} // namespace

project_report_view::project_report_view(const ui::dialog_template& t, preview_kind kind,
                                         ClarquentDoc& doc, QWidget* parent)
    : report_view(t, kind, parent), m_doc(doc)
{
}

void project_report_view::do_data_exchange(ui::data_exchange& dx)
{
    dx.date(id_first_day, first_day);
    dx.date(id_last_day, last_day);
}

bool project_report_view::read_project_and_days(QString& project)
{
    // The fields go into the members first; if a field is refused, the project is not checked and
    // nothing is cut.
    if (!update_data(true))
        return false;
    if (!chosen_project(project))
        return false;
    // The cut runs only once the project is known, so a refused project leaves the pickers as
    // typed.
    cut_day(id_first_day, first_day);
    cut_day(id_last_day, last_day);
    return true;
}

void project_report_view::cut_day(int id, ado::ole_date& day)
{
    day = cut_to_day(day);
    // Only picker `id` is written back, toward the controls, so the shown day matches the member.
    ui::data_exchange back(form(), ui::data_exchange::to_controls);
    back.date(id, day);
}

void project_report_view::show_failure(const QString& text)
{
    ui::show_message(text, QString(), ui::icon_none, ui::buttons_ok, this);
}

void project_report_view::fit_canvas()
{
    // The unzoomed page is cut to whole pixels before the zoom, so a zoom of 2 is exactly twice it.
    const QSize base = report::canvas_size(page_setup());
    // For example, a base of 800 x 1100 at zoom 1.5 gives scroll sizes of 1200 x 1650.
    const double z = preview()->zoom();
    preview()->set_scroll_sizes(int(base.width() * z), int(base.height() * z));
}

void project_report_view::replace_source(page_source& pages)
{
    // The source is set before the canvas is fitted and the pages refreshed, so both work on the
    // new pages.
    preview()->set_source(&pages);
    fit_canvas();
    refresh_pages();
}
