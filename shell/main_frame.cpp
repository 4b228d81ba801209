#include "shell/main_frame.h"

#include "shell/about_dlg.h"
#include "shell/app_icon.h"
#include "shell/child_frame.h"
#include "shell/interface_font.h"
#include "shell/placeholder_view.h"
#include "shell/workspace_area.h"

#include "platform/ui/app_look.h"
#include "platform/ui/form_view.h"
#include "platform/ui/look_apply.h"
#include "platform/ui/ribbon_bar.h"
#include "platform/ui/ribbon_definition.h"
#include "platform/ui/ribbon_pruning.h"
#include "platform/ui/screen_area.h"

#include "resources/strings/app_strings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindowStateChangeEvent>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QVBoxLayout>

namespace {

// Closing the frame; neither has a ribbon element.
constexpr int id_close_frame = 32797;
constexpr int id_do_nothing = 32776;

// The frame the window manager puts around the window: as it is now once shown (the frame it
// gives a maximised window may differ), else its title bar as the style guesses it.
QMargins frame_of(const QWidget& w)
{
    if (const QWindow* window = w.windowHandle(); window && w.isVisible()) {
        if (const QMargins frame = window->frameMargins(); !frame.isNull())
            return frame;
    }
    const QRect outer = w.frameGeometry();
    const QRect inner = w.geometry();
    if (outer != inner)
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    return QMargins(0, w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w), 0, 0);
}

// How long a window manager may take to frame an un-maximised window anew.
constexpr int reframe_ms = 250;

} // namespace

CMainFrame::CMainFrame(look_profile profile, quint32 permission_word, ClarquentDoc& doc,
                       QWidget* parent)
    : QMainWindow(parent), m_profile(std::move(profile)), m_doc(doc),
      m_app_look(m_profile.application_look(ui::default_look)), m_ribbon(nullptr),
      m_workspace(nullptr)
{
    setWindowTitle(res::main_window_title());
    setWindowIcon(app_icon());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_ribbon = new ui::ribbon_bar(central);
    // The font first, so that the buttons are sized for it; then again for the new menus.
    apply_interface_font(*m_ribbon);
    m_ribbon->set_definition(ui::prune_ribbon(ui::main_ribbon_definition(), permission_word));
    apply_interface_font(*m_ribbon);
    m_ribbon->application_button()->setIcon(app_icon());
    m_workspace = new workspace_area(central);
    layout->addWidget(m_ribbon);
    layout->addWidget(m_workspace, 1);
    setCentralWidget(central);

    connect(m_ribbon, &ui::ribbon_bar::command, this, &CMainFrame::on_command);
    // Ctrl+F4, and the platform's own close keys (under X11 only Ctrl+W), close the screen in
    // front as its tab's close button does, wherever the focus is in the window.
    QList<QKeySequence> close_keys = QKeySequence::keyBindings(QKeySequence::Close);
    if (!close_keys.contains(QKeySequence(Qt::CTRL | Qt::Key_F4)))
        close_keys.prepend(QKeySequence(Qt::CTRL | Qt::Key_F4));
    auto* close_screen = new QShortcut(this);
    close_screen->setKeys(close_keys);
    connect(close_screen, &QShortcut::activated, m_workspace, &QMdiArea::closeActiveSubWindow);

    on_look(m_app_look);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::show_at_start()
{
    const QByteArray saved = m_profile.window_geometry();
    const bool restored = !saved.isEmpty() && restoreGeometry(saved);
    const QRect area = ui::available_screen_area(this);
    if (!restored) {
        const QRect screen = area.isEmpty() ? QRect(0, 0, 1280, 800) : area;
        resize(std::min(1280, screen.width()), std::min(800, screen.height()));
        // Its frame takes room too; the window manager places it.
        resize(ui::window_fitting_area(geometry(), frame_of(*this), area).size());
    } else if (isMaximized()) {
        fit_normal_geometry();
    } else {
        // A size saved on a larger screen would reach past this one (Qt only moves it down).
        fit_to_screen();
    }
    // Fitted with its title bar guessed; again once the window manager has framed it.
    m_fit_when_framed = true;
    show();
    fit_once_framed();
}

void CMainFrame::fit_to_screen()
{
    if (isMaximized() || isFullScreen() || isMinimized())
        return;
    const QRect fitted = ui::window_fitting_area(geometry(), frame_of(*this), ui::available_screen_area(this));
    if (fitted != geometry())
        setGeometry(fitted);
}

void CMainFrame::fit_normal_geometry()
{
    const QRect normal = normalGeometry();
    const QRect fitted = ui::window_fitting_area(normal, frame_of(*this), ui::available_screen_area(this));
    if (normal.isEmpty() || fitted == normal)
        return;
    // Qt sets a window's normal geometry only while it is not maximised.
    const Qt::WindowStates states = windowState();
    setWindowState(states & ~Qt::WindowMaximized);
    setGeometry(fitted);
    setWindowState(states);
}

void CMainFrame::fit_once_framed()
{
    if (!m_fit_when_framed || isMaximized() || isFullScreen() || isMinimized())
        return;
    if (frameGeometry() == geometry())
        return; // not framed yet
    m_fit_when_framed = false;
    fit_to_screen();
}

void CMainFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    fit_once_framed();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    fit_once_framed();
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Un-maximised, it takes its normal size back: fitted once the window manager has framed it.
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if ((change->oldState() & Qt::WindowMaximized) && !isMaximized())
        QTimer::singleShot(reframe_ms, this, [this] { fit_to_screen(); });
}

