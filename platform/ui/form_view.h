#pragma once

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/dialog_template.h"

#include <QPointer>
#include <QScrollArea>

namespace ui {

// Base of the list screens: a scrolling view whose content is built from a template, in a
// smaller point size of its face where its controls would not fit the workspace on the screen
// the view opens on, or in the window given as its parent when that shows and is smaller
// (template_fit.h, screen_area.h). In a window, it follows the window's size: made smaller or
// larger, the window's workspace lays the controls out again in the size that fits it
// (relayout_controls). Moving the focus scrolls only to show a control that is cut
// off. The
// content is never smaller than 1024 x 480 pixels, nor than its controls reach (the view
// scrolls instead), and the list
// given to set_layout_list fills the area below the filter row by the list layout rule
// (list_view_layout.h) at every size change.
//
// The owner calls initial_update() once after creating the view; it runs on_initial_update().
class form_view : public QScrollArea {
    Q_OBJECT
public:
    explicit form_view(const dialog_template& t, QWidget* parent = nullptr);

    // The widget that holds the template's controls.
    QWidget* form() const { return m_form; }
    template <typename T>
    T* control(int id) const { return find_control<T>(m_form, id); }
    const dialog_base_units& base_units() const { return m_units; }
    // The template's own size in pixels, as laid out.
    QSize template_size() const { return m_template_size; }

    void initial_update();
    bool update_data(bool save_and_validate = true);

    // The list the layout rule moves; null switches the rule off.
    void set_layout_list(QWidget* list);
    // Applies the layout rule to the view's current size: the scroll bars, the content's size
    // and the list's rectangle, in one pass.
    void on_size_list_view();

protected:
    virtual void do_data_exchange(data_exchange& dx) { (void)dx; }
    // Writes the members into the controls, then lays out once.
    virtual void on_initial_update();

    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The room the template's controls take, the layout list left out.
    QSize controls_extent() const;
    // Lays the controls out again where the window's room now calls for another point size.
    void follow_window();

    QWidget* m_form;
    QPointer<QWidget> m_list;
    dialog_template m_template;
    int m_points = 0;
    dialog_base_units m_units;
    QSize m_template_size;
};

} // namespace ui
