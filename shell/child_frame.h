#pragma once

#include <QMdiSubWindow>

// The frame of one module in the workspace: holds exactly one view, is titled with the
// module's title and is deleted with its view when closed.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    // Takes ownership of view.
    CChildFrame(const QString& title, QWidget* view, QWidget* parent = nullptr);
};
