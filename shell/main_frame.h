#pragma once

#include "shell/look_profile.h"
#include "shell/module_table.h"

#include <QMainWindow>

class ClarquentDoc;
class QMdiSubWindow;
class workspace_area;
namespace ui {
class ribbon_bar;
}

// The main window: the ribbon, pruned by the signed-in user's permission word when the frame
// is made, over the workspace that holds one tabbed child frame per open module. It applies
// and stores the look (the "ApplicationLook" of the profile, default Windows 7) and runs the
// ribbon's commands: modules and user dialogs (on the document it is given, which outlives
// it), looks, the About box and 退出.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(look_profile profile, quint32 permission_word, ClarquentDoc& doc,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    ui::ribbon_bar* ribbon() const { return m_ribbon; }
    workspace_area* workspace() const { return m_workspace; }
    int app_look() const { return m_app_look; }

    // Shows the window at the geometry of the last run (a default size the first time), made to
    // fit the available screen area with its frame; a window shown maximised gets a normal size
    // that fits too.
    void show_at_start();

    // What the ribbon element, menu item or key of that command does; unknown ids do nothing.
    void on_command(int command_id);

    // The frame whose title equals title exactly is brought to the front (restored when
    // minimised); otherwise a new child frame with a view of make_view (a placeholder when
    // empty) opens maximised. Returns the frame.
    QMdiSubWindow* open_module(const QString& title, view_factory make_view);

    // Switches to the look of a look command (205..219) and stores it at once.
    void on_look(int look_id);

    void on_about();

signals:
    // The user closed the main window: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Moves and shrinks the window (unless maximised) into the available screen area, frame
    // and all (its title bar guessed until the window manager has framed it).
    void fit_to_screen();
    // The same for the size a maximised window takes back when un-maximised.
    void fit_normal_geometry();
    // fit_to_screen once after the start, as soon as the frame is known.
    void fit_once_framed();

    look_profile m_profile;
    ClarquentDoc& m_doc;
    int m_app_look;
    ui::ribbon_bar* m_ribbon;
    workspace_area* m_workspace;
    bool m_fit_when_framed = false;
};
