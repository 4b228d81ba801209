/*
 * Builds a ribbon from a ribbon_definition. A tab bar selects a category page in a stacked widget,
 * and each page is a row of panels. Every panel is built twice, as buttons and as one collapsed
 * button with a menu, and fit_current_page shows one form per panel, as collapsed_panels decides
 * from the measured widths and the width available. m_page_slots is filled in the same order as
 * the pages, so slot i describes page i. Commands from the buttons, the menu items and the
 * application menu all reach the caller through the command(id) signal. The items of every menu
 * button share one exclusive action group, which holds the checked command.
 */
#include "platform/ui/ribbon_bar.h"

#include "platform/ui/menu_width.h"
#include "platform/ui/ribbon_keys.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

namespace ui {
namespace {

// These margins and spacings are used both in the layouts and in the fixed widths passed to the
// fitting, so the two must agree.
constexpr int page_margin = 4;
constexpr int page_spacing = 4;
constexpr int bar_margin = 2;

// The caption of a collapsed panel: the panel's own, or for a panel without a name that of
// its first element.
QString collapsed_caption(const ribbon_panel& panel)
{
    if (!panel.caption.isEmpty() || panel.elements.empty())
        return panel.caption;
    return panel.elements.front().caption;
}

} // namespace

ribbon_bar::ribbon_bar(QWidget* parent)
    : QWidget(parent), m_tabs(new QTabBar(this)), m_pages(new QStackedWidget(this)),
      m_app_button(new QToolButton(this)), m_app_menu(new QMenu(this)),
      m_radio_group(new QActionGroup(this)), m_keys(new ribbon_keys(*this))
{
    setContextMenuPolicy(Qt::PreventContextMenu);
    // As high as its contents: the workspace below takes the rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The pages also take a fixed height, so the ribbon stays as tall as its contents.
    m_pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_radio_group->setExclusive(true);

    m_app_button->setObjectName(QStringLiteral("ribbon_application_button"));
    m_app_button->setIcon(style()->standardIcon(QStyle::SP_TitleBarMenuButton));
    m_app_button->setAutoRaise(true);
    m_app_button->setPopupMode(QToolButton::InstantPopup);
    m_app_button->setMenu(m_app_menu);
    size_menu_to_items(*m_app_menu);

    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_app_button);
    top->addWidget(m_tabs, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(bar_margin, bar_margin, bar_margin, bar_margin);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(m_pages);

    // A tab selects its page, and each newly shown page is fitted to the current width. A double
    // click on a tab toggles the minimized state.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    connect(m_pages, &QStackedWidget::currentChanged, this, [this] { fit_current_page(); });
    connect(m_tabs, &QTabBar::tabBarDoubleClicked, this, [this](int) { set_minimized(!m_minimized); });
}

void ribbon_bar::set_definition(const ribbon_definition& definition)
{
    m_definition = definition;
    // The old pages, with their buttons and menus, are deleted below, so the maps and the radio
    // group are emptied first and keep no pointers into them.
    m_buttons.clear();
    m_page_slots.clear();
    for (QAction* a : m_radio_group->actions())
        m_radio_group->removeAction(a);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    while (QWidget* page = m_pages->widget(0)) {
        m_pages->removeWidget(page);
        delete page;
    }

    m_app_menu->clear();
    for (const ribbon_element& item : definition.application_button.items) {
        QAction* action = m_app_menu->addAction(item.caption);
        const int id = item.command_id;
        connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
    }

    // The blocker lasts to the end of the function, so neither addTab nor setCurrentIndex emits
    // currentChanged; the page index is therefore set directly afterwards.
    const QSignalBlocker block(m_tabs);
    for (const ribbon_category& category : definition.categories) {
        m_tabs->addTab(category.caption);
        m_pages->addWidget(build_category(category));
    }
    // With no categories the index is -1, and fit_current_page then returns at once.
    m_tabs->setCurrentIndex(definition.categories.empty() ? -1 : 0);
    m_pages->setCurrentIndex(m_tabs->currentIndex());
    fit_current_page();
    updateGeometry();
}

void ribbon_bar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit_current_page();
}

void ribbon_bar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Other fonts, other widths.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fit_current_page();
        updateGeometry();
    }
}

