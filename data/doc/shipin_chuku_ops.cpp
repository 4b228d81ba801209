#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/day_spending.h"
#include "data/doc/project_day.h"
#include "data/doc/record_rows.h"
#include "data/doc/read_rows.h"
#include "data/doc/text_checks.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/query/where_builders.h"
#include "data/records/copy_ruku_to_chuku.h"
#include "data/records/jgshipin_chuku.h"
#include "data/stock_rules.h"

namespace {

const QString text_lot_gone = QStringLiteral("增加失败:相关的库存记录不存在,可能已经被删除!");
const QString text_reread_gone = QStringLiteral("要修改的入库记录不存在,可能已经被删除了");

const QString select_lot = QStringLiteral("SELECT * FROM shipin_ruku  WHERE ruku_id=? ");
const QString select_row = QStringLiteral("SELECT * FROM shipin_chuku  WHERE chuku_id=? ");

QString log_text(std::int64_t chuku_id, std::int64_t ruku_id, std::int64_t caigou_id,
                 const QString& name)
{
    return QStringLiteral("物资出库:") + format_id(chuku_id) + QStringLiteral(" 入库编号:") +
           format_id(ruku_id) + QStringLiteral(" 采购编号:") + format_id(caigou_id) + name;
}

using namespace movement_part;

// Whether the record's stock-out project is the name of the row picked for it, as that row
// reads: then it is a copy, written as the row stores it.
bool picked_stock_out_project(operation& op, const jgshipin_chuku& r)
{
    if (!r.picked_ck_xiangmu)
        return false;
    const ado::recordset row = op.execute(QStringLiteral("SELECT name FROM chuku_xiangmu WHERE id=?"),
                                          {key_value(*r.picked_ck_xiangmu)});
    return !row.eof() && listed_name(row.cell_at(0).text()) == r.ck_xiangmu;
}

// The columns an add and a change write alike; the add also sets its lot, purchase and 规格.
constexpr column_parts stock_out_columns_written =
    material_ids | material | purchase | lot | stock_out;

// The copies of its lot that the stock-out dialog lets the user type: its unit, and its unit
// price, preset from the lot's planned one, which the amounts and the day's spending take.
constexpr std::initializer_list<std::u16string_view> typed_lot_copies = {u"danwei", u"chuku_price"};

} // namespace

QString ClarquentDoc::load_shipin_chuku(const jgshipin_chuku_query& filter, shipin_chuku_list& out)
{
    return run_load([&](operation& op) {
        const int d = sql_server_dialect;
        const sql_where where = build_where_clause_shipin_chuku(filter, d);
        // Each date has its index; the stock-out's own is the narrowest.
        const sql_where spanned =
            first_of({build_date_range_sql(filter.chuku_riqi, d), build_date_range_sql(filter.ruku_riqi, d),
                      build_date_range_sql(filter.caigou_riqi, d)});
        return read_rows<stock_out_reader>(op, QStringLiteral("shipin_chuku"), where, spanned, out,
                                           filter.order);
    });
}

QString ClarquentDoc::add_shipin_chuku(jgshipin_chuku* record)
{
    return add_stock_out(record, nullptr);
}

QString ClarquentDoc::add_shipin_chuku(jgshipin_chuku* record, const jgshipin_chuku& opened)
{
    return add_stock_out(record, &opened);
}

