#include "data/doc/result_text.h"

QString database_error_text(const ado::database_error& error)
{
    const QString& description =
        error.locked_by_another() ? text_written_by_another : error.description();
    return QStringLiteral("ADO访问出错:") + error.source() + u' ' + description + u'\n' +
           error.error_message() + QStringLiteral("\r\n") + error.help_file();
}
