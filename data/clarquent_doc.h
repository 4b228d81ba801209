#pragma once

#include "data/doc/operation.h"
#include "data/doc/result_text.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "data/query/filters.h"

#include <vector>

namespace ado {
class connection;
}
class work_progress;
struct jgcaozuo_jilu;
struct jguser_type;
struct jgUserInfo;
struct jgshipin_info;
struct jgxiangmu_info;
struct jggonghuoshang_info;
struct jgchuku_xiangmu;
struct jgshipin_type;
struct jgshipin_caigou;
struct jgshipin_ruku;
struct jgshipin_chuku;
struct jgmeiri_taizhang;
struct project_day;
struct day_count;
class stored_text;
struct reference_name;
class shipin_caigou_list;
class shipin_ruku_list;
class shipin_chuku_list;
using jgjiliangdanwei = jgshipin_type;

// The one object through which screens and reports read and change the database. Every
// operation runs in a transaction on the shared connection, catches database errors itself and
// returns a result text: result_ok or a message for the user. Nothing is thrown out of it.
class ClarquentDoc {
public:
    ClarquentDoc() = default;
    ClarquentDoc(const ClarquentDoc&) = delete;
    ClarquentDoc& operator=(const ClarquentDoc&) = delete;

    // 1 SQL Server, 0 file database; set by connect_database after each successful open.
    int sql_server_dialect = 1;

    void set_connection(ado::connection* conn) { m_conn = conn; }
    ado::connection* connection() const { return m_conn; }

    // While set, loads ask `go_on` before each statement, while a server works on one, and
    // between the batches of rows they read whether to go on (a long load's caller keeps its window alive there); a load it
    // stops returns a failure. Changes always run to their end.
    void set_load_check(std::function<bool()> go_on);

    // While a change waits for the write lock another program holds on a file book, or for a row
    // another program holds locked on a server, it reports to the progress
    // made_by gives at its first wait (a progress dialog that lets the windows repaint and take
    // 取消; tests give their own), kept until the wait ends. 取消 or a wait as long as the busy
    // timeout refuses the change before anything is written, with the database error text
    // whose description is text_written_by_another. Without it a change waits without asking.
    using wait_progress = std::function<std::unique_ptr<work_progress>()>;
    void set_lock_wait(wait_progress made_by) { m_lock_wait = std::move(made_by); }

    // A change reports to the progress made_by gives, made as the change begins and kept until
    // it ends (a progress dialog that shows once the save has run half a second; tests give
    // their own). Its go_on is asked before each of the change's statements and its commit, and
    // now and then while a statement runs (on the file book every so many steps of its engine;
    // on a server while the server works on it); false stops the statement or the commit, the
    // whole change is rolled back and the result is text_save_stopped. Without it a change runs
    // to its end without asking. The change's log entry is one of its statements: nothing is
    // written after the commit, so nothing is asked then.
    void set_save_progress(wait_progress made_by) { m_save_progress = std::move(made_by); }

    // The log entry that a change writes in its own transaction, before its commit.
    struct log_spec {
        QString neirong;
        QString fangshi; // "增加", "修改" or "删除"
    };

    using work_fn = std::function<QString(operation&)>;

    // The frame of a load: connection check, read transaction (when with_transaction), work,
    // commit. A load takes no write lock: it never waits for a change nor holds one up.
    QString run_load(const work_fn& work, bool with_transaction = true);
    // The frame of a change: with own_transaction, isolation, begin, work, the log entry, commit
    // (a refusal or a database error, the entry's own included, rolls back: a change is saved
    // with its entry or not at all). With own_transaction 0 the entry goes into the caller's
    // transaction, before the caller's own. `log` is read after the work, which may name it.
    // When the server gives the transaction up for another program's change of the same rows
    // made at the same time, or one of its statements waited a step for a row another program
    // holds locked, the whole transaction runs again (change_attempts), so `work` may run more
    // than once: each run must start from what the operation was given. Given up, the change
    // returns the database error text with text_changed_by_others_at_once, or
    // text_written_by_another after the lock wait (up to the busy timeout, 取消 of the progress
    // set_lock_wait gives). With own_transaction 0 such a failure goes to the caller's frame.
    QString run_change(const work_fn& work, const std::optional<log_spec>& log,
                       int own_transaction = 1);
    // The frame of a delete: run_change, whose lock wait or save stopped by 取消 says that
    // nothing was deleted (text_delete_wait_stopped, text_delete_stopped).
    QString run_delete(const work_fn& work, const std::optional<log_spec>& log);
    // How often a change of this document ran again so, since the document was made.
    int changes_run_again() const { return m_changes_run_again; }

