#include "data/doc/result_text.h"

QString database_error_text(const ado::database_error& error)
{
    return QStringLiteral("ADO访问出错:") + error.source() + u' ' + error.description() + u'\n' +
           error.error_message() + QStringLiteral("\r\n") + error.help_file();
}
