#pragma once

#include "data/clarquent_doc.h"
#include "data/doc/result_text.h"
#include "data/lists/shipin_chuku_list.h"

#include <QFile>
#include <QList>

#include <malloc.h>

#include <cstddef>
#include <memory>
#include <stdexcept>

// What the memory benchmarks measure, and the load they measure it on.
namespace bench {

// Bytes the C library's heap has handed out.
inline std::size_t heap_in_use()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The resident set in bytes, from /proc/self/statm.
inline std::size_t resident_bytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? std::size_t(fields[1].toULongLong()) * 4096 : 0;
}

// The peak resident set since the last reset_peak_resident (VmHWM), in bytes.
inline std::size_t peak_resident_bytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return std::size_t(line.mid(6).trimmed().split(' ').value(0).toULongLong()) * 1024;
    return 0;
}

// Starts a new peak of the resident set (Linux: 5 written to clear_refs).
inline void reset_peak_resident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

inline double megabytes(std::size_t bytes)
{
    return double(bytes) / 1048576.0;
}

// Every stock-out of the book, as 查询 with no filter loads them.
inline std::unique_ptr<shipin_chuku_list> load_all_stock_outs(ClarquentDoc& doc)
{
    auto list = std::make_unique<shipin_chuku_list>();
    const QString result = doc.load_shipin_chuku({}, *list);
    if (result != result_ok)
        throw std::runtime_error(result.toStdString());
    return list;
}

} // namespace bench
