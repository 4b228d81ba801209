#pragma once

#include "platform/ui/message_sink.h"
#include "platform/work_progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// The progress of long work on a screen: a window-modal dialog over `owner` with a 取消 button
// (or one that leaves the window usable, leave_owner_usable),
// made and shown only once the work has run about half a second (a quick job never shows one).
// advance shows steps done of steps (advance_counting: the bar the steps, the label what the user
// counts, a print job's pages while its file is closed and sent); go_on, for work that cannot count its steps (loads), shows
// the dialog busy. Both let the screen repaint and take the click while the dialog shows, and
// say stop after 取消. The dialog is closed by finish() (the work has ended: it never shows
// again), before any message box shown while this lives, and when this goes away.
class progress_dialog : public work_progress {
public:
    progress_dialog(QWidget* owner, const QString& label);
    ~progress_dialog() override;
    progress_dialog(const progress_dialog&) = delete;
    progress_dialog& operator=(const progress_dialog&) = delete;

    bool advance(int done, int total) override;
    // The bar at done of total, the label with counted of count.
    bool advance_counting(int done, int total, int counted, int count) override;
    bool go_on() override;
    bool cancelled() const;
    void finish();
    // The dialog, when it shows, leaves its owner window usable: work that keeps the window's
    // input to itself otherwise (ui::input_fence) and lets the user go on reading a list. It
    // then shows without taking the focus, so the list keeps its keys.
    void leave_owner_usable() { m_window_modal = false; }

    // The dialog a screen shows while work runs (the last made; null when none shows).
    static QProgressDialog* current();
    // How long work runs before its dialog shows; screens keep the half second, tests show
    // it at once.
    static void set_shown_after(int milliseconds);

private:
    // Makes and shows the dialog once the work has run long enough; false while there is none.
    bool shown();
    void let_events_through();
    void give_the_keys_back();

    QWidget* m_owner;
    QString m_label;
    QProgressDialog* m_dialog = nullptr;
    QPointer<QWidget> m_focus_before; // where the keys went before the dialog showed
    QElapsedTimer m_clock;
    QElapsedTimer m_since_events;
    bool m_cancelled = false;
    bool m_finished = false;
    bool m_in_events = false;
    bool m_window_modal = true;
    ui::message_sink m_sink; // the sink in use before this one
};
