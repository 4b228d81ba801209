/*
 * Flags schema-changing statements by running one case-insensitive keyword pattern over the masked
 * code.
 */
#include "platform/ado/schema_statement.h"

#include "platform/ado/masked_sql.h"

#include <QRegularExpression>

namespace ado {

bool changes_schema(const QString& sql)
{
    // SELECT ... INTO counts only with no ';' between the two words.
    static const QRegularExpression schema_words(
        QStringLiteral("\\b(?:CREATE|ALTER|DROP|sp_rename)\\b|\\bSELECT\\b[^;]*\\bINTO\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return schema_words.match(masked_sql(sql).code).hasMatch();
}

} // namespace ado