    // Brings an older database up to date: nine probes, each followed, when it fails, by the
    // statements of its group; a failing statement ends them. Then the tables' keys, the report
    // indexes, and date texts in other forms rewritten into the database's own. On the file book
    // and on PostgreSQL all of it is one transaction, committed only when the start goes on; on
    // PostgreSQL starts take turns, and a wait for a lock another program holds reports to the
    // progress set_lock_wait gives (its 取消, or a wait as long as a change's, refuses the start
    // naming what it waited for). Failures it can work past are shown; result_ok, or the text
    // saying why the book cannot be worked with (a table left without its key), which the
    // start-up shows as it ends.
    QString upgrade_schema();

    // Loads append to the container (they never empty it). Adds and modifies take one record
    // and may set fields of it (new identities, stock). Every one returns result_ok or a
    // message for the user.
    //
    // A modify takes the changed record and the one its dialog or list was opened on, as that
    // read it, and writes only when the stored row still holds the opened record's values
    // (the reader's columns, compared as what they mean; the rows the change rewrites down its
    // chain are written as always). Otherwise it writes nothing, the record takes the stored
    // row and the result is text_changed_meanwhile. A delete held to a row changed since says
    // text_delete_changed and hands the stored row back the same way.

    // The row a 修改 opens on: the record (one a list read) takes the row stored now under
    // its id, read as its load reads it, so the program's own changes since the list was read
    // (the copies a material's, supplier's or purchase's change rewrites, a lot's stock) are in
    // it. result_ok, or text_modify_gone when the row is gone, the record as it was; a stock-out
    // whose lot is gone is read, and says text_stock_out_lot_gone (its change keeping the
    // quantity is still saved; one of the quantity is refused with text_modify_gone).
    QString load_stored(jgshipin_info& record);
    QString load_stored(jgshipin_caigou& record);
    QString load_stored(jgshipin_ruku& record);
    QString load_stored(jgshipin_chuku& record);

    // Operation log. The writer adds one row at the client's local time to the second, read back
    // into the record together with the new id. Its texts are written whole
    // (with_whole_characters). It is a change like any other (own_transaction as run_change);
    // the changes' own entries are written by their frame, inside their transaction.
    QString load_caozuo_jilu(const jgcaozuo_jilu_query& filter, std::vector<jgcaozuo_jilu>& out);
    static QString write_caozuo_jilu(ClarquentDoc* doc, jgcaozuo_jilu* record,
                                     int own_transaction);
    QString delete_caozuo_jilu(jgcaozuo_jilu* record);

    // Users and user types.
    QString load_user_type(std::vector<jguser_type>& out);
    QString add_user_type(jguser_type* record);
    QString modify_user_type(jguser_type* record, const jguser_type& opened);
    // A change or delete reaches the row picked by its key (the record's id); a delete whose
    // row is gone says text_delete_gone.
    QString delete_user_type(const jguser_type& row);
    QString load_user_info(std::vector<jgUserInfo>& out);
    QString add_user_info(jgUserInfo* record);
    // Only a change of the type (write_leibie) is held to the opened name and type; a password
    // change is held to the old password by its dialog.
    QString modify_user_info(jgUserInfo* record, const jgUserInfo& opened, int write_mima,
                             int write_leibie);
    QString delete_user_info(const jgUserInfo& row);

    // Materials.
    QString load_shipin_info(const jgshipin_info_query& filter, std::vector<jgshipin_info>& out);
    QString add_shipin_info(jgshipin_info* record);
    QString modify_shipin_info(jgshipin_info* record, const jgshipin_info& opened);
    QString delete_shipin_info(jgshipin_info* record);

