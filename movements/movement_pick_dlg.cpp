/*
 * Runs a selection dialog over a list: the constructor wires the query and pick buttons, double
 * clicks, Enter and heading clicks to the subclass's on_query, run_series and column_kind, and
 * open_with must run before the first query to set up the list and filter row. The list is laid
 * out again on each resize, and picked_ids hands the subclass the selected ids or none after a
 * message.
 */
#include "movements/movement_pick_dlg.h"

#include "movements/movement_list_fill.h"
#include "movements/movement_templates.h"

#include "platform/ui/list_view_layout.h"
#include "platform/ui/message_sink.h"

#include <QKeyEvent>
#include <QPushButton>

using namespace movement_ids;

movement_pick_dlg::movement_pick_dlg(ClarquentDoc& doc, const ui::dialog_template& t,
                                     const filter_row_ids& ids, QWidget* parent)
    : ui::template_dialog(t, parent), m_doc(doc), m_filters(this, ids),
      m_list(control<ui::CQzvListCtrl>(movement_ids::list))
{
    // A sizing border with minimise and maximise boxes; the list follows the size.
    const QSize size = this->size();
    // Lifting both size limits lets the user resize the dialog; the size read just before is put
    // back, so it opens at its template size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(size);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);

    connect(control<QPushButton>(query_button), &QPushButton::clicked, this, [this] { on_query(); });
    connect(control<QPushButton>(add_button), &QPushButton::clicked, this, [this] { run_series(); });
    m_list->installEventFilter(this);
    connect(m_list, &ui::CQzvListCtrl::item_double_clicked, this, [this](int item) {
        // A negative item is a double click that hit no row, which picks nothing.
        if (item >= 0)
            run_series();
    });
    connect(m_list, &ui::CQzvListCtrl::column_clicked, this,
            [this](int column) { m_sort.sort(*m_list, column, column_kind(column)); });
}

void movement_pick_dlg::do_data_exchange(ui::data_exchange& dx)
{
    m_filters.exchange(dx, m_filter);
}

void movement_pick_dlg::open_with(const std::vector<list_column>& columns)
{
    // Pushes m_filter into the filter controls before the filter row is set up.
    update_data(false);
    // The columns are added only while the list has none, so opening the same dialog again does
    // not add them twice.
    if (m_list->column_count() == 0)
        set_up_report_list(*m_list, columns);
    lay_out_list();
    m_filters.set_up(m_doc, this);
}

bool movement_pick_dlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            run_series();
            // Returning true keeps Enter from reaching the base filter, so it only runs the
            // series.
            return true;
        }
    }
    return ui::template_dialog::eventFilter(watched, event);
}

std::vector<std::int64_t> movement_pick_dlg::picked_ids()
{
    // With nothing selected the user is told and an empty vector comes back, so the series has no
    // rows to act on.
    if (m_list->selected_count() == 0) {
        ui::show_message(QStringLiteral("请在列表中至少选中一条记录!"), QString(), ui::icon_none,
                         ui::buttons_ok, this);
        return {};
    }
    return selected_row_ids(*m_list);
}

void movement_pick_dlg::resizeEvent(QResizeEvent* event)
{
    ui::template_dialog::resizeEvent(event);
    lay_out_list();
}

void movement_pick_dlg::lay_out_list()
{
    if (!m_list)
        return;
    // The layout rule places the list from the dialog's size and the list's current top-left
    // corner.
    const ui::list_view_layout layout = ui::compute_list_view_layout(size(), m_list->pos());
    // A dialog does not scroll: laid out smaller than the rule's 1024 x 480 on a small screen,
    // the list pulls an edge that would pass the dialog's back to the rule's margin.
    QRect list = layout.list;
    // QRect::right is left + width - 1, so a value of width() or more lies past the edge; with
    // width 600 and right 700 the right edge becomes 594, a 5-pixel margin.
    if (list.right() >= width())
        list.setRight(width() - 5 - 1);
    // Same for the bottom with a 10-pixel margin: height 400 gives bottom 389.
    if (list.bottom() >= height())
        list.setBottom(height() - 10 - 1);
    m_list->setGeometry(list);
}
