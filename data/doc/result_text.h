#pragma once

#include "platform/ado/database_error.h"

#include <QString>

// The texts every data operation shares. An operation returns result_ok or a message that the
// caller shows as it stands.
inline const QString result_ok = QStringLiteral("OK");
inline const QString text_connection_closed = QStringLiteral("当前连接已断开,请重新连接。");
// The description of a database error when the connection to the server was lost before the
// operation could change anything (a load, or a change whose server was away): the connection
// is opened again before the next one.
inline const QString text_connection_lost =
    QStringLiteral("与数据库服务器的连接已断开,请稍后再试。");
// The description when the connection was lost while a change was being saved: the server may or
// may not have kept it, so the user looks before saving again.
inline const QString text_change_not_known_saved =
    QStringLiteral("与数据库服务器的连接在保存时断开,不能确定是否已经保存,请重新查询后核对。");
inline const QString text_no_identity = QStringLiteral("添加失败:不能返回标识值.");
inline const QString text_reread_failed = QStringLiteral("增加失败:读取刚刚增加的记录失败!");
// Every writer of a quantity, price or amount refuses one that is not a finite number.
inline const QString text_not_a_number = QStringLiteral("保存失败：数量、单价或金额不是有效的数字！");
// A stock-out takes a positive quantity (the stock-out dialog's own text).
inline const QString text_chuku_num_not_positive = QStringLiteral("出库数量必须大于0");
// A change is saved only over the row its dialog or list read: the row was saved since (by
// another program, or another screen of this one), and nothing was written. The refused record
// then holds the stored row, for the screen to show.
inline const QString text_changed_meanwhile =
    QStringLiteral("要修改的记录在读取以后已经被修改了,没有保存。");
// The same for an add held to the picture its dialog showed of the stored row it copies (a
// purchase its material, a lot its purchase, a stock-out its lot): that row was saved since in a
// copy the user may type there, and nothing was written. The refused record then holds the
// picture with the copies as stored now, for the dialog to show.
inline const QString text_source_changed =
    QStringLiteral("要增加的记录所依据的数据在打开对话框以后已经被修改了,没有保存。");
// The same for a delete: the row was saved since it was listed, and nothing was deleted.
inline const QString text_delete_changed =
    QStringLiteral("要删除的记录在列出以后已经被修改了,没有删除。");
// The row a change or its dialog is for is no longer stored (deleted meanwhile).
inline const QString text_modify_gone = QStringLiteral("要修改的记录不存在,可能已经被删除了");
// The row a delete is for is no longer stored: nothing was deleted, and nothing is logged.
inline const QString text_delete_gone = QStringLiteral("要删除的记录不存在,可能已经被删除了");

// The description of a database error when another program held the book's write lock for as
// long as the operation waited (or the wait was given up): nothing was written.
inline const QString text_written_by_another =
    QStringLiteral("数据库正被另一个程序写入,请稍后再试。");

// A change that waited for another program's write and whose wait the user stopped (取消):
// nothing was written; for a delete, nothing was deleted.
inline const QString text_wait_stopped =
    QStringLiteral("您停止了等待另一个程序写完数据库,没有保存。");
inline const QString text_delete_wait_stopped =
    QStringLiteral("您停止了等待另一个程序写完数据库,没有删除。");

// A save the user stopped (取消 of its progress) while it ran: the whole change was rolled back.
inline const QString text_save_stopped = QStringLiteral("您取消了保存,没有保存任何修改。");
// The same for a delete: nothing was deleted.
inline const QString text_delete_stopped = QStringLiteral("您取消了删除,没有删除任何记录。");

// Whether an operation's result is that refusal, or the wait for it stopped: the book stayed
// locked by another program.
inline bool refused_for_busy_book(const QString& result)
{
    return result == text_wait_stopped || result == text_delete_wait_stopped ||
           (result.startsWith(QStringLiteral("ADO访问出错:")) && result.contains(text_written_by_another));
}

// The description of a database error when the server gave a change up, each time it was run,
// for other users' changes of the same rows made at the same moment: nothing was written.
inline const QString text_changed_by_others_at_once =
    QStringLiteral("其他用户正在同时修改这些记录,请稍后再试。");

// An add into `table` that has no key left to give (its largest key, or the counter of the keys
// it gave, is at the end of the range; a delete does not give them back): named by its screen.
QString keys_used_up_text(const QString& table);

// "ADO访问出错:" + source + " " + description + "\n" + system message + "\r\n" + help file;
// an insert that found no key left is keys_used_up_text instead;
// the description is text_written_by_another when the book, or a row, was locked by another
// program, and text_changed_by_others_at_once after the server gave the change up for theirs.
// A lost connection to the server says text_connection_lost.
QString database_error_text(const ado::database_error& error);
// The same for a change, except that a connection cut while the change was on its way to the
// server says text_change_not_known_saved: the change is never run again, the user looks.
QString change_error_text(const ado::database_error& error);

// A stock-out takes more than its lot holds now: the record then holds in kucun_num the lot's
// stock the refusal was measured against.
inline const QString text_stock_short = QStringLiteral("库存不够,请重新更改出库数量!");

// The lot a stock-out was issued from is no longer stored: its 修改 tells so when it opens. A
// change that keeps the quantity is still saved; one of the quantity is text_modify_gone.
inline const QString text_stock_out_lot_gone =
    QStringLiteral("要修改的出库记录的入库记录不存在,可能已经被删除了,出库数量不能再修改");