QString ClarquentDoc::add_stock_out(jgshipin_chuku* record, const jgshipin_chuku* opened)
{
    keep_as_read(*record);
    std::optional<jgshipin_chuku> picture;
    if (opened) {
        picture = *opened;
        keep_as_read(*picture);
    }
    std::optional<log_spec> log;
    // The quantity asked for: the work sets the one taken, and may run again.
    const double wanted = record->chuku_num;
    const work_fn work = [&](operation& op) -> QString {
        record->chuku_num = wanted;
        if (!all_finite({record->num, record->price, record->kucun_num, record->chuku_price, record->chuku_num}))
            return text_not_a_number;
        if (record->chuku_num <= 0)
            return text_chuku_num_not_positive;
        const day_spending_shift days(op, QStringLiteral("ruku_id=?"), key_value(record->ruku_id),
                                      day_spending_shift::kind::change);
        std::vector<const char16_t*> stored_otherwise;
        bool picked_project = false;
        {
            ado::recordset lot = op.open(QStringLiteral("SELECT * FROM shipin_ruku  WHERE ruku_id=?"),
                                         {key_value(record->ruku_id)});
            if (lot.eof())
                return text_lot_gone;
            // What the stock-out takes from its lot is a copy, not the user's input: the lot's
            // as stored now, and only the texts it gives otherwise are checked, and the copies
            // are written as the lot stores them. The stock-out belongs to the lot's purchase,
            // whatever the record was built from: the purchase's change and delete find its
            // stock-outs by that id.
            const jgshipin_ruku source = lot_reader(lot).read(lot);
            if (!take_source_copies(*record, picture ? &*picture : nullptr, source, lot_in_stock_out,
                                    typed_lot_copies))
                return text_source_changed;
            jgshipin_chuku copied;
            copy_ruku_to_chuku(copied, source);
            // So is the name of the stock-out project picked, while it reads as the row's.
            picked_project = picked_stock_out_project(op, *record);
            if (picked_project)
                copied.ck_xiangmu = record->ck_xiangmu;
            if (const QString refused = text_refusal(*record, copied); !refused.isEmpty())
                return refused;
            stored_otherwise = copies_stored_otherwise(*record, lot_in_stock_out, source, lot);
            const double lot_stock = variant_to_double(lot.collect_ref(u"kucun_num"));
            const stock_out_result taken = take_stock(lot_stock, record->chuku_num);
            if (taken.refused) {
                // The dialog shows the stock this refusal was measured against.
                record->kucun_num = lot_stock;
                return text_stock_short;
            }
            lot.set_collect(u"kucun_num", taken.left);
            lot.update();
            record->chuku_num = taken.taken;
            record->kucun_num = taken.left;
        }

        ado::recordset row;
        const QString inserted = op.insert_identity(
            QStringLiteral("SET NOCOUNT ON ;INSERT INTO  shipin_chuku (ruku_id,caigou_id,name)  "
                           "VALUES(?,?,?);  SELECT @@IDENTITY AS 'id' "),
            QStringLiteral("INSERT INTO  shipin_chuku (ruku_id,caigou_id,name)  VALUES(?,?,?) "),
            {key_value(record->ruku_id), key_value(record->caigou_id), record->name},
            QStringLiteral("SELECT * FROM shipin_chuku  WHERE chuku_id=?"), record->chuku_id, row);
        if (inserted != result_ok)
            return inserted;

        write_record(row, *record, stock_out_columns_written | purchase_link | lot_link | guige);
        row.update();
        if (row.eof())
            return text_no_identity;
        copy_as_stored(op, u"shipin_chuku", u"chuku_id", record->chuku_id, u"shipin_ruku",
                          u"ruku_id", record->ruku_id, stored_otherwise);
        if (picked_project)
            op.execute(QStringLiteral("UPDATE shipin_chuku SET ck_xiangmu=(SELECT name FROM "
                                      "chuku_xiangmu WHERE id=?) WHERE chuku_id=?"),
                       {key_value(*record->picked_ck_xiangmu), key_value(record->chuku_id)});
        if (const QString refused = days.apply(op); refused != result_ok)
            return refused;
        log = log_spec{log_text(record->chuku_id, record->ruku_id, record->caigou_id, record->name),
                       QStringLiteral("增加")};
        return result_ok;
    };
    return run_change(work, log);
}

