#include "platform/ui/ribbon_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

namespace ui {

ribbon_bar::ribbon_bar(QWidget* parent)
    : QWidget(parent), m_tabs(new QTabBar(this)), m_pages(new QStackedWidget(this)),
      m_app_button(new QToolButton(this)), m_app_menu(new QMenu(this)),
      m_radio_group(new QActionGroup(this))
{
    setContextMenuPolicy(Qt::PreventContextMenu);
    // As high as its contents: the workspace below takes the rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_radio_group->setExclusive(true);

    m_app_button->setObjectName(QStringLiteral("ribbon_application_button"));
    m_app_button->setIcon(style()->standardIcon(QStyle::SP_TitleBarMenuButton));
    m_app_button->setAutoRaise(true);
    m_app_button->setPopupMode(QToolButton::InstantPopup);
    m_app_button->setMenu(m_app_menu);

    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_app_button);
    top->addWidget(m_tabs, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(m_pages);

    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    connect(m_pages, &QStackedWidget::currentChanged, this, &ribbon_bar::fit_current_page);
    connect(m_tabs, &QTabBar::tabBarDoubleClicked, this, [this](int) { set_minimized(!m_minimized); });
}

void ribbon_bar::set_definition(const ribbon_definition& definition)
{
    m_definition = definition;
    m_buttons.clear();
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

    const QSignalBlocker block(m_tabs);
    for (const ribbon_category& category : definition.categories) {
        m_tabs->addTab(category.caption);
        m_pages->addWidget(build_category(category));
    }
    m_tabs->setCurrentIndex(definition.categories.empty() ? -1 : 0);
    m_pages->setCurrentIndex(m_tabs->currentIndex());
    fit_current_page();
}

void ribbon_bar::fit_current_page()
{
    // The bar is as wide as the page shown, not as the widest page, so a narrow page needs no
    // scrolling.
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->widget(i)->setSizePolicy(i == m_pages->currentIndex() ? QSizePolicy::Preferred
                                                                        : QSizePolicy::Ignored,
                                          QSizePolicy::Preferred);
    m_pages->updateGeometry();
    updateGeometry();
}

QWidget* ribbon_bar::build_category(const ribbon_category& category)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("category"));
    page->setProperty("caption", category.caption);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 4, 4, 2);
    row->setSpacing(4);
    for (size_t i = 0; i < category.panels.size(); ++i) {
        if (i > 0) {
            auto* separator = new QFrame(page);
            separator->setFrameShape(QFrame::VLine);
            separator->setFrameShadow(QFrame::Sunken);
            row->addWidget(separator);
        }
        QWidget* panel = build_panel(category.panels[i]);
        panel->setParent(page);
        row->addWidget(panel);
    }
    row->addStretch(1);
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
        for (const ribbon_element& item : element.items) {
            QAction* action = menu->addAction(item.caption);
            action->setCheckable(true);
            action->setData(item.command_id);
            m_radio_group->addAction(action);
            const int id = item.command_id;
            connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
        }
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setObjectName(QStringLiteral("ribbon_menu"));
        return button;
    }
    const int id = element.command_id;
    button->setObjectName(QStringLiteral("ribbon_command_%1").arg(id));
    connect(button, &QToolButton::clicked, this, [this, id] { emit command(id); });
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
    return 0;
}

void ribbon_bar::set_minimized(bool minimized)
{
    if (m_minimized == minimized)
        return;
    m_minimized = minimized;
    m_pages->setVisible(!minimized);
    emit minimized_changed(minimized);
}

} // namespace ui
