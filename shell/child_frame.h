#pragma once

#include <QMdiSubWindow>
#include <QPointer>

// The frame of one module in the workspace: holds exactly one view, is titled with the
// module's title and is deleted with its view when closed. In front, it keeps the field the
// user works in; brought to the front again (a tab, Ctrl+Tab, a ribbon command, the close of the
// screen before it) it gives that field the focus back, as a modal dialog does.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    // Takes ownership of view.
    CChildFrame(const QString& title, QWidget* view, QWidget* parent = nullptr);

    // The workspace says when the frame comes to the front and when it leaves it.
    void came_forward();
    void went_back();

    // The field the focus goes back to (null before the frame first had one).
    QWidget* kept_field() const { return m_field; }

private:
    void note_focus(QWidget* now);

    QPointer<QWidget> m_field;
    bool m_in_front = false;
};
