#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/list_select.h"
#include "data/doc/record_rows.h"
#include "data/doc/text_checks.h"
#include "data/query/where_builders.h"

// Suppliers. Materials and movement rows carry the supplier's id and a copy of its texts, so a
// change rewrites those copies in the same transaction as the supplier row.

const QString text_supplier_name_taken = QStringLiteral("修改失败：要修改的名称已经存在！");

QString ClarquentDoc::load_gonghuoshang_info(const jggonghuoshang_info_query& filter,
                                             std::vector<jggonghuoshang_info>& out)
{
    return run_load(
        [&](operation& op) -> QString {
            const sql_where where =
                build_where_clause_gonghuoshang_info(filter, sql_server_dialect);
            ado::recordset rs =
                op.execute(list_select(u"gonghuoshang_info", where), where.params);
            if (rs.eof())
                return result_ok;
            const supplier_reader reader(rs);
            for (; !rs.eof(); rs.move_next())
                out.push_back(reader.read(rs));
            return result_ok;
        },
        false);
}

QString ClarquentDoc::add_gonghuoshang_info(jggonghuoshang_info* record)
{
    if (const QString refused = saved_form_refusal(*record); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            // A supplier stored with blanks at its ends is listed under this name too.
            if (op.holds_name(u"gonghuoshang_info", record->name))
                return QStringLiteral("增加失败:要添加的名称已经存在!.");
            ado::recordset row;
            const QString inserted = op.insert_identity(
                QStringLiteral("SET NOCOUNT ON ;INSERT INTO  gonghuoshang_info(name)  VALUES(?);  "
                               "SELECT @@IDENTITY AS 'id' "),
                QStringLiteral("INSERT INTO  gonghuoshang_info(name)  VALUES(?) "),
                {ado::variant(record->name)}, QStringLiteral("SELECT * FROM gonghuoshang_info WHERE id=?"),
                record->id, row);
            if (inserted != result_ok)
                return inserted;
            write_record(row, *record, reference_part::details);
            row.update();
            return result_ok;
        },
        log_spec{QStringLiteral("供货商基本信息:") + record->name, QStringLiteral("增加")});
}

QString ClarquentDoc::modify_gonghuoshang_info(jggonghuoshang_info* record,
                                               const jggonghuoshang_info& opened)
{
    if (const QString refused = saved_form_refusal(*record, opened); !refused.isEmpty())
        return refused;
    return run_change(
        [&](operation& op) -> QString {
            const ado::variant id = key_value(record->id);
            // Read before the copies are rewritten, and written last.
            listed_row<jggonghuoshang_info> listed = open_listed_row(
                op, u"gonghuoshang_info", u"id", record->id, opened, text_modify_gone);
            if (const QString refused = listed.refusal(*record); !refused.isEmpty())
                return refused;
            ado::recordset& row = listed.row;
            const jggonghuoshang_info& stored = listed.stored;
            // Two suppliers of one listed name could no longer be told apart by the screens and
            // the copies in materials and movements. A name kept as it reads is no new name:
            // twins an earlier program stored each keep theirs.
            if (record->name != stored.name &&
                op.holds_name(u"gonghuoshang_info", record->name, u"id", record->id))
                return text_supplier_name_taken;
            const std::vector<column_value> copies = changed_copies_under_their_names(stored, *record);
            for (const char16_t* table :
                 {u"shipin_info", u"shipin_caigou", u"shipin_ruku", u"shipin_chuku"})
                rewrite_copies(op, table, u"ghs_id", id, copies);
            write_changed(row, *record, stored, reference_part::name | reference_part::details);
            row.update();
            return result_ok;
        },
        log_spec{QStringLiteral("供货商基本信息:") + record->name, QStringLiteral("修改")});
}

QString ClarquentDoc::delete_gonghuoshang_info(jggonghuoshang_info* record)
{
    // Materials and movement rows keep the id and the last texts.
    return run_delete(
        [&](operation& op) -> QString {
            listed_row<jggonghuoshang_info> stored = open_listed_row(
                op, u"gonghuoshang_info", u"id", record->id, *record, text_delete_gone);
            if (const QString refused = stored.refusal(*record); !refused.isEmpty())
                return refused;
            stored.row.delete_current();
            return result_ok;
        },
        log_spec{QStringLiteral("供货商基本信息:") + record->name, QStringLiteral("删除")});
}
