#pragma once

// The 批量打印 flow run as a user runs it: every page chosen in the range dialog, the
// "正在打印" progress shown at once, and 取消 pressed on it as soon as it shows, or not.

#include "platform/print/print_job.h"
#include "platform/ui/progress_dialog.h"
#include "reports/engine/page_source.h"
#include "reports/engine/views/piliang_dayin_dlg.h"
#include "reports/engine/views/report_printing.h"
#include "support/screen_test.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

struct batch_print_seen {
    QString label;          // the progress as it first showed; empty when it never did
    bool left_open = false; // a progress still showing once the flow returned
};

inline batch_print_seen batch_print_all(const page_source& source, const print::destination& where,
                                        bool cancel)
{
    batch_print_seen seen;
    ui::scoped_modal_runner runner([](QDialog& d) {
        auto& b = static_cast<piliang_dayin_dlg&>(d);
        b.control<QLineEdit>(1000)->setText(QStringLiteral("1"));
        b.control<QLineEdit>(1001)->setText(QStringLiteral("9999"));
        b.accept();
        return b.result();
    });
    progress_dialog::set_shown_after(0);
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        QProgressDialog* d = progress_dialog::current();
        if (!d || !d->isVisible() || !seen.label.isEmpty())
            return;
        seen.label = d->labelText();
        if (cancel)
            d->findChild<QPushButton*>()->click();
    });
    presser.start(0);
    report::on_batch_print(source, nullptr, where);
    presser.stop();
    progress_dialog::set_shown_after(500);
    QCoreApplication::processEvents();
    seen.left_open = progress_dialog::current() != nullptr;
    return seen;
}
