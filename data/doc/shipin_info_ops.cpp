#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/list_select.h"
#include "data/doc/record_rows.h"
#include "data/doc/text_checks.h"
#include "data/query/where_builders.h"
#include "data/records/jgshipin_info.h"

// Materials. Every purchase, stock-in and stock-out carries a copy of its material's texts and
// supplier, so a change rewrites those copies in the same transaction as the material row.

namespace {

// Every column but the key: an add and a change write the same.
constexpr column_parts material_columns_written = movement_part::material |
                                                  movement_part::material_ids |
                                                  movement_part::guige | movement_part::keeping;

QString material_key(const jgshipin_info& m)
{
    return format_id(m.shipin_id) + m.name;
}

} // namespace

QString ClarquentDoc::load_shipin_info(const jgshipin_info_query& filter,
                                       std::vector<jgshipin_info>& out)
{
    return run_load([&](operation& op) -> QString {
        const sql_where where = build_where_clause_shipin_info(filter, sql_server_dialect);
        ado::recordset rs =
            op.execute(list_select(u"shipin_info", where), where.params);
        if (rs.eof())
            return result_ok;
        const material_reader reader(rs);
        for (; !rs.eof(); rs.move_next())
            out.push_back(reader.read(rs));
        return result_ok;
    });
}

QString ClarquentDoc::add_shipin_info(jgshipin_info* record)
{
    if (const QString refused = saved_form_refusal(*record); !refused.isEmpty())
        return refused;
    // The log text carries the new id, known only once the row is in: named by the work.
    std::optional<log_spec> log;
    return run_change(
        [&](operation& op) -> QString {
            // A material stored with blanks at its ends is listed under this name too.
            if (op.holds_name(u"shipin_info", record->name))
                return QStringLiteral("增加失败:要添加的物资名称已经存在!.");
            ado::recordset row;
            const QString inserted = op.insert_identity(
                QStringLiteral("SET NOCOUNT ON ;INSERT INTO  shipin_info (name)  VALUES(?);  "
                               "SELECT @@IDENTITY AS 'id' "),
                QStringLiteral("INSERT INTO  shipin_info (name)  VALUES(?) "), {ado::variant(record->name)},
                QStringLiteral("SELECT * FROM shipin_info WHERE shipin_id=?"), record->shipin_id,
                row);
            if (inserted != result_ok)
                return inserted;
            write_record(row, *record, material_columns_written);
            row.update();
            log = log_spec{QStringLiteral("增加物资:") + material_key(*record), QStringLiteral("增加")};
            return result_ok;
        },
        log);
}

QString ClarquentDoc::modify_shipin_info(jgshipin_info* record, const jgshipin_info& opened)
{
    if (const QString refused = saved_form_refusal(*record, opened); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            const ado::variant id = key_value(record->shipin_id);
            // Read before the copies are rewritten, and written last.
            listed_row<jgshipin_info> listed = open_listed_row(
                op, u"shipin_info", u"shipin_id", record->shipin_id, opened, text_modify_gone);
            if (const QString refused = listed.refusal(*record); !refused.isEmpty())
                return refused;
            ado::recordset& row = listed.row;
            const jgshipin_info& stored = listed.stored;
            const std::vector<column_value> copies = changed_copies_of(stored, *record, movement_part::material_copy);
            for (const char16_t* table : {u"shipin_caigou", u"shipin_ruku", u"shipin_chuku"})
                rewrite_copies(op, table, u"shipin_id", id, copies);
            write_changed(row, *record, stored, material_columns_written);
            row.update();
            return result_ok;
        },
        log_spec{QStringLiteral("修改物资:") + material_key(*record), QStringLiteral("修改")});
}

QString ClarquentDoc::delete_shipin_info(jgshipin_info* record)
{
    // Movement rows keep the id and their copies: they are records of what happened.
    return run_delete(
        [&](operation& op) -> QString {
            listed_row<jgshipin_info> stored = open_listed_row(
                op, u"shipin_info", u"shipin_id", record->shipin_id, *record, text_delete_gone);
            if (const QString refused = stored.refusal(*record); !refused.isEmpty())
                return refused;
            stored.row.delete_current();
            return result_ok;
        },
        log_spec{QStringLiteral("删除物资:") + material_key(*record), QStringLiteral("删除")});
}