std::vector<ribbon_panel_widths> ribbon_bar::panel_widths(const page_slots& page) const
{
    std::vector<ribbon_panel_widths> widths;
    widths.reserve(page.panels.size());
    for (const panel_slot& slot : page.panels) {
        // A panel of one button gains nothing by becoming a button with a menu.
        const int expanded = slot.panel->sizeHint().width();
        // A single panel reports the same width for both forms, so collapsing it saves nothing.
        widths.push_back({expanded, slot.single ? expanded : slot.collapsed->sizeHint().width()});
    }
    return widths;
}

void ribbon_bar::fit_current_page()
{
    const int index = m_pages->currentIndex();
    // Guards against an empty ribbon or a -1 index.
    if (index < 0 || index >= static_cast<int>(m_page_slots.size()))
        return;
    const page_slots& page = m_page_slots[static_cast<size_t>(index)];
    const std::vector<bool> collapsed =
        collapsed_panels(panel_widths(page), page.fixed, width() - 2 * bar_margin);
    for (size_t i = 0; i < page.panels.size(); ++i) {
        // Hide first, so that the row never holds both forms at once.
        QWidget* shown = collapsed[i] ? page.panels[i].collapsed : page.panels[i].panel;
        QWidget* hidden = collapsed[i] ? page.panels[i].panel : page.panels[i].collapsed;
        // Only real changes are made, so a refit that keeps the forms shows and hides nothing.
        if (!hidden->isHidden())
            hidden->hide();
        if (shown->isHidden())
            shown->show();
    }
}

QSize ribbon_bar::minimumSizeHint() const
{
    // The pages ignore their width (a wide page must not widen the window); the narrowest form
    // of the widest page is what the ribbon needs.
    QSize size = QWidget::minimumSizeHint();
    // Each page's narrowest width plus the margins counts, and the widest of these sets the
    // minimum width.
    for (const page_slots& page : m_page_slots)
        size.setWidth(std::max(size.width(),
                               narrowest_page_width(panel_widths(page), page.fixed) + 2 * bar_margin));
    return size;
}

QWidget* ribbon_bar::build_category(const ribbon_category& category)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("category"));
    page->setProperty("caption", category.caption);
    // Ignored horizontally, so the page's wide size hint does not widen the ribbon or the window.
    page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(page_margin, page_margin, page_margin, 2);
    row->setSpacing(page_spacing);
    page_slots page_panels;
    // fixed is the width outside the panels. For three panels with separators 3 pixels wide it is
    // 8 + 2 × (3 + 8) = 30.
    page_panels.fixed = 2 * page_margin;
    for (size_t i = 0; i < category.panels.size(); ++i) {
        if (i > 0) {
            auto* separator = new QFrame(page);
            separator->setFrameShape(QFrame::VLine);
            separator->setFrameShadow(QFrame::Sunken);
            row->addWidget(separator);
            page_panels.fixed += separator->sizeHint().width() + 2 * page_spacing;
        }
        QWidget* panel = build_panel(category.panels[i]);
        panel->setParent(page);
        row->addWidget(panel);
        QWidget* collapsed = build_collapsed_panel(category.panels[i], panel);
        collapsed->setParent(page);
        // The collapsed form starts hidden; fit_current_page chooses which form is shown.
        collapsed->hide();
        row->addWidget(collapsed);
        // A panel with zero or one element counts as single.
        page_panels.panels.push_back({panel, collapsed, category.panels[i].elements.size() <= 1});
    }
    // The stretch keeps the panels to the left when the page is wider than they are.
    row->addStretch(1);
    m_page_slots.push_back(std::move(page_panels));
    return page;
}

QWidget* ribbon_bar::build_panel(const ribbon_panel& panel)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("panel"));
    box->setProperty("caption", panel.caption);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(2, 2, 2, 0);
    column->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (const ribbon_element& element : panel.elements)
        buttons->addWidget(build_element(element, box), 0,
                           panel.center_vertically ? Qt::AlignVCenter : Qt::AlignTop);
    column->addLayout(buttons, 1);
    auto* caption = new QLabel(panel.caption, box);
    caption->setAlignment(Qt::AlignHCenter);
    column->addWidget(caption);
    return box;
}

