#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QKeyEvent;
class QLabel;
class QToolButton;

namespace ui {

class ribbon_bar;

// The ribbon worked by keys, wherever the focus is in the ribbon's window: F10, or Alt pressed
// and let go alone, puts the focus on the current tab and shows key tips (ribbon_key_tips.h).
// On the tabs Left and Right change the tab; Down, Enter, Space or Tab go into its page. In the
// page Left, Right, Tab and Shift+Tab go from button to button, Enter or Space presses the one
// with the focus (a button with a menu opens it; so does Down) and Up goes back to the tabs. A
// tip's key does what its tab or button does. Escape goes back a level, and from the tabs hands
// the focus back to where it was; F10 or Alt again, a click or the window losing the focus end
// the keys' work as well. A field that does not let the focus go (a date it refused) keeps
// the keys: no tips show. A button pressed hands the focus back first, so the screen it opens or
// brings forward takes it as after a click.
class ribbon_keys : public QObject {
    Q_OBJECT
public:
    enum class level { off, tabs, page };

    // Watches the application's key events for the ribbon's window; a child of the ribbon.
    explicit ribbon_keys(ribbon_bar& ribbon);
    ~ribbon_keys() override;

    level current_level() const { return m_level; }
    // To the tabs, as F10 does; nothing when the ribbon cannot take the focus.
    void start();
    // Ends the keys' work; give_back puts the focus back where it was when they started.
    void stop(bool give_back);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool in_my_window(const QObject* watched) const;
    // A key while the ribbon is worked by keys; true when it was used.
    bool on_key(const QKeyEvent& key);
    bool on_tab_key(int key, bool shift);
    bool on_page_key(int key, bool shift);
    void to_tabs();
    void to_page(int button);
    void press(QToolButton* button);
    void show_tabs_tips();
    void show_page_tips();
    // The rectangle of a widget of the ribbon in the ribbon's coordinates.
    QRect place_of(const QWidget* w) const;
    void add_tip(const QString& key, const QRect& item);
    void clear_tips();

    ribbon_bar& m_ribbon;
    level m_level = level::off;
    bool m_alt_alone = false;
    QPointer<QWidget> m_give_back;
    std::vector<QToolButton*> m_buttons; // the current page's, while in the page
    std::vector<QLabel*> m_tips;
};

} // namespace ui