QString ClarquentDoc::modify_shipin_chuku(jgshipin_chuku* record, const jgshipin_chuku& opened)
{
    if (const QString refused = saved_form_refusal(*record, opened); !refused.isEmpty())
        return refused;
    std::optional<log_spec> log;
    // The quantity asked for: the work sets the one written, and may run again.
    const double wanted = record->chuku_num;
    const work_fn work = [&](operation& op) -> QString {
        record->chuku_num = wanted;
        if (!all_finite({record->num, record->price, record->kucun_num, record->chuku_price, record->chuku_num}))
            return text_not_a_number;
        if (record->chuku_num <= 0)
            return text_chuku_num_not_positive;
        const ado::variant chuku_id = key_value(record->chuku_id);
        listed_row<jgshipin_chuku> listed = open_listed_row(
            op, u"shipin_chuku", u"chuku_id", record->chuku_id, opened, text_modify_gone);
        if (const QString refused = listed.refusal(*record); !refused.isEmpty())
            return refused;
        ado::recordset& row = listed.row;
        const jgshipin_chuku& stored = listed.stored;
        // A stock-out stays on its lot and purchase: the stored ids decide which lot moves.
        const std::int64_t ruku_id = stored.ruku_id;
        const std::int64_t caigou_id = stored.caigou_id;
        const double old_num = variant_to_double(row.collect_ref(u"chuku_num"));
        const double snapshot = variant_to_double(row.collect_ref(u"kucun_num"));
        const day_spending_shift days(op, QStringLiteral("ruku_id=?"), key_value(ruku_id),
                                      day_spending_shift::kind::change);
        double new_num = record->chuku_num;
        double delta = old_num - new_num;

        if (delta != 0) {
            row.close();
            // Its quantity moves its lot's stock: with the lot gone, only a change that keeps
            // the quantity is saved.
            ado::recordset lot = op.open(select_lot, {key_value(ruku_id)});
            if (lot.eof())
                return text_modify_gone;
            // Taking more is held to the same shortage rule as an add, so the lot never goes
            // below zero through a change.
            const double lot_stock = variant_to_double(lot.collect_ref(u"kucun_num"));
            const stock_out_change change = change_stock_out(lot_stock, old_num, new_num);
            if (change.refused) {
                record->kucun_num = lot_stock;
                return text_stock_short;
            }
            new_num = change.chuku_num;
            delta = change.delta;
            lot.set_collect(u"kucun_num", change.lot_stock);
            lot.update();
            lot.close();
            row = op.open(select_row, {chuku_id});
            if (row.eof())
                return text_modify_gone;
        }

        record->chuku_num = new_num;
        record->kucun_num = moved_stock(snapshot, delta);
        record->ruku_id = ruku_id;
        record->caigou_id = caigou_id;
        write_changed(row, *record, stored, stock_out_columns_written);
        row.update();
        if (const QString refused = days.apply(op); refused != result_ok)
            return refused;
        log = log_spec{log_text(record->chuku_id, ruku_id, caigou_id, record->name),
                       QStringLiteral("修改")};
        return result_ok;
    };
    return run_change(work, log);
}

QString ClarquentDoc::delete_shipin_chuku(jgshipin_chuku* record)
{
    std::optional<log_spec> log;
    const work_fn work = [&](operation& op) -> QString {
        const ado::variant chuku_id = key_value(record->chuku_id);
        std::int64_t ruku_id = 0;
        std::int64_t caigou_id = 0;
        double n = 0;
        {
            const listed_row<jgshipin_chuku> row = open_listed_row(
                op, u"shipin_chuku", u"chuku_id", record->chuku_id, *record, text_delete_gone);
            if (const QString refused = row.refusal(*record); !refused.isEmpty())
                return refused;
            n = row.stored.chuku_num;
            // The quantity goes back to the lot it was taken from, as stored.
            ruku_id = row.stored.ruku_id;
            caigou_id = row.stored.caigou_id;
        }
        ado::recordset lot = op.open(select_lot, {key_value(ruku_id)});
        if (!lot.eof()) {
            lot.set_collect(u"kucun_num", moved_stock(variant_to_double(lot.collect_ref(u"kucun_num")), n));
            lot.update();
            lot.close();
            if (op.open(select_row, {chuku_id}).eof())
                return text_reread_gone;
        }
        const day_spending_shift days(op, QStringLiteral("ruku_id=?"), key_value(ruku_id),
                                      day_spending_shift::kind::deletion);
        op.execute(QStringLiteral("DELETE FROM shipin_chuku WHERE chuku_id=? "), {chuku_id});
        if (const QString refused = days.apply(op); refused != result_ok)
            return refused;
        log = log_spec{log_text(record->chuku_id, ruku_id, caigou_id, record->name),
                       QStringLiteral("删除")};
        return result_ok;
    };
    return run_delete(work, log);
}

QString ClarquentDoc::load_project_day_stock_outs(const project_day& day, shipin_chuku_list& out)
{
    return run_load([&](operation& op) {
        ado::recordset rs = open_day_rows(op, day, stock_out_days);
        if (rs.eof())
            return result_ok;
        const stock_out_reader reader(rs);
        for (; to_row_of_day(rs, day); rs.move_next())
            out.insert(reader.read(rs));
        return result_ok;
    });
}
