#pragma once

// Presses 取消 on a progress dialog the first time one shows while its work cannot count its
// steps yet (the loads of a 统计), with every dialog shown at once; the half second comes back
// when this goes.

#include "platform/ui/progress_dialog.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

class loads_cancel {
public:
    loads_cancel()
    {
        progress_dialog::set_shown_after(0);
        QObject::connect(&m_presser, &QTimer::timeout, [this] {
            QProgressDialog* d = progress_dialog::current();
            if (pressed || !d || !d->isVisible() || d->maximum() != 0)
                return;
            if (auto* cancel = d->findChild<QPushButton*>()) {
                pressed = true;
                cancel->click();
            }
        });
        m_presser.start(0);
    }
    ~loads_cancel() { progress_dialog::set_shown_after(500); }
    loads_cancel(const loads_cancel&) = delete;
    loads_cancel& operator=(const loads_cancel&) = delete;

    bool pressed = false;

private:
    QTimer m_presser;
};
