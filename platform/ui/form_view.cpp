#include "platform/ui/form_view.h"

#include "platform/ui/list_view_layout.h"

#include <QEvent>

namespace ui {

form_view::form_view(const dialog_template& t, QWidget* parent)
    : QScrollArea(parent), m_form(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setWindowTitle(t.caption);
    m_units = build_controls(*m_form, t);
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
    // Resizing the content can show or hide a scroll bar, which resizes the viewport again
    // from inside this call: lay out again with the settled size.
    if (m_laying_out) {
        m_again = true;
        return;
    }
    m_laying_out = true;
    for (int pass = 0; pass < 4; ++pass) {
        m_again = false;
        const QSize client = viewport()->size();
        const QPoint top_left = m_list ? m_list->pos() : QPoint();
        const list_view_layout layout = compute_list_view_layout(client, top_left);
        m_form->resize(layout.scroll_extent.width() ? layout.scroll_extent.width() : client.width(),
                       layout.scroll_extent.height() ? layout.scroll_extent.height()
                                                     : client.height());
        if (m_list) {
            m_list->setGeometry(layout.list);
            m_list->update();
        }
        if (!m_again && viewport()->size() == client)
            break;
    }
    m_laying_out = false;
}

bool form_view::viewportEvent(QEvent* event)
{
    const bool handled = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        on_size_list_view();
    return handled;
}

} // namespace ui