QWidget* ribbon_bar::build_collapsed_panel(const ribbon_panel& panel, QWidget* expanded)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("collapsed_panel"));
    box->setProperty("caption", panel.caption);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(2, 2, 2, 0);
    column->setSpacing(2);

    auto* button = new QToolButton(box);
    button->setText(collapsed_caption(panel));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setMinimumHeight(40);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    size_menu_to_items(*menu);
    // The expanded panel's buttons, in element order: a menu button lends its menu's items.
    const auto element_buttons = expanded->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    for (size_t i = 0; i < panel.elements.size(); ++i) {
        const ribbon_element& element = panel.elements[i];
        if (element.type == ribbon_element_type::menu_button) {
            QMenu* items = menu->addMenu(element.caption);
            size_menu_to_items(*items);
            // element_buttons holds the expanded panel's tool buttons, one per element. The same
            // QAction objects are added here, so choosing an item in either menu checks it in
            // both.
            if (i < static_cast<size_t>(element_buttons.size()) && element_buttons[i]->menu())
                items->addActions(element_buttons[i]->menu()->actions());
            continue;
        }
        QAction* action = menu->addAction(element.caption);
        // Plain commands are not checkable and stay outside the radio group.
        action->setData(element.command_id);
        const int id = element.command_id;
        connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
    }
    button->setMenu(menu);
    column->addWidget(button, 1, Qt::AlignTop);
    auto* caption = new QLabel(panel.caption, box);
    caption->setAlignment(Qt::AlignHCenter);
    column->addWidget(caption);
    return box;
}

QToolButton* ribbon_bar::build_element(const ribbon_element& element, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(element.caption);
    button->setToolTip(element.caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setMinimumHeight(40);
    if (element.type == ribbon_element_type::menu_button) {
        auto* menu = new QMenu(button);
        size_menu_to_items(*menu);
        for (const ribbon_element& item : element.items) {
            QAction* action = menu->addAction(item.caption);
            // Each item joins the one exclusive group, so checking it unchecks every other menu
            // item on every page.
            action->setCheckable(true);
            action->setData(item.command_id);
            m_radio_group->addAction(action);
            const int id = item.command_id;
            connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
        }
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        // Menu buttons are not put into m_buttons, so button_for returns nullptr for them.
        button->setObjectName(QStringLiteral("ribbon_menu"));
        return button;
    }
    const int id = element.command_id;
    button->setObjectName(QStringLiteral("ribbon_command_%1").arg(id));
    connect(button, &QToolButton::clicked, this, [this, id] { emit command(id); });
    // If two elements share a command id, the later button replaces the earlier one in the map.
    m_buttons[id] = button;
    return button;
}

QWidget* ribbon_bar::category_page(int index) const { return m_pages->widget(index); }

QToolButton* ribbon_bar::button_for(int command_id) const
{
    const auto it = m_buttons.find(command_id);
    return it == m_buttons.end() ? nullptr : it->second;
}

void ribbon_bar::set_checked_command(int command_id)
{
    // An exclusive group cannot lose its mark when no item has the id.
    m_radio_group->setExclusive(false);
    // Items with the id are checked and all others unchecked; if no item has it, nothing stays
    // checked.
    for (QAction* action : m_radio_group->actions())
        action->setChecked(action->data().toInt() == command_id);
    m_radio_group->setExclusive(true);
}

int ribbon_bar::checked_command() const
{
    // Not checkedAction(): the group does not track marks set while it was not exclusive.
    for (const QAction* action : m_radio_group->actions()) {
        if (action->isChecked())
            return action->data().toInt();
    }
    // Returns 0 when no item is checked.
    return 0;
}

void ribbon_bar::set_minimized(bool minimized)
{
    if (m_minimized == minimized)
        return;
    m_minimized = minimized;
    // Hiding the pages leaves only the tab row and the application button.
    m_pages->setVisible(!minimized);
    emit minimized_changed(minimized);
}

void ribbon_bar::peek_pages(bool shown)
{
    // Acts only while minimized, and only when the pages' visibility differs from the one asked
    // for.
    if (!m_minimized || !m_pages->isHidden() == shown)
        return;
    m_pages->setVisible(shown);
    // The buttons get their places now: the key tips are put beside them at once.
    if (QWidget* holder = parentWidget(); holder && holder->layout())
        holder->layout()->activate();
    layout()->activate();
}

std::vector<QToolButton*> ribbon_bar::page_buttons(int index) const
{
    std::vector<QToolButton*> buttons;
    if (index < 0 || index >= static_cast<int>(m_page_slots.size()))
        return buttons;
    for (const panel_slot& slot : m_page_slots[static_cast<size_t>(index)].panels) {
        // The buttons come from whichever form is shown: the element buttons of an expanded panel,
        // or the one menu button of a collapsed one.
        const QWidget* shown = slot.panel->isHidden() ? slot.collapsed : slot.panel;
        for (QToolButton* b : shown->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            buttons.push_back(b);
    }
    return buttons;
}

} // namespace ui
