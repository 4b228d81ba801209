/*
 * Drives the ribbon by keyboard. A lone Alt press and release, or F10, enters or leaves key mode,
 * which has a tabs level and a page level. An application-wide event filter handles only keys of
 * the ribbon's window; arrows, digits and letters then move between tabs and buttons, while small
 * labels show each item's key. start remembers the widget that had the focus, and stop hands the
 * focus back to it. Clicks, the focus leaving the ribbon, and pressing a button all end key mode.
 */
#include "platform/ui/ribbon_keys.h"

#include "platform/ui/ribbon_bar.h"
#include "platform/ui/ribbon_key_tips.h"

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QToolButton>

namespace ui {
namespace {

// Alt, with no modifier but itself or the keypad flag and not a repeat, starts a lone Alt.
bool is_alt_alone(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers others =
        key.modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier);
    return key.key() == Qt::Key_Alt && others == Qt::NoModifier && !key.isAutoRepeat();
}

// Index modulo count that stays non-negative: wrapped(-1, 5) is 4 and wrapped(5, 5) is 0; count
// must be above zero.
int wrapped(int index, int count) { return (index % count + count) % count; }

} // namespace

// Parented to the ribbon, so it is deleted with it; the filter sees the events of every object in
// the application.
ribbon_keys::ribbon_keys(ribbon_bar& ribbon) : QObject(&ribbon), m_ribbon(ribbon)
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Acts only in key mode; moving the focus to another ribbon widget, as to_page does, keeps
        // key mode on.
        if (m_level == level::off)
            return;
        // The window lost the focus: it finds the screen's field again when it comes back.
        if (!now)
            stop(true);
        else if (!m_ribbon.isAncestorOf(now))
            stop(false);
    });
}

ribbon_keys::~ribbon_keys() { qApp->removeEventFilter(this); }

bool ribbon_keys::in_my_window(const QObject* watched) const
{
    const auto* w = qobject_cast<const QWidget*>(watched);
    return w && w->window() == m_ribbon.window();
}

bool ribbon_keys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!in_my_window(watched))
            return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Alt auto-repeats keep the flag as it was and any other key clears it, so Alt used with
        // another key never toggles key mode on release.
        m_alt_alone = is_alt_alone(key) || (m_alt_alone && key.key() == Qt::Key_Alt);
        if (key.key() == Qt::Key_F10 && key.modifiers() == Qt::NoModifier) {
            if (m_level == level::off)
                start();
            else
                stop(true);
            return true;
        }
        return m_level != level::off && on_key(key);
    }
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() != Qt::Key_Alt || key.isAutoRepeat() || !in_my_window(watched))
            return false;
        // Reads and clears the flag, so one release toggles key mode at most once.
        if (!std::exchange(m_alt_alone, false))
            return false;
        if (m_level == level::off)
            start();
        else
            stop(true);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A click between the Alt press and its release cancels the lone Alt.
        m_alt_alone = false;
        // What the click chooses takes the focus from the screen, as without the keys.
        if (m_level != level::off)
            stop(true);
        return false;
    case QEvent::WindowDeactivate:
        if (watched == m_ribbon.window())
            m_alt_alone = false;
        return false;
    default:
        return false;
    }
}

void ribbon_keys::start()
{
    QTabBar* tabs = m_ribbon.tab_bar();
    // A hidden or disabled ribbon, or one without tabs, ignores the request, and the level stays
    // off.
    if (!m_ribbon.isVisible() || !m_ribbon.isEnabled() || tabs->count() == 0)
        return;
    QWidget* focus = QApplication::focusWidget();
    // A focus already inside the ribbon is not remembered, so stop clears it instead of restoring
    // it.
    m_give_back = focus && !m_ribbon.isAncestorOf(focus) ? focus : nullptr;
    // The focus moves by keys: the styles show where it is, as after Tab.
    m_ribbon.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    to_tabs();
}

