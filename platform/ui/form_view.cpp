#include "platform/ui/form_view.h"

#include "platform/ui/list_view_layout.h"
#include "platform/ui/screen_area.h"
#include "platform/ui/template_fit.h"

#include <QApplication>
#include <QFrame>
#include <QResizeEvent>
#include <QScrollBar>

namespace ui {
namespace {

// The room the form has: the workspace on the screen `on` is on, and, when a window that shows
// is given, the workspace of that window (a window smaller than its screen, as the program's
// first start opens it on a large screen).
QSize form_room(const QWidget* on, bool window_given)
{
    QSize area = available_screen_area(on).size();
    const QWidget* window = on ? on->window() : nullptr;
    if (window_given && window && window->isVisible() && !area.isEmpty())
        area = area.boundedTo(window->size());
    return workspace_room(area);
}

} // namespace

form_view::form_view(const dialog_template& t, QWidget* parent)
    : QScrollArea(parent), m_form(new QWidget), m_template(t)
{
    setFrameShape(QFrame::NoFrame);
    // The form's controls take the focus, never the scrolling area around them, which would be a
    // Tab stop nobody sees (and the control a screen opens on).
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    setWindowTitle(t.caption);
    // Views are made before their frame: the window the user works in tells the screen, and the
    // parent the frame gives tells the window.
    const QWidget* on = parent ? parent : QApplication::activeWindow();
    m_points = fitting_points(t, form_room(on, parent != nullptr));
    m_units = build_controls(*m_form, t, m_points);
    m_template_size = QSize(dialog_x_to_pixels(t.cx, m_units), dialog_y_to_pixels(t.cy, m_units));
    m_form->resize(min_list_view_width, min_list_view_height);
    setWidget(m_form);
}

void form_view::initial_update() { on_initial_update(); }

void form_view::on_initial_update()
{
    update_data(false);
    on_size_list_view();
}

bool form_view::update_data(bool save_and_validate)
{
    data_exchange dx(m_form, save_and_validate ? data_exchange::from_controls
                                               : data_exchange::to_controls);
    do_data_exchange(dx);
    return !dx.failed();
}

void form_view::set_layout_list(QWidget* list)
{
    m_list = list;
    on_size_list_view();
}

void form_view::on_size_list_view()
{
    // The scroll bars follow from the view's own size, never from the content's: resizing the
    // content below cannot show or hide one and so cannot resize the viewport again.
    const QSize bars(verticalScrollBar()->sizeHint().width(),
                     horizontalScrollBar()->sizeHint().height());
    const QSize least = controls_extent();
    const list_view_client client = list_view_client_area(
        contentsRect().marginsRemoved(viewportMargins()).size(), bars, least);
    setHorizontalScrollBarPolicy(client.horizontal_bar ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(client.vertical_bar ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
    const QPoint top_left = m_list ? m_list->pos() : QPoint();
    const list_view_layout layout = compute_list_view_layout(client.size, top_left, least);
    m_form->resize(layout.scroll_extent.width() ? layout.scroll_extent.width()
                                                : client.size.width(),
                   layout.scroll_extent.height() ? layout.scroll_extent.height()
                                                 : client.size.height());
    if (m_list) {
        m_list->setGeometry(layout.list);
        m_list->update();
    }
}

QSize form_view::controls_extent() const
{
    // A template laid out in a large font can reach past 1024 pixels; the view then scrolls
    // over all of it, so that no control is cut off. The list stretches and separator lines
    // only decorate; neither counts.
    constexpr int margin = 10;
    QRect extent;
    for (QWidget* w : m_form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const auto* frame = qobject_cast<const QFrame*>(w);
        const bool line = frame && (frame->frameShape() == QFrame::HLine
                                    || frame->frameShape() == QFrame::VLine);
        if (w != m_list && !line && w->isVisibleTo(m_form))
            extent |= w->geometry();
    }
    return extent.isEmpty() ? QSize()
                            : QSize(extent.right() + 1 + margin, extent.bottom() + 1 + margin);
}

bool form_view::focusNextPrevChild(bool next)
{
    // The scroll area would bring the new focus 50 pixels clear of the edges, moving a form
    // whose controls all show; it moves only to show a control that is cut off.
    if (!QWidget::focusNextPrevChild(next))
        return false;
    QWidget* focus = focusWidget();
    if (focus && m_form->isAncestorOf(focus)) {
        // The whole control, not only an edit's text cursor; its left and top edges first. A
        // control in full view moves nothing.
        const QRect r(focus->mapTo(m_form, QPoint()), focus->size());
        const auto bring = [](QScrollBar* bar, int from, int to, int room) {
            if (to > bar->value() + room)
                bar->setValue(to - room);
            if (from < bar->value())
                bar->setValue(from);
        };
        bring(horizontalScrollBar(), r.left(), r.right() + 1, viewport()->width());
        bring(verticalScrollBar(), r.top(), r.bottom() + 1, viewport()->height());
    }
    return true;
}

void form_view::follow_window()
{
    // A view that is a window of its own (a test's) keeps the size it was made in.
    if (window() == this)
        return;
    const int points = fitting_points(m_template, form_room(this, true));
    if (points == m_points)
        return;
    m_points = points;
    m_units = relayout_controls(*m_form, m_template, points);
    m_template_size = QSize(dialog_x_to_pixels(m_template.cx, m_units),
                            dialog_y_to_pixels(m_template.cy, m_units));
}

void form_view::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    follow_window();
    on_size_list_view();
}

} // namespace ui