void CMainFrame::on_command(int command_id)
{
    if (const module_entry* module = find_module(command_id)) {
        open_module(module->title, module->make_view);
        return;
    }
    if (const dialog_command_entry* dialog = find_dialog_command(command_id)) {
        if (dialog->run)
            dialog->run(m_doc, this);
        return;
    }
    if (command_id >= ui::ID_VIEW_APPLOOK_WIN_2000 && command_id <= ui::ID_VIEW_APPLOOK_WINDOWS_7) {
        on_look(command_id);
        return;
    }
    switch (command_id) {
    case ui::ID_APP_ABOUT:
        on_about();
        break;
    case ui::ID_APP_EXIT:
    case id_close_frame:
        close();
        break;
    case id_do_nothing:
    default:
        break;
    }
}

QMdiSubWindow* CMainFrame::open_module(const QString& title, view_factory make_view)
{
    for (QMdiSubWindow* frame : m_workspace->subWindowList(QMdiArea::CreationOrder)) {
        if (frame->windowTitle() == title) {
            if (frame->isMinimized())
                frame->showMaximized();
            m_workspace->setActiveSubWindow(frame);
            return frame;
        }
    }
    // Made in the workspace, so that a form is laid out for this window, not only its screen.
    QWidget* view = make_view ? make_view(m_doc, m_workspace) : make_placeholder_view();
    auto* frame = new CChildFrame(title, view);
    m_workspace->addSubWindow(frame);
    frame->showMaximized();
    m_workspace->setActiveSubWindow(frame);
    // The view's one initial update, once it is shown in its frame.
    if (auto* form = qobject_cast<ui::form_view*>(view))
        form->initial_update();
    return frame;
}

void CMainFrame::on_look(int look_id)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_app_look = look_id;
    ui::apply_look(look_id);
    m_ribbon->set_checked_command(look_id);
    update();
    m_workspace->viewport()->update();
    m_profile.set_application_look(look_id);
    QApplication::restoreOverrideCursor();
}

void CMainFrame::on_about()
{
    CAboutDlg dlg(this);
    dlg.do_modal();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Each screen is asked as its own close asks (每日台账 over typed entries); one the user
    // keeps stops the quit, and the screens stay as they are.
    for (QMdiSubWindow* frame : m_workspace->subWindowList()) {
        QWidget* view = frame->widget();
        if (!view)
            continue;
        QCloseEvent asked;
        QCoreApplication::sendEvent(view, &asked);
        if (!asked.isAccepted()) {
            event->ignore();
            return;
        }
    }
    m_profile.set_window_geometry(saveGeometry());
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