void ribbon_keys::stop(bool give_back)
{
    if (m_level == level::off)
        return;
    // The level goes off first, so the focus changes below return early in the focusChanged
    // handler.
    m_level = level::off;
    clear_tips();
    m_buttons.clear();
    m_ribbon.peek_pages(false);
    if (!give_back)
        return;
    if (m_give_back)
        m_give_back->setFocus(Qt::OtherFocusReason);
    else if (QWidget* focus = QApplication::focusWidget(); focus && m_ribbon.isAncestorOf(focus))
        focus->clearFocus();
    m_give_back = nullptr;
}

void ribbon_keys::to_tabs()
{
    m_level = level::tabs;
    m_buttons.clear();
    m_ribbon.peek_pages(false);
    QTabBar* tabs = m_ribbon.tab_bar();
    tabs->setFocus(Qt::ShortcutFocusReason);
    // A field that keeps the focus (a date it refused) keeps the keys too: no tips show that its
    // keys would not reach.
    if (QApplication::focusWidget() != tabs) {
        stop(false);
        return;
    }
    show_tabs_tips();
}

void ribbon_keys::to_page(int button)
{
    // A minimised ribbon shows the page while the keys work in it.
    m_ribbon.peek_pages(true);
    // Fetched anew each time, because the buttons shown change as panels collapse or expand.
    const std::vector<QToolButton*> buttons = m_ribbon.page_buttons(m_ribbon.tab_bar()->currentIndex());
    if (buttons.empty())
        return;
    m_level = level::page;
    m_buttons = buttons;
    // Lets callers pass -1 for the last button, or one past the end for the first.
    m_buttons[static_cast<size_t>(wrapped(button, static_cast<int>(m_buttons.size())))]->setFocus(
        Qt::ShortcutFocusReason);
    show_page_tips();
}

void ribbon_keys::press(QToolButton* button)
{
    // Key mode ends and the focus goes back before the button acts, so the command or its menu
    // finds the window as it was before the keys.
    stop(true);
    if (button->menu())
        button->showMenu();
    else
        button->click();
}

bool ribbon_keys::on_key(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Escape) {
        if (m_level == level::page)
            to_tabs();
        else
            stop(true);
        return true;
    }
    // Shortcuts of the window (closing a screen, switching screens) stay theirs.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool shift = key.modifiers() & Qt::ShiftModifier;
    // Shift goes along so that the digit and letter tips ignore shifted keys, while Shift+Tab
    // still arrives as Key_Backtab.
    return m_level == level::tabs ? on_tab_key(key.key(), shift) : on_page_key(key.key(), shift);
}

bool ribbon_keys::on_tab_key(int key, bool shift)
{
    QTabBar* tabs = m_ribbon.tab_bar();
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        tabs->setCurrentIndex(wrapped(tabs->currentIndex() + (key == Qt::Key_Left ? -1 : 1), tabs->count()));
        return true;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Tab:
        to_page(0);
        return true;
    case Qt::Key_Backtab:
        to_page(-1);
        return true;
    default:
        break;
    }
    if (shift)
        return false;
    // Qt's key code for F equals the character's code, so the tip compares directly with the key.
    if (key == application_key_tip().front().unicode()) {
        press(m_ribbon.application_button());
        return true;
    }
    const int tab = key_tip_index(tab_key_tips(tabs->count()), key);
    if (tab < 0)
        return false;
    tabs->setCurrentIndex(tab);
    to_page(0);
    return true;
}

