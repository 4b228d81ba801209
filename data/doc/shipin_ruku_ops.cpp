#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/day_spending.h"
#include "data/doc/record_rows.h"
#include "data/doc/read_rows.h"
#include "data/doc/text_checks.h"
#include "data/lists/shipin_ruku_list.h"
#include "data/query/where_builders.h"
#include "data/records/copy_caigou_to_ruku.h"
#include "data/records/jgshipin_ruku.h"
#include "data/stock_rules.h"

namespace {

const QString text_purchase_gone = QStringLiteral("增加失败:相关的采购记录不存在,可能已经被删除!");
const QString text_already_in_stock =
    QStringLiteral("当前要入库的采购记录已经被入库,不能重复入库!");
const QString text_purchase_void = QStringLiteral("当前要入库的采购记录已经无效,所有不能入库!");
const QString text_purchase_of_lot_gone =
    QStringLiteral("要修改的采购记录不存在,可能已经被删除了");

QString log_text(std::int64_t ruku_id, std::int64_t caigou_id, const QString& name)
{
    return QStringLiteral("物资入库:") + format_id(ruku_id) + QStringLiteral("采购编号:") +
           format_id(caigou_id) + name;
}

using namespace movement_part;

// The columns a stock-in add and change write alike; the add sets its purchase and 规格 too.
constexpr column_parts lot_columns_written = material_ids | material | purchase | lot;

// The copy of its purchase that the stock-in dialog lets the user type: its expiry date.
constexpr std::initializer_list<std::u16string_view> typed_purchase_copies = {u"baozhi_riqi"};
// What the stock-in dialog presets from its purchase for the user to change: its stock from the
// quantity bought, its planned stock-out price from the purchase price.
constexpr std::initializer_list<preset_from> purchase_presets = {{u"kucun_num", u"num"},
                                                                 {u"chuku_price", u"price"}};

} // namespace

QString ClarquentDoc::load_shipin_ruku(const jgshipin_ruku_query& filter, shipin_ruku_list& out)
{
    return run_load([&](operation& op) {
        const int d = sql_server_dialect;
        const sql_where where = build_where_clause_shipin_ruku(filter, d);
        // Each date has its index; the lot's own is the narrowest.
        const sql_where spanned =
            first_of({build_date_range_sql(filter.ruku_riqi, d), build_date_range_sql(filter.caigou_riqi, d)});
        return read_rows<lot_reader>(op, QStringLiteral("shipin_ruku"), where, spanned, out, filter.order);
    });
}

QString ClarquentDoc::add_shipin_ruku(ClarquentDoc* doc, jgshipin_ruku* record, int own_transaction)
{
    return add_lot(doc, record, own_transaction, nullptr);
}

QString ClarquentDoc::add_shipin_ruku(ClarquentDoc* doc, jgshipin_ruku* record, int own_transaction,
                                      const jgshipin_ruku& opened)
{
    return add_lot(doc, record, own_transaction, &opened);
}

QString ClarquentDoc::add_lot(ClarquentDoc* doc, jgshipin_ruku* record, int own_transaction,
                              const jgshipin_ruku* opened)
{
    keep_as_read(*record);
    std::optional<jgshipin_ruku> picture;
    if (opened) {
        picture = *opened;
        keep_as_read(*picture);
    }
    std::optional<log_spec> log;
    const work_fn work = [&](operation& op) -> QString {
        if (!all_finite({record->num, record->price, record->kucun_num, record->chuku_price}))
            return text_not_a_number;
        const ado::variant caigou_id = key_value(record->caigou_id);
        std::vector<const char16_t*> stored_otherwise;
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
            // What the lot takes from its purchase is a copy, not the user's input: the
            // purchase's as stored now, and only the texts it gives otherwise are checked, and the
            // copies are written as the purchase stores them.
            const jgshipin_caigou source = purchase_reader(purchase).read(purchase);
            if (!take_source_copies(*record, picture ? &*picture : nullptr, source, purchase_in_lot,
                                    typed_purchase_copies, purchase_presets))
                return text_source_changed;
            jgshipin_ruku copied;
            copy_caigou_to_ruku(copied, source);
            if (const QString refused = text_refusal(*record, copied); !refused.isEmpty())
                return refused;
            stored_otherwise = copies_stored_otherwise(*record, purchase_in_lot, source, purchase);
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
        copy_as_stored(op, u"shipin_ruku", u"ruku_id", record->ruku_id, u"shipin_caigou",
                          u"caigou_id", record->caigou_id, stored_otherwise);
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
        // Its stock too: a stock-out made since would otherwise come back.
        listed_row<jgshipin_ruku> listed = open_listed_row(op, u"shipin_ruku", u"ruku_id",
                                                           record->ruku_id, opened, text_modify_gone);
        if (const QString refused = listed.refusal(*record); !refused.isEmpty())
            return refused;
        ado::recordset& row = listed.row;
        const jgshipin_ruku& stored = listed.stored;
        // A lot never moves to another purchase: that would leave one purchase marked as in
        // stock without a lot and give another a second one.
        const std::int64_t caigou_id = stored.caigou_id;
        write_changed(row, *record, stored, lot_columns_written);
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
        const ado::variant ruku_id = key_value(record->ruku_id);
        // Only a lot that is really deleted gives its purchase back: a stale second delete must
        // not reopen a purchase that has been taken into stock again since.
        std::int64_t caigou_id = 0;
        {
            const listed_row<jgshipin_ruku> lot = open_listed_row(
                op, u"shipin_ruku", u"ruku_id", record->ruku_id, *record, text_delete_gone);
            if (const QString refused = lot.refusal(*record); !refused.isEmpty())
                return refused;
            caigou_id = lot.stored.caigou_id;
        }
        const day_spending_shift days(op, QStringLiteral("ruku_id=?"), ruku_id,
                                      day_spending_shift::kind::deletion);
        op.execute(QStringLiteral("DELETE FROM shipin_chuku WHERE ruku_id=? "), {ruku_id});
        if (const QString refused = days.apply(op); refused != result_ok)
            return refused;

        ado::recordset purchase = op.open(
            QStringLiteral("SELECT * FROM shipin_caigou  WHERE caigou_id=? "), {key_value(caigou_id)});
        if (purchase.eof())
            return text_purchase_of_lot_gone;
        op.execute(QStringLiteral("DELETE FROM shipin_ruku WHERE ruku_id=? "), {ruku_id});
        const ado::recordset others = op.open(
            QStringLiteral("SELECT ruku_id FROM shipin_ruku WHERE caigou_id=?"), {key_value(caigou_id)});
        if (others.eof()) {
            purchase.set_collect(u"zhuangtai", int_value(0));
            purchase.update();
        }
        log = log_spec{log_text(record->ruku_id, caigou_id, record->name), QStringLiteral("删除")};
        return result_ok;
    };
    return run_delete(work, log);
}
