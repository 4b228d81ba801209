#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/day_spending.h"
#include "data/doc/record_rows.h"
#include "data/doc/read_rows.h"
#include "data/doc/text_checks.h"
#include "data/lists/shipin_ruku_list.h"
#include "data/query/where_builders.h"
#include "data/records/jgshipin_ruku.h"
#include "data/stock_rules.h"

namespace {

const QString text_purchase_gone = QStringLiteral("增加失败:相关的采购记录不存在,可能已经被删除!");
const QString text_already_in_stock =
    QStringLiteral("当前要入库的采购记录已经被入库,不能重复入库!");
const QString text_purchase_void = QStringLiteral("当前要入库的采购记录已经无效,所有不能入库!");
const QString text_purchase_of_lot_gone =
    QStringLiteral("要修改的采购记录不存在,可能已经被删除了");

QString log_text(int ruku_id, int caigou_id, const QString& name)
{
    return QStringLiteral("物资入库:") + format_id(ruku_id) + QStringLiteral("采购编号:") +
           format_id(caigou_id) + name;
}

using namespace movement_part;

// The columns a stock-in add and change write alike; the add sets its purchase and 规格 too.
constexpr column_parts lot_columns_written = material_ids | material | purchase | lot;

} // namespace

QString ClarquentDoc::load_shipin_ruku(const jgshipin_ruku_query& filter, shipin_ruku_list& out)
{
    return run_load([&](operation& op) {
        const sql_where where = build_where_clause_shipin_ruku(filter, sql_server_dialect);
        return read_rows<lot_reader>(op, QStringLiteral("shipin_ruku"), where, out);
    });
}

QString ClarquentDoc::add_shipin_ruku(ClarquentDoc* doc, jgshipin_ruku* record, int own_transaction)
{
    if (const QString refused = saved_form_refusal(*record); !refused.isEmpty())
        return refused;
    std::optional<log_spec> log;
    const work_fn work = [&](operation& op) -> QString {
        if (!all_finite({record->num, record->price, record->kucun_num, record->chuku_price}))
            return text_not_a_number;
        const ado::variant caigou_id = int_value(record->caigou_id);
        {
            ado::recordset purchase = op.open(
                QStringLiteral("SELECT * FROM shipin_caigou  WHERE caigou_id=?"), {caigou_id});
            if (purchase.eof())
                return text_purchase_gone;
            const int status = variant_to_int(purchase.collect_ref(u"zhuangtai"));
            if (status == 1)
                return text_already_in_stock;
            if (status == 2)
                return text_purchase_void;
            // A purchase has one stock-in at most, whatever its status says.
            const ado::recordset lots = op.open(
                QStringLiteral("SELECT ruku_id FROM shipin_ruku WHERE caigou_id=?"), {caigou_id});
            if (!lots.eof())
                return text_already_in_stock;
            purchase.set_collect(u"zhuangtai", int_value(1));
            purchase.update();
        }

        ado::recordset row;
        const QString inserted = op.insert_identity(
            QStringLiteral("SET NOCOUNT ON ;INSERT INTO  shipin_ruku (caigou_id,name)  "
                           "VALUES(?,?);  SELECT @@IDENTITY AS 'id' "),
            QStringLiteral("INSERT INTO  shipin_ruku (caigou_id,name)  VALUES(?,?) "),
            {caigou_id, record->name}, QStringLiteral("SELECT * FROM shipin_ruku  WHERE ruku_id=?"),
            record->ruku_id, row);
        if (inserted != result_ok)
            return inserted;

        write_record(row, *record, lot_columns_written | purchase_link | guige);
        row.update();
        if (row.eof())
            return text_no_identity;
        log = log_spec{log_text(record->ruku_id, record->caigou_id, record->name),
                       QStringLiteral("增加")};
        return result_ok;
    };
    return doc->run_change(work, log, own_transaction);
}

QString ClarquentDoc::modify_shipin_ruku(jgshipin_ruku* record, const jgshipin_ruku& opened)
{
    if (const QString refused = saved_form_refusal(*record, opened); !refused.isEmpty())
        return refused;
    std::optional<log_spec> log;
    const work_fn work = [&](operation& op) -> QString {
        if (!all_finite({record->num, record->price, record->kucun_num, record->chuku_price}))
            return text_not_a_number;
        ado::recordset row =
            op.open(QStringLiteral("SELECT * FROM shipin_ruku  WHERE ruku_id=? "),
                    {int_value(record->ruku_id)});
        if (row.eof())
            return text_modify_gone;
        // Its stock too: a stock-out made since would otherwise come back.
        if (const jgshipin_ruku stored = lot_reader(row).read(row); !lot_reader::same(stored, opened)) {
            *record = stored;
            return text_changed_meanwhile;
        }
        // A lot never moves to another purchase: that would leave one purchase marked as in
        // stock without a lot and give another a second one.
        const int caigou_id = variant_to_int(row.collect_ref(u"caigou_id"));
        write_record(row, *record, lot_columns_written);
        row.update();
        log = log_spec{log_text(record->ruku_id, caigou_id, record->name), QStringLiteral("修改")};
        return result_ok;
    };
    return run_change(work, log);
}

QString ClarquentDoc::delete_shipin_ruku(jgshipin_ruku* record)
{
    std::optional<log_spec> log;
    const work_fn work = [&](operation& op) -> QString {
        const ado::variant ruku_id = int_value(record->ruku_id);
        // Only a lot that is really deleted gives its purchase back: a stale second delete must
        // not reopen a purchase that has been taken into stock again since.
        int caigou_id = 0;
        {
            const ado::recordset lot = op.open(
                QStringLiteral("SELECT * FROM shipin_ruku  WHERE ruku_id=? "), {ruku_id});
            if (lot.eof())
                return text_delete_gone;
            caigou_id = variant_to_int(lot.collect_ref(u"caigou_id"));
        }
        const QString days_refused =
            take_off_day_spending(op, QStringLiteral("ruku_id=?"), ruku_id, true);
        if (days_refused != result_ok)
            return days_refused;
        op.execute(QStringLiteral("DELETE FROM shipin_chuku WHERE ruku_id=? "), {ruku_id});

        ado::recordset purchase = op.open(
            QStringLiteral("SELECT * FROM shipin_caigou  WHERE caigou_id=? "), {int_value(caigou_id)});
        if (purchase.eof())
            return text_purchase_of_lot_gone;
        op.execute(QStringLiteral("DELETE FROM shipin_ruku WHERE ruku_id=? "), {ruku_id});
        const ado::recordset others = op.open(
            QStringLiteral("SELECT ruku_id FROM shipin_ruku WHERE caigou_id=?"), {int_value(caigou_id)});
        if (others.eof()) {
            purchase.set_collect(u"zhuangtai", int_value(0));
            purchase.update();
        }
        log = log_spec{log_text(record->ruku_id, caigou_id, record->name), QStringLiteral("删除")};
        return result_ok;
    };
    return run_change(work, log);
}
