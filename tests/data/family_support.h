#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

#include <QString>

#include <ostream>
#include <utility>
#include <vector>

// Names that break naive SQL (quotes, LIKE wildcards, SQL Server's bracket class, a character
// outside the BMP, letter case), each with a decoy that a lossy comparison or an unescaped
// pattern would confuse with it.
struct tricky_name {
    QString name;
    QString decoy;
    bool like_distinct; // false where a search ignores the case of Latin letters
};

inline std::vector<tricky_name> tricky_names()
{
    return {
        {QStringLiteral("O'Brien"), QStringLiteral("OBrien"), true},
        {QStringLiteral("100%"), QStringLiteral("1000"), true},
        {QStringLiteral("a_b"), QStringLiteral("axb"), true},
        {QStringLiteral("[ab]c"), QStringLiteral("bc"), true},
        {QString::fromUtf16(u"\U00020000米"), QString::fromUtf16(u"\U00020001米"), true},
        {QStringLiteral("ABC"), QStringLiteral("abc"), false},
    };
}

// (neirong, fangshi, caozuo_user) of every log entry, oldest first.
struct log_row {
    QString neirong, fangshi, caozuo_user;
    friend bool operator==(const log_row&, const log_row&) = default;
};

inline std::vector<log_row> log_rows(ado::connection& conn)
{
    std::vector<log_row> out;
    ado::recordset rs = conn.execute(
        QStringLiteral("SELECT neirong, fangshi, caozuo_user FROM caozuo_jilu ORDER BY id"));
    for (; !rs.eof(); rs.move_next())
        out.push_back({rs.collect(u"neirong").text_payload(), rs.collect(u"fangshi").text_payload(),
                       rs.collect(u"caozuo_user").text_payload()});
    return out;
}

inline void PrintTo(const log_row& r, std::ostream* os)
{
    *os << '{' << r.neirong.toStdString() << ", " << r.fangshi.toStdString() << ", "
        << r.caozuo_user.toStdString() << '}';
}
