#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/day_spending.h"
#include "data/doc/record_rows.h"
#include "data/doc/read_rows.h"
#include "data/doc/text_checks.h"
#include "data/lists/shipin_caigou_list.h"
#include "data/query/where_builders.h"
#include "data/records/copy_caigou_to_ruku.h"
#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_ruku.h"
#include "data/stock_rules.h"

namespace {

const QString text_no_batch = QStringLiteral("增加失败:不能获取批次!");
const QString text_stock_below_zero =
    QStringLiteral("访问出错:请重新设置采购数量,当前值会导致出入库的库存数量小于0.");

QString log_text(const jgshipin_caigou& r)
{
    return QStringLiteral("物资采购:") + format_id(r.caigou_id) + r.name;
}

using namespace movement_part;

// The purchase's own columns that a change writes; its lots and stock-outs get those of the
// purchase_copy part that it alters. A change never moves it to another material or supplier.
constexpr column_parts changed_columns = material | purchase | guige;

// What a new purchase copies of its material, by name: the copies a material change rewrites,
// and the storage place, which the purchase keeps on its own after.
constexpr column_parts material_in_purchase = material | material_copy;

// The copies of its material that the purchase dialog lets the user type (its unit, 规格 and
// producer); the others are the material's as stored.
constexpr std::initializer_list<std::u16string_view> typed_material_copies = {u"danwei", u"guige",
                                                                               u"qiye_name"};

void write_quantity_and_price(ado::recordset& rs, const jgshipin_caigou& r)
{
    rs.set_collect(u"num", r.num);
    rs.set_collect(u"price", r.price);
}

} // namespace

QString ClarquentDoc::load_shipin_caigou(const jgshipin_caigou_query& filter, shipin_caigou_list& out)
{
    return run_load([&](operation& op) {
        const sql_where where = build_where_clause_shipin_caigou(filter, sql_server_dialect);
        return read_rows<purchase_reader>(op, QStringLiteral("shipin_caigou"), where,
                                          build_date_range_sql(filter.caigou_riqi, sql_server_dialect),
                                          out, filter.order);
    });
}

QString ClarquentDoc::add_shipin_caigou(jgshipin_caigou* record, int auto_stock_in)
{
    return add_purchase(record, auto_stock_in, nullptr);
}

QString ClarquentDoc::add_shipin_caigou(jgshipin_caigou* record, int auto_stock_in,
                                        const jgshipin_caigou& opened)
{
    return add_purchase(record, auto_stock_in, &opened);
}

QString ClarquentDoc::add_purchase(jgshipin_caigou* record, int auto_stock_in,
                                   const jgshipin_caigou* opened)
{
    if (const QString refused = saved_form_refusal(*record); !refused.isEmpty())
        return refused;
    std::optional<jgshipin_caigou> picture;
    if (opened) {
        picture = *opened;
        keep_as_read(*picture);
    }
    std::optional<log_spec> log;
    const work_fn work = [&](operation& op) -> QString {
        if (!all_finite({record->num, record->price}))
            return text_not_a_number;
        // The material's copies as it stores them now; a purchase of a material no longer
        // stored keeps what it was given.
        std::vector<const char16_t*> left_null;
        {
            const ado::recordset material = op.open(
                QStringLiteral("SELECT * FROM shipin_info WHERE shipin_id=?"), {key_value(record->shipin_id)});
            if (!material.eof()) {
                const jgshipin_info source = material_reader(material).read(material);
                if (!take_source_copies(*record, picture ? &*picture : nullptr, source, material_copy,
                                        typed_material_copies))
                    return text_source_changed;
                if (const QString refused = text_refusal(*record); !refused.isEmpty())
                    return refused;
                // Its texts as read, not byte for byte: the batch number counts the purchases of
                // a name as read. Every copy, the storage place too, keeps a NULL.
                left_null = copies_stored_otherwise(*record, material_in_purchase, source, material,
                                                    stored_form::null);
            }
        }
        // The batch number counts every purchase of this name on this calendar day.
        {
            const sql_where day =
                build_days_sql(QStringLiteral("caigou_riqi"), record->caigou_riqi, record->caigou_riqi);
            std::vector<ado::variant> params{record->name};
            params.insert(params.end(), day.params.begin(), day.params.end());
            ado::recordset batch = op.open(
                QStringLiteral(" SELECT max(pici) as num FROM shipin_caigou WHERE  name=? AND ") +
                    day.text,
                params);
            if (batch.eof())
                return text_no_batch;
            record->pici = variant_to_int(batch.collect_ref(u"num")) + 1;
        }

        ado::recordset row;
        const QString inserted = op.insert_identity(
            QStringLiteral("SET NOCOUNT ON ;INSERT INTO  shipin_caigou (name)  VALUES(?);  "
                           "SELECT @@IDENTITY AS 'id' "),
            QStringLiteral("INSERT INTO   shipin_caigou (name)  VALUES(?) "), {record->name},
            QStringLiteral("SELECT * FROM shipin_caigou  WHERE caigou_id=?"), record->caigou_id, row);
        if (inserted != result_ok)
            return inserted;
        record->caigou_id = variant_to_key(row.collect_ref(u"caigou_id"));

        record->zhuangtai = 0;
        write_record(row, *record, changed_columns | material_ids | status);
        row.update();
        // Before its automatic stock-in copies it.
        copy_as_stored(op, u"shipin_caigou", u"caigou_id", record->caigou_id, u"shipin_info",
                       u"shipin_id", record->shipin_id, left_null);

        if (auto_stock_in) {
            jgshipin_ruku ruku;
            copy_caigou_to_ruku(ruku, *record);
            ruku.ruku_riqi = record->caigou_riqi;
            ruku.ruku_user = record->caigou_user;
            ruku.kucun_num = record->num;
            ruku.chuku_price = record->price;
            // Joins this transaction: a refusal there undoes the purchase too.
            const QString stocked = add_shipin_ruku(this, &ruku, 0);
            if (stocked != result_ok)
                return stocked;
            record->zhuangtai = 1;
        }
        if (row.eof())
            return text_no_identity;
        log = log_spec{log_text(*record), QStringLiteral("增加")};
        return result_ok;
    };
    return run_change(work, log);
}

