#pragma once

#include "reports/engine/work_progress.h"

#include <QElapsedTimer>
#include <QString>

class QProgressDialog;
class QWidget;

// The progress of a build or export on a screen: a window-modal dialog over `owner` showing
// pages done of pages with a 取消 button, shown only once the work has run about half a
// second. Each advance lets the screen repaint and take the click (QProgressDialog::setValue
// processes events while the dialog is modal); after 取消 advance says stop. The dialog
// closes when this goes away.
class progress_dialog : public work_progress {
public:
    progress_dialog(QWidget* owner, const QString& label);
    ~progress_dialog() override;
    progress_dialog(const progress_dialog&) = delete;
    progress_dialog& operator=(const progress_dialog&) = delete;

    bool advance(int done, int total) override;
    bool cancelled() const;

    // The dialog a screen shows while work runs (the last made; null when none is alive).
    static QProgressDialog* current();
    // How long work runs before its dialog shows; screens keep the half second, tests show
    // it at once.
    static void set_shown_after(int milliseconds);

private:
    QProgressDialog* m_dialog;
    QString m_label;
    QElapsedTimer m_clock;
};
