/*
 * Builds parameterized UPDATE and DELETE texts that locate a row by its key columns; both share
 * one WHERE clause made of key equalities joined by AND.
 */
#include "platform/ado/keyed_update.h"

namespace ado {
namespace {

QString key_condition(const std::vector<QString>& keys)
{
    QString sql = QStringLiteral(" WHERE ");
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (k)
            sql += QStringLiteral(" AND ");
        sql += keys[k] + QStringLiteral("=?");
    }
    return sql;
}

} // namespace

// For example, table t, columns {a, b} and keys {id} give "UPDATE t SET a=?,b=? WHERE id=?".
QString keyed_update_sql(const QString& table, const std::vector<QString>& columns,
                         const std::vector<QString>& keys)
{
    QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ");
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i)
            sql += u',';
        sql += columns[i] + QStringLiteral("=?");
    }
    return sql + key_condition(keys);
}

QString keyed_delete_sql(const QString& table, const std::vector<QString>& keys)
{
    return QStringLiteral("DELETE FROM ") + table + key_condition(keys);
}

} // namespace ado
