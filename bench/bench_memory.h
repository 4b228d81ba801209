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