    // Projects.
    QString load_xiangmu_info(const jgname_query& filter, std::vector<jgxiangmu_info>& out);
    QString add_xiangmu_info(jgxiangmu_info* record);
    QString modify_xiangmu_info(jgxiangmu_info* record, const jgxiangmu_info& opened);
    QString delete_xiangmu_info(const jgxiangmu_info& row);

    // Suppliers (the load runs without a transaction).
    QString load_gonghuoshang_info(const jggonghuoshang_info_query& filter,
                                   std::vector<jggonghuoshang_info>& out);
    QString add_gonghuoshang_info(jggonghuoshang_info* record);
    QString modify_gonghuoshang_info(jggonghuoshang_info* record,
                                     const jggonghuoshang_info& opened);
    QString delete_gonghuoshang_info(jggonghuoshang_info* record);

    // Stock-out projects (the load runs without a transaction).
    QString load_chuku_xiangmu(const jgchuku_xiangmu_query& filter,
                               std::vector<jgchuku_xiangmu>& out);
    // Every stock-out project as its combo box lists it: name as read, id, and whether the
    // name as stored is whole.
    QString load_chuku_xiangmu_names(std::vector<reference_name>& out);
    QString add_chuku_xiangmu(jgchuku_xiangmu* record);
    QString modify_chuku_xiangmu(jgchuku_xiangmu* record, const jgchuku_xiangmu& opened);
    QString delete_chuku_xiangmu(jgchuku_xiangmu* record);

    // Categories, units and specifications.
    QString load_shipin_type(const jgname_query& filter, std::vector<jgshipin_type>& out);
    QString load_jiliangdanwei(const jgname_query& filter, std::vector<jgjiliangdanwei>& out);
    QString load_guige_info(const jgname_query& filter, std::vector<jgjiliangdanwei>& out);
    QString add_shipin_type(jgshipin_type* record);
    QString add_jiliangdanwei(jgjiliangdanwei* record);
    QString add_guige_info(jgjiliangdanwei* record);
    // The row as its list read it (by id where the table has one, else by the name as stored).
    QString delete_shipin_type(const jgshipin_type& row);
    QString delete_jiliangdanwei(const jgjiliangdanwei& row);
    QString delete_guige_info(const jgjiliangdanwei& row);

    // Purchases.
    QString load_shipin_caigou(const jgshipin_caigou_query& filter, shipin_caigou_list& out);
    // An add takes the copies of the stored row its record is made from (a purchase the
    // material's, a lot the purchase's, a stock-out the lot's) as that row stores them inside its
    // transaction (take_source_copies): those its dialog shows read-only whatever the record
    // holds, those the user may type (or the stock-out's unit price preset from its lot, a lot's
    // stock and planned price preset from its purchase's quantity and price) as the record holds
    // them. Given `opened` (the record as its dialog showed the copies), the add is
    // held to it: when the stored row holds another value there now, nothing is written, the
    // record takes `opened` with the copies as stored now and the result is text_source_changed.
    // Without it the record's values are stored.
    QString add_shipin_caigou(jgshipin_caigou* record, int auto_stock_in);
    QString add_shipin_caigou(jgshipin_caigou* record, int auto_stock_in,
                              const jgshipin_caigou& opened);
    // The stored status is no part of the check: the stock-in operations set it, and the
    // record takes it back after the change.
    QString modify_shipin_caigou(jgshipin_caigou* record, const jgshipin_caigou& opened);
    QString delete_shipin_caigou(jgshipin_caigou* record);

    // Stock-ins. With own_transaction 0 the add joins the caller's transaction.
    QString load_shipin_ruku(const jgshipin_ruku_query& filter, shipin_ruku_list& out);
    static QString add_shipin_ruku(ClarquentDoc* doc, jgshipin_ruku* record, int own_transaction);
    static QString add_shipin_ruku(ClarquentDoc* doc, jgshipin_ruku* record, int own_transaction,
                                   const jgshipin_ruku& opened);
    QString modify_shipin_ruku(jgshipin_ruku* record, const jgshipin_ruku& opened);
    QString delete_shipin_ruku(jgshipin_ruku* record);

