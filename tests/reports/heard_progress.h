#pragma once

// A print job's progress as the job tells it: each step with what the test found at that
// moment (is the file there, has the queue the job), and a stop at a chosen step after the
// last page was drawn.

#include "platform/work_progress.h"

#include <QString>

#include <functional>
#include <vector>

struct heard_step {
    int done = 0;
    int total = 0;
    int counted = 0; // pages drawn, as the label shows them
    int count = 0;
    bool job_there = false;
};

class heard_progress : public work_progress {
public:
    // job_there: whether the job's outcome exists yet. stop_after_pages: the step after the last
    // page drawn (1: the first) at which to say stop; 0: never.
    explicit heard_progress(std::function<bool()> job_there, int stop_after_pages = 0)
        : m_job_there(std::move(job_there)), m_stop_after_pages(stop_after_pages)
    {
    }

    bool advance(int done, int total) override { return advance_counting(done, total, done, total); }
    bool advance_counting(int done, int total, int counted, int count) override
    {
        steps.push_back({done, total, counted, count, m_job_there()});
        if (counted == count && count > 0)
            ++m_after_pages;
        // The step that tells the last page drawn is not after it.
        return m_stop_after_pages == 0 || m_after_pages != m_stop_after_pages + 1;
    }

    std::vector<heard_step> steps;

private:
    std::function<bool()> m_job_there;
    int m_stop_after_pages;
    int m_after_pages = 0;
};

// What is wrong with a job's steps, "" when nothing: the bar is full at the last step only, once
// the job is there, and not before; the label counts the pages; and the work after the last page
// (closing, mending, writing, sending the file) moves the bar on before it is full.
inline QString full_only_when_done(const std::vector<heard_step>& steps, int pages)
{
    if (steps.empty())
        return QStringLiteral("no step heard");
    const std::size_t last = steps.size() - 1;
    std::size_t last_page = steps.size();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const heard_step& s = steps[i];
        const QString at = QStringLiteral("step %1 (%2 / %3, page %4 / %5): ")
                               .arg(i).arg(s.done).arg(s.total).arg(s.counted).arg(s.count);
        if (s.count != pages)
            return at + QStringLiteral("the label does not count the pages");
        if (i > 0 && s.done < steps[i - 1].done)
            return at + QStringLiteral("the bar went back");
        if (i < last && s.done >= s.total)
            return at + QStringLiteral("full before the last step");
        if (i < last && s.job_there)
            return at + QStringLiteral("the job is there before the bar is full");
        if (s.counted == pages && last_page == steps.size())
            last_page = i;
    }
    if (steps[last].done != steps[last].total || !steps[last].job_there)
        return QStringLiteral("the last step is not the full bar with the job there");
    if (last_page + 2 > last)
        return QStringLiteral("nothing heard between the last page and the end");
    if (steps[last_page + 1].done <= steps[last_page].done)
        return QStringLiteral("the bar stood still after the last page");
    return {};
}
