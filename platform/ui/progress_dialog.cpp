#include "platform/ui/progress_dialog.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

namespace {

int g_shown_after_ms = 500;

// How often work that cannot count its steps lets the window repaint and take 取消.
constexpr int events_every_ms = 30;

// forceShow marks the dialog shown, so that every value set afterwards lets events through.
class timed_dialog : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;
    using QProgressDialog::forceShow;
};

QProgressDialog* g_current = nullptr;

} // namespace

progress_dialog::progress_dialog(QWidget* owner, const QString& label)
    : m_owner(owner), m_label(label), m_sink(ui::installed_message_sink())
{
    m_clock.start();
    // A message must never open under the dialog: the dialog goes first.
    ui::set_message_sink([this](const ui::message& m) {
        finish();
        return m_sink(m);
    });
}

progress_dialog::~progress_dialog()
{
    finish();
    ui::set_message_sink(m_sink);
}

bool progress_dialog::shown()
{
    if (m_dialog)
        return true;
    if (m_finished || m_clock.elapsed() < g_shown_after_ms)
        return false;
    // Made only now, so no timer of its own can show it after the work has ended.
    m_focus_before = QApplication::focusWidget();
    auto* d = new timed_dialog(m_owner);
    d->setWindowModality(m_window_modal ? Qt::WindowModal : Qt::NonModal);
    d->setAttribute(Qt::WA_ShowWithoutActivating, !m_window_modal);
    d->setAutoClose(false);
    d->setAutoReset(false);
    d->setCancelButton(new QPushButton(QStringLiteral("取消"), d));
    d->setLabelText(m_label);
    d->setRange(0, 0);
    d->forceShow();
    // Not every platform honours the attribute: the keys are given back to where they were.
    if (!m_window_modal)
        give_the_keys_back();
    m_dialog = d;
    g_current = d;
    return true;
}

void progress_dialog::let_events_through()
{
    m_in_events = true;
    QCoreApplication::processEvents();
    m_in_events = false;
    m_since_events.start();
}

bool progress_dialog::advance(int done, int total)
{
    return advance_counting(done, total, done, total);
}

bool progress_dialog::advance_counting(int done, int total, int counted, int count)
{
    if (shown() && !m_dialog->wasCanceled()) {
        if (m_dialog->maximum() != total)
            m_dialog->setMaximum(total);
        m_dialog->setLabelText(QStringLiteral("%1 (%2 / %3)").arg(m_label).arg(counted).arg(count));
        // A shown dialog lets events through whenever its value changes.
        m_in_events = true;
        m_dialog->setValue(done);
        m_in_events = false;
        m_since_events.start();
    }
    return !cancelled();
}

bool progress_dialog::go_on()
{
    if (m_dialog ? m_since_events.elapsed() >= events_every_ms : shown())
        let_events_through();
    return !cancelled();
}

bool progress_dialog::cancelled() const
{
    return m_cancelled || (m_dialog && m_dialog->wasCanceled());
}

void progress_dialog::finish()
{
    m_finished = true;
    if (!m_dialog)
        return;
    m_cancelled = cancelled();
    if (g_current == m_dialog)
        g_current = nullptr;
    QProgressDialog* d = m_dialog;
    m_dialog = nullptr;
    const bool had_the_keys = d->isActiveWindow();
    if (m_in_events) {
        // Finished from inside the dialog's own event processing: it goes once that returns.
        d->hide();
        d->deleteLater();
    } else {
        delete d;
    }
    // The keys go back where they were, whether or not a window manager gives the owner its
    // window back.
    if (had_the_keys)
        give_the_keys_back();
}

void progress_dialog::give_the_keys_back()
{
    if (m_focus_before && m_focus_before->isVisible()) {
        m_focus_before->activateWindow();
        m_focus_before->setFocus();
    }
}

QProgressDialog* progress_dialog::current()
{
    return g_current;
}

void progress_dialog::set_shown_after(int milliseconds)
{
    g_shown_after_ms = milliseconds;
}
