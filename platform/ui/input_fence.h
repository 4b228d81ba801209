#pragma once

#include <QObject>

class QWidget;

namespace ui {

// While this lives, the user's input reaches only `open` (and what lies inside it: a list's
// rows, scroll bars and headings) and the progress dialog of the work that runs; every other
// click, key, wheel turn, shortcut and window close is dropped, and so are the close of a
// workspace's sub-window (a screen) and the keys that wake the window's menus or the ribbon's
// key tips (F10, Alt), which would take the focus. Work that lets events through
// on the window's own thread (a list filled while it is read) leaves the user the list to read,
// scroll and pick in, and nothing that would start other work on the same connection, nor close
// the screen under it. A double click is dropped everywhere, since a row's opens a dialog.
class input_fence : public QObject {
public:
    explicit input_fence(QWidget* open);
    ~input_fence() override;
    input_fence(const input_fence&) = delete;
    input_fence& operator=(const input_fence&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool lets_through(QObject* receiver) const;

    QWidget* m_open;
};

} // namespace ui