    // Stock-outs.
    QString load_shipin_chuku(const jgshipin_chuku_query& filter, shipin_chuku_list& out);
    QString add_shipin_chuku(jgshipin_chuku* record);
    QString add_shipin_chuku(jgshipin_chuku* record, const jgshipin_chuku& opened);
    QString modify_shipin_chuku(jgshipin_chuku* record, const jgshipin_chuku& opened);
    QString delete_shipin_chuku(jgshipin_chuku* record);

    // Daily ledger.
    QString load_meiri_taizhang(const jgmeiri_taizhang_query& filter,
                                std::vector<jgmeiri_taizhang>& out);
    // The rows of one project's day (project_day.h): its project as stored, byte for byte.
    QString load_project_day(const project_day& day, std::vector<jgmeiri_taizhang>& out);
    // The stock-outs the day of a project counts (project_day.h): what 统计 of the daily
    // ledger reads.
    QString load_project_day_stock_outs(const project_day& day, shipin_chuku_list& out);
    // The name of the project whose key (a listed row's id) is project_key, as stored; a
    // project gone keeps `out` as it was.
    QString load_project_name_as_stored(std::int64_t project_key, stored_text& out);
    // What 统计 counts of a day (project_day.h), in one read.
    QString load_day_count(const project_day& day, day_count& out);
    // The day is stored under its project as stored (the record's project, else its xiangmu),
    // one row per project and day. A day stored already is refused with text_day_exists, the
    // record then holding the stored row, for the screen to show.
    // With `counted`, add and modify count the day inside their own transaction (count_day),
    // store the figures of that count (figures_of_day, 启用 taken from the record) and hand the
    // count back in it, which is left empty when the change failed before it counted: what a
    // day stores is what its stock-outs come to as it is saved, whatever another program saved
    // since the record's figures were computed, and the count is what the page of it shows.
    QString add_meiri_taizhang(jgmeiri_taizhang* record,
                               std::optional<day_count>* counted = nullptr);
    // Held to what the user enters for the day (diners, subsidy, names, menu, remark): the
    // spending and remainder are computed anew by every save.
    QString modify_meiri_taizhang(jgmeiri_taizhang* record, const jgmeiri_taizhang& opened,
                                  std::optional<day_count>* counted = nullptr);

private:
    // The adds, held to their dialog's picture when `opened` is not null.
    QString add_purchase(jgshipin_caigou* record, int auto_stock_in, const jgshipin_caigou* opened);
    static QString add_lot(ClarquentDoc* doc, jgshipin_ruku* record, int own_transaction,
                           const jgshipin_ruku* opened);
    QString add_stock_out(jgshipin_chuku* record, const jgshipin_chuku* opened);

    // Begins a change's transaction; sets wait_stopped when the user stopped the wait for
    // another program's write lock (the begin then fails).
    void begin(ado::connection& conn, bool& wait_stopped);
    void begin_read(ado::connection& conn);
    static void rollback_quietly(ado::connection& conn);
    // run_change, telling a lock wait stopped by 取消 with wait_stopped_text and a save stopped
    // by 取消 with save_stopped_text.
    QString run_framed(const work_fn& work, const std::optional<log_spec>& log, int own_transaction,
                       const QString& wait_stopped_text, const QString& save_stopped_text);
    // The entry of a change, by the signed-in operator, inside the change's transaction.
    QString write_log_entry(operation& op, const log_spec& log);
    // The one insert of a log row: its texts made whole, the client's time to the second, the
    // new id and the time read back into the record.
    static QString insert_log_row(operation& op, jgcaozuo_jilu& record);

    ado::connection* m_conn = nullptr;
    wait_progress m_lock_wait;
    wait_progress m_save_progress;
    int m_changes_run_again = 0;
};

// The operator name written into every log entry (the signed-in user).
QString current_operator_name();

// Refusals of the user, user-type and supplier operations.
extern const QString text_last_user_admin;      // the last holder of 用户管理 would go
extern const QString text_user_type_in_use;     // a type that users still have
extern const QString text_delete_self;          // the signed-in user deleting himself
extern const QString text_supplier_name_taken;  // a rename onto another supplier's name
