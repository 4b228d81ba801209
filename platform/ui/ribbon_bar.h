#pragma once

#include "platform/ui/ribbon_fit.h"
#include "platform/ui/ribbon_model.h"

#include <QWidget>

#include <map>
#include <vector>

class QActionGroup;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace ui {

class ribbon_keys;

// The ribbon drawn from a definition: a tab per category, under it the category's panels
// side by side, each a row of text-only tool buttons over its caption; beside the tabs the
// application button with the application menu. Every element and menu item that has a
// command emits command(id). Menu items of a menu button are checkable as one radio group
// (the look menu): set_checked_command puts the mark.
//
// A page that is wider than the ribbon collapses panels, from the right, each to one button
// (named "collapsed_panel", under the panel's caption) whose menu holds the panel's elements;
// the ribbon is never narrower than its widest page fully collapsed, so every command stays in
// reach and the tabs stay where they are.
//
// A double click on a tab minimises the ribbon to its tabs (again: restores it). The ribbon
// shows no context menu. Keys reach it from anywhere in its window (ribbon_keys.h).
class ribbon_bar : public QWidget {
    Q_OBJECT
public:
    explicit ribbon_bar(QWidget* parent = nullptr);

    // Rebuilds the ribbon from the definition (already pruned by the caller).
    void set_definition(const ribbon_definition& definition);
    const ribbon_definition& definition() const { return m_definition; }

    QTabBar* tab_bar() const { return m_tabs; }
    QToolButton* application_button() const { return m_app_button; }
    QMenu* application_menu() const { return m_app_menu; }
    // The page of a category (its panels are the children named "panel"), or nullptr.
    QWidget* category_page(int index) const;
    // The tool button of a category element by command id, or nullptr.
    QToolButton* button_for(int command_id) const;

    // The radio mark of the menu items: on the item with this id, off on the others.
    void set_checked_command(int command_id);
    int checked_command() const;

    bool minimized() const { return m_minimized; }
    void set_minimized(bool minimized);
    // Shows the pages of a minimised ribbon while its buttons are worked by keys; false hides
    // them again. The ribbon stays minimised.
    void peek_pages(bool shown);

    // The buttons of a category page as it shows them now, from left to right: each element's,
    // or a collapsed panel's one.
    std::vector<QToolButton*> page_buttons(int index) const;
    ribbon_keys* keys() const { return m_keys; }

    QSize minimumSizeHint() const override;

signals:
    void command(int command_id);
    void minimized_changed(bool minimized);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A panel and its collapsed form; one of the two is shown.
    struct panel_slot {
        QWidget* panel;
        QWidget* collapsed;
        bool single; // one element only: never collapsed
    };
    struct page_slots {
        std::vector<panel_slot> panels;
        int fixed = 0; // margins, separators and spacing of the page's row
    };

    void fit_current_page();
    std::vector<ribbon_panel_widths> panel_widths(const page_slots& page) const;
    QWidget* build_category(const ribbon_category& category);
    QWidget* build_panel(const ribbon_panel& panel);
    QWidget* build_collapsed_panel(const ribbon_panel& panel, QWidget* expanded);
    QToolButton* build_element(const ribbon_element& element, QWidget* parent);

    ribbon_definition m_definition;
    QTabBar* m_tabs;
    QStackedWidget* m_pages;
    QToolButton* m_app_button;
    QMenu* m_app_menu;
    QActionGroup* m_radio_group;
    std::map<int, QToolButton*> m_buttons;
    std::vector<page_slots> m_page_slots; // per page, in tab order
    bool m_minimized = false;
    ribbon_keys* m_keys;
};

} // namespace ui
