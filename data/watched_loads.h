#pragma once

#include "platform/work_progress.h"

class ClarquentDoc;

// While this lives, the loads of `doc` ask `progress` whether to go on between their batches
// (go_on): a screen's progress dialog lets the window repaint there, and its 取消 stops them
// with a failure the caller does not show.
class watched_loads {
public:
    watched_loads(ClarquentDoc& doc, work_progress& progress);
    ~watched_loads();
    watched_loads(const watched_loads&) = delete;
    watched_loads& operator=(const watched_loads&) = delete;

private:
    ClarquentDoc& m_doc;
};
