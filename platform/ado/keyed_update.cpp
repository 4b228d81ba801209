#include "platform/ado/keyed_update.h"

namespace ado {

QString keyed_update_sql(const QString& table, const std::vector<QString>& columns,
                         const std::vector<QString>& keys)
{
    QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ");
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i)
            sql += u',';
        sql += columns[i] + QStringLiteral("=?");
    }
    sql += QStringLiteral(" WHERE ");
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (k)
            sql += QStringLiteral(" AND ");
        sql += keys[k] + QStringLiteral("=?");
    }
    return sql;
}

} // namespace ado
