/*
 * Turns a database error into the message an operation returns: the ADO prefix, source, a chosen
 * description, the system message and help file, or a key-exhaustion message for the table's
 * screen instead. change_error_text also catches a change cut off mid-save.
 */
#include "data/doc/result_text.h"

#include "data/doc/field_names.h"

namespace {

// The shared prefix is what refused_for_busy_book matches, together with text_written_by_another.
QString framed(const ado::database_error& error, const QString& description)
{
    return QStringLiteral("ADO访问出错:") + error.source() + u' ' + description + u'\n' +
           error.error_message() + QStringLiteral("\r\n") + error.help_file();
}

} // namespace

QString keys_used_up_text(const QString& table)
{
    return QStringLiteral("增加失败:%1的编号已经用到最大值,不能再增加新的记录。").arg(screen_name(table));
}

QString database_error_text(const ado::database_error& error)
{
    // Running out of keys is reported on its own, without the ADO frame.
    if (!error.keys_used_up_in().isEmpty())
        return keys_used_up_text(error.keys_used_up_in());
    // When several flags are set, a lock held by another program wins over a conflict, which wins
    // over a lost connection; otherwise the server's own description stands.
    const QString& description =
        error.locked_by_another() || error.lock_wait_ended() ? text_written_by_another
        : error.transaction_conflict()                       ? text_changed_by_others_at_once
        : error.connection_lost()                            ? text_connection_lost
                                                             : error.description();
    return framed(error, description);
}

QString change_error_text(const ado::database_error& error)
{
    // Checked first, so an uncertain save is never reported as text_connection_lost, which would
    // imply nothing was written.
    if (error.connection_cut())
        return framed(error, text_change_not_known_saved);
    return database_error_text(error);
}