QString ClarquentDoc::modify_shipin_caigou(jgshipin_caigou* record, const jgshipin_caigou& opened)
{
    if (const QString refused = saved_form_refusal(*record, opened); !refused.isEmpty())
        return refused;
    std::optional<log_spec> log;
    const work_fn work = [&](operation& op) -> QString {
        if (!all_finite({record->num, record->price}))
            return text_not_a_number;
        const ado::variant id = key_value(record->caigou_id);
        // Read before anything is rewritten, and written last; a purchase that is gone is
        // refused there, after the lots' stock test, as before.
        listed_row<jgshipin_caigou> listed = open_listed_row(
            op, u"shipin_caigou", u"caigou_id", record->caigou_id, opened, text_modify_gone);
        if (listed.result == text_changed_meanwhile) {
            *record = listed.stored;
            return text_changed_meanwhile;
        }
        ado::recordset& row = listed.row;
        const jgshipin_caigou& stored = listed.stored;
        std::vector<column_value> copies;
        if (!row.eof())
            copies = changed_copies_of(stored, *record, purchase_copy);
        // Its quantity and price revalue its stock-outs, and their days with them.
        const day_spending_shift days(op, QStringLiteral("caigou_id=?"), id,
                                      day_spending_shift::kind::change);

        // Every lot is rewritten and tested before any stock-out or the purchase is touched.
        ado::recordset lots =
            op.open(QStringLiteral("SELECT * FROM shipin_ruku  WHERE caigou_id=?"), {id});
        for (; !lots.eof(); lots.move_next()) {
            // The stock shifts by the change of the stored quantity: read before it is rewritten.
            const double n = variant_to_double(lots.collect_ref(u"num"));
            const double k = variant_to_double(lots.collect_ref(u"kucun_num"));
            const double stock = shifted_stock(record->num, n, k);
            if (!purchase_change_allowed(stock))
                return text_stock_below_zero;
            write_columns(lots, copies);
            write_quantity_and_price(lots, *record);
            lots.set_collect(u"kucun_num", stock);
            lots.set_collect(u"chuku_price", record->price);
            lots.update();
        }
        lots.close();

        ado::recordset outs =
            op.open(QStringLiteral("SELECT * FROM shipin_chuku  WHERE caigou_id=?"), {id});
        for (; !outs.eof(); outs.move_next()) {
            const double n = variant_to_double(outs.collect_ref(u"num"));
            const double k = variant_to_double(outs.collect_ref(u"kucun_num"));
            write_columns(outs, copies);
            write_quantity_and_price(outs, *record);
            outs.set_collect(u"kucun_num", shifted_stock(record->num, n, k));
            outs.update();
        }
        outs.close();
        if (const QString refused = days.apply(op); refused != result_ok)
            return refused;

        if (row.eof())
            return text_modify_gone;
        write_changed(row, *record, stored, changed_columns);
        // The status belongs to the stock-in operations: the record's copy may be older than a
        // stock-in or its deletion made meanwhile, so the stored one stays and is handed back.
        record->zhuangtai = variant_to_int(row.collect_ref(u"zhuangtai"));
        row.update();
        log = log_spec{log_text(*record), QStringLiteral("修改")};
        return result_ok;
    };
    return run_change(work, log);
}

QString ClarquentDoc::delete_shipin_caigou(jgshipin_caigou* record)
{
    const work_fn work = [&](operation& op) -> QString {
        const ado::variant id = key_value(record->caigou_id);
        const listed_row<jgshipin_caigou> listed = open_listed_row(
            op, u"shipin_caigou", u"caigou_id", record->caigou_id, *record, text_delete_gone);
        if (const QString refused = listed.refusal(*record); !refused.isEmpty())
            return refused;
        const day_spending_shift days(op, QStringLiteral("caigou_id=?"), id,
                                      day_spending_shift::kind::deletion);
        op.execute(QStringLiteral("DELETE FROM shipin_ruku WHERE caigou_id=? "), {id});
        op.execute(QStringLiteral("DELETE FROM shipin_chuku WHERE caigou_id=? "), {id});
        op.execute(QStringLiteral("DELETE FROM shipin_caigou WHERE caigou_id=? "), {id});
        return days.apply(op);
    };
    return run_delete(work, log_spec{log_text(*record), QStringLiteral("删除")});
}
