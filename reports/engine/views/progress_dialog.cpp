#include "reports/engine/views/progress_dialog.h"

#include <QProgressDialog>
#include <QPushButton>

namespace {

int g_shown_after_ms = 500;

// forceShow marks the dialog shown, so that every value set afterwards lets events through.
class timed_dialog : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;
    using QProgressDialog::forceShow;
};

QProgressDialog* g_current = nullptr;

} // namespace

progress_dialog::progress_dialog(QWidget* owner, const QString& label)
    : m_dialog(new timed_dialog(owner)), m_label(label)
{
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(g_shown_after_ms);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setCancelButton(new QPushButton(QStringLiteral("取消"), m_dialog));
    m_dialog->setLabelText(label);
    m_dialog->setRange(0, 0);
    // The clock of minimumDuration starts here.
    m_dialog->setValue(0);
    m_clock.start();
    g_current = m_dialog;
}

progress_dialog::~progress_dialog()
{
    if (g_current == m_dialog)
        g_current = nullptr;
    delete m_dialog;
}

bool progress_dialog::advance(int done, int total)
{
    // Shown by the clock rather than the dialog's own estimate, which a first slow step
    // could put off; once shown, every value set lets events through.
    if (!m_dialog->isVisible() && !m_dialog->wasCanceled() && m_clock.elapsed() >= g_shown_after_ms)
        static_cast<timed_dialog*>(m_dialog)->forceShow();
    if (m_dialog->maximum() != total)
        m_dialog->setMaximum(total);
    m_dialog->setLabelText(QStringLiteral("%1 (%2 / %3)").arg(m_label).arg(done).arg(total));
    m_dialog->setValue(done);
    return !m_dialog->wasCanceled();
}

bool progress_dialog::cancelled() const
{
    return m_dialog->wasCanceled();
}

QProgressDialog* progress_dialog::current()
{
    return g_current;
}

void progress_dialog::set_shown_after(int milliseconds)
{
    g_shown_after_ms = milliseconds;
}
