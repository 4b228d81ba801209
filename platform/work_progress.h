#pragma once

// What long work tells whoever started it: how far it has come, and whether to go on. Builds
// and exports that may run long take one and stay free of widgets; a screen passes a progress
// dialog (platform/ui/progress_dialog.h), other callers nothing. A header alone, so the page
// models and the data layer take it without the widget library.
class work_progress {
public:
    virtual ~work_progress() = default;
    // `done` of `total` steps are finished; false when the work is to stop.
    virtual bool advance(int done, int total) = 0;
    // Work between steps that cannot count itself (closing a file): false when it is to stop.
    virtual bool go_on() { return true; }
};

// Steps of work that may report to a progress, or to nobody.
inline bool advance(work_progress* progress, int done, int total)
{
    return !progress || progress->advance(done, total);
}
