#pragma once

#include "data/query/filters.h"

#include "platform/ado/variant.h"

#include <QString>

#include <initializer_list>

#include <vector>

// A WHERE text with '?' in place of each value, and the values in the same order. The texts are
// those of the system with each value replaced by a placeholder; a LIKE value is bound as
// '%' + value + '%' with its own wildcards escaped, so a search is literal.
struct sql_where {
    QString text;
    std::vector<ado::variant> params;

    bool empty() const { return text.isEmpty(); }
    // " WHERE " + text, or nothing.
    QString clause() const { return text.isEmpty() ? QString() : QStringLiteral(" WHERE ") + text; }
    void append(const sql_where& piece);
};

QString get_sql_operator(int code);
// value with %, _ and the escape character (and [ on SQL Server) escaped for LIKE ... ESCAPE '\'.
QString escape_like_value(const QString& value, int sql_server_dialect);

// A value holding U+0000 matched or compared equal finds no row ("1=0"): no book holds one.
sql_where build_text_sql(const jgquery_text_item& item, int sql_server_dialect);
sql_where build_int_sql(const jgquery_int_item& item);
sql_where build_key_sql(const jgquery_key_item& item);
sql_where build_double_sql(const jgquery_double_item& item);
sql_where build_date_sql(const jgquery_date_item& item, int sql_server_dialect);
// column on the calendar days from .. to, as a range that an index on the column serves.
sql_where build_days_sql(const QString& column, const ado::ole_date& from, const ado::ole_date& to);
sql_where build_date_range_sql(const jgquery_date_range_item& item, int sql_server_dialect);
// The first of `pieces` that is not empty, or none.
sql_where first_of(std::initializer_list<sql_where> pieces);

sql_where build_where_clause_shipin_caigou(const jgshipin_caigou_query& q, int sql_server_dialect);
sql_where build_where_clause_shipin_ruku(const jgshipin_ruku_query& q, int sql_server_dialect);
sql_where build_where_clause_shipin_chuku(const jgshipin_chuku_query& q, int sql_server_dialect);
sql_where build_where_clause_shipin_info(const jgshipin_info_query& q, int sql_server_dialect);
sql_where build_where_clause_meiri_taizhang(const jgmeiri_taizhang_query& q, int sql_server_dialect);
sql_where build_where_clause_caozuo_jilu(const jgcaozuo_jilu_query& q, int sql_server_dialect);
sql_where build_where_clause_name(const jgname_query& q, int sql_server_dialect);
sql_where build_where_clause_gonghuoshang_info(const jggonghuoshang_info_query& q,
                                               int sql_server_dialect);
sql_where build_where_clause_chuku_xiangmu(const jgchuku_xiangmu_query& q, int sql_server_dialect);