bool ribbon_keys::on_page_key(int key, bool shift)
{
    const auto focused = std::find(m_buttons.begin(), m_buttons.end(), QApplication::focusWidget());
    // When the focus is on none of the page's buttons, the first counts as focused.
    const int at = focused == m_buttons.end() ? 0 : static_cast<int>(focused - m_buttons.begin());
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Backtab:
        to_page(at - 1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Tab:
        to_page(at + 1);
        return true;
    case Qt::Key_Up:
        to_tabs();
        return true;
    case Qt::Key_Down:
        // Down opens a menu button's menu; on any other button it does nothing but is still
        // consumed.
        if (m_buttons[static_cast<size_t>(at)]->menu())
            press(m_buttons[static_cast<size_t>(at)]);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        press(m_buttons[static_cast<size_t>(at)]);
        return true;
    default:
        break;
    }
    if (shift)
        return false;
    // Buttons past the 26th have no tip: on a page of 30 buttons, the last 4 are reached only by
    // the arrows.
    const int button = key_tip_index(button_key_tips(static_cast<int>(m_buttons.size())), key);
    if (button < 0)
        return false;
    press(m_buttons[static_cast<size_t>(button)]);
    return true;
}

void ribbon_keys::show_tabs_tips()
{
    clear_tips();
    add_tip(application_key_tip(), place_of(m_ribbon.application_button()));
    QTabBar* tabs = m_ribbon.tab_bar();
    const std::vector<QString> keys = tab_key_tips(tabs->count());
    for (int i = 0; i < tabs->count(); ++i) {
        if (keys[static_cast<size_t>(i)].isEmpty())
            continue;
        const QRect tab = tabs->tabRect(i);
        // The tips are children of the ribbon, so each tab's rectangle is mapped from the tab bar
        // into ribbon coordinates.
        add_tip(keys[static_cast<size_t>(i)], QRect(tabs->mapTo(&m_ribbon, tab.topLeft()), tab.size()));
    }
}

void ribbon_keys::show_page_tips()
{
    clear_tips();
    const std::vector<QString> keys = button_key_tips(static_cast<int>(m_buttons.size()));
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (!keys[i].isEmpty())
            add_tip(keys[i], place_of(m_buttons[i]));
    }
}

QRect ribbon_keys::place_of(const QWidget* w) const
{
    return QRect(w->mapTo(&m_ribbon, QPoint()), w->size());
}

void ribbon_keys::add_tip(const QString& key, const QRect& item)
{
    auto* tip = new QLabel(key, &m_ribbon);
    tip->setObjectName(QStringLiteral("ribbon_key_tip"));
    tip->setAttribute(Qt::WA_TransparentForMouseEvents);
    tip->setFrameShape(QFrame::Box);
    tip->setAlignment(Qt::AlignCenter);
    tip->setAutoFillBackground(true);
    tip->setBackgroundRole(QPalette::ToolTipBase);
    tip->setForegroundRole(QPalette::ToolTipText);
    tip->setMargin(1);
    // Smaller than the captions, so that a tip hides little of the caption it stands on.
    QFont font = m_ribbon.font();
    // Two thirds of the ribbon font's pixel size, at least 11: an 18 px font gives 12, and a 15 px
    // font gives 11.
    font.setPixelSize(std::max(11, QFontInfo(font).pixelSize() * 2 / 3));
    tip->setFont(font);
    tip->adjustSize();
    // At least as wide as tall, so a single character sits in a square box.
    tip->resize(std::max(tip->width(), tip->height()), tip->height());
    // Centred on the item's lower edge, as far as the ribbon reaches.
    QPoint at(item.center().x() - tip->width() / 2, item.bottom() - tip->height() / 2);
    // max(0, …) keeps std::clamp's upper bound at or above its lower bound when the tip is wider
    // than the ribbon.
    at.setX(std::clamp(at.x(), 0, std::max(0, m_ribbon.width() - tip->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, m_ribbon.height() - tip->height())));
    tip->move(at);
    tip->show();
    tip->raise();
    m_tips.push_back(tip);
}

void ribbon_keys::clear_tips()
{
    // Deleting a label also removes it from the ribbon's children, so no label is deleted twice.
    for (QLabel* tip : m_tips)
        delete tip;
    m_tips.clear();
}

} // namespace ui
