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
    // As advance, where what the user counts is fewer than the steps: `counted` of `count`
    // (a print job's pages), while the steps also weigh the work after them (the file's
    // closing and sending), so the work is all done only at `total`. By default as advance.
    virtual bool advance_counting(int done, int total, int counted, int count)
    {
        static_cast<void>(counted);
        static_cast<void>(count);
        return advance(done, total);
    }
};

// Steps of work that may report to a progress, or to nobody.
inline bool advance(work_progress* progress, int done, int total)
{
    return !progress || progress->advance(done, total);
}

inline bool advance_counting(work_progress* progress, int done, int total, int counted, int count)
{
    return !progress || progress->advance_counting(done, total, counted, count);
}
