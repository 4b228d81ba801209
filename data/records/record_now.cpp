#include "data/records/record_now.h"

#include <QDateTime>

#include <cstdint>
#include <limits>

ado::ole_date record_now()
{
    thread_local std::int64_t cached_second = std::numeric_limits<std::int64_t>::min();
    thread_local ado::ole_date cached;
    const std::int64_t second = QDateTime::currentSecsSinceEpoch();
    if (second != cached_second) {
        // Derive the date from the same second as the key, so the cache never runs ahead.
        const QDateTime t = QDateTime::fromSecsSinceEpoch(second);
        const QDate d = t.date();
        const QTime tm = t.time();
        cached = ado::ole_date(d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second());
        cached_second = second;
    }
    return cached;
}
