#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/list_select.h"
#include "data/doc/project_day.h"
#include "data/doc/record_rows.h"
#include "data/doc/text_checks.h"
#include "data/query/where_builders.h"
#include "data/records/jgmeiri_taizhang.h"
#include "data/stock_rules.h"

namespace {

const QString text_new_day_not_found = QStringLiteral("增加失败:无法检索到新增的记录!.");

// The row of a project and calendar day (project_day.h), at its first row; add refuses exactly
// the keys that this finds, and modify changes the first row it finds.
ado::recordset open_day(operation& op, const jgmeiri_taizhang& r)
{
    const project_day d = day_of_record(r);
    ado::recordset rows = open_day_rows(op, d, ledger_days);
    to_row_of_day(rows, d);
    return rows;
}

// The day's own row as the reader reads it, with the project as stored.
jgmeiri_taizhang read_day(const day_reader& reader, const ado::recordset& rs)
{
    jgmeiri_taizhang r = reader.read(rs);
    r.project = stored_text::of_cell(rs.cell_at(column_at(rs, u"xiangmu")));
    return r;
}

// The columns of a day that add and modify both write; the add writes its key too.
constexpr column_parts day_columns_written = day_part::entries | day_part::figures;

// With a count asked for, the day's figures are those of its stock-outs as the change's own
// transaction reads them: a stock-out another program saved since 统计 counted is in them.
void count_in_change(operation& op, jgmeiri_taizhang& r, std::optional<day_count>* counted)
{
    if (!counted)
        return;
    *counted = count_day(op, day_of_record(r));
    take_figures(r, figures_of_day(r, (*counted)->spending_fen()));
}

} // namespace

QString ClarquentDoc::load_meiri_taizhang(const jgmeiri_taizhang_query& filter,
                                          std::vector<jgmeiri_taizhang>& out)
{
    return run_load([&](operation& op) {
        const sql_where where = build_where_clause_meiri_taizhang(filter, sql_server_dialect);
        ado::recordset rs = op.execute(list_select(u"meiri_taizhang", where), where.params);
        if (rs.eof())
            return result_ok;
        const day_reader reader(rs);
        for (; !rs.eof(); rs.move_next())
            out.push_back(read_day(reader, rs));
        return result_ok;
    });
}

QString ClarquentDoc::load_project_day(const project_day& d, std::vector<jgmeiri_taizhang>& out)
{
    return run_load([&](operation& op) {
        ado::recordset rs = open_day_rows(op, d, ledger_days);
        if (rs.eof())
            return result_ok;
        const day_reader reader(rs);
        for (; to_row_of_day(rs, d); rs.move_next())
            out.push_back(read_day(reader, rs));
        return result_ok;
    });
}

QString ClarquentDoc::load_day_count(const project_day& d, day_count& out)
{
    return run_load([&](operation& op) {
        out = count_day(op, d);
        return result_ok;
    });
}

QString ClarquentDoc::add_meiri_taizhang(jgmeiri_taizhang* record,
                                        std::optional<day_count>* counted)
{
    keep_as_read(*record);
    const work_fn work = [&](operation& op) -> QString {
        count_in_change(op, *record, counted);
        if (!all_finite({record->price, record->shiji_zhichu_num, record->shengyu_num}))
            return text_not_a_number;
        // The day's project is a project's name as listed, a copy and not the user's input: not
        // checked where a project is listed under it, so a day is kept for a project that an
        // earlier program stored with half a character in its name. The day is stored under
        // the project's name as stored.
        jgmeiri_taizhang copied;
        if (project_of_record(*record) || op.holds_name(u"xiangmu_info", record->xiangmu))
            copied.xiangmu = record->xiangmu;
        if (const QString refused = text_refusal(*record, copied); !refused.isEmpty())
            return refused;
        if (ado::recordset stored = open_day(op, *record); !stored.eof()) {
            *record = read_day(day_reader(stored), stored);
            return text_day_exists;
        }
        const stored_text project = day_of_record(*record).project;
        const std::vector<ado::variant> key{day_value(record->riqi), project.value()};
        // The identity is asked for but not needed: the new row is found again by its key.
        if (op.sql_server()) {
            op.execute(QStringLiteral("SET NOCOUNT ON ;INSERT INTO  meiri_taizhang (riqi,xiangmu)  "
                                      "VALUES(?,%1);  SELECT @@IDENTITY AS 'id' ")
                           .arg(project.placeholder()),
                       key);
        } else {
            op.execute(QStringLiteral("INSERT INTO   meiri_taizhang (riqi,xiangmu)  VALUES(?,%1) ")
                           .arg(project.placeholder()),
                       key);
            op.execute(QStringLiteral(" SELECT @@IDENTITY AS id "));
        }
        ado::recordset row = open_day(op, *record);
        if (row.eof())
            return text_new_day_not_found;
        // The full date and time: the insert wrote the bare day. The project stays as the
        // insert stored it.
        write_record(row, *record, day_columns_written);
        row.set_collect(u"riqi", ado::variant(record->riqi));
        row.update();
        record->project = project;
        return result_ok;
    };
    return run_change(work, log_spec{QStringLiteral("增加日台账:") + record->xiangmu,
                                     QStringLiteral("增加")});
}

QString ClarquentDoc::modify_meiri_taizhang(jgmeiri_taizhang* record,
                                           const jgmeiri_taizhang& opened,
                                           std::optional<day_count>* counted)
{
    if (const QString refused = saved_form_refusal(*record, opened); !refused.isEmpty())
        return refused;
    const work_fn work = [&](operation& op) -> QString {
        count_in_change(op, *record, counted);
        if (!all_finite({record->price, record->shiji_zhichu_num, record->shengyu_num}))
            return text_not_a_number;
        ado::recordset row = open_day(op, *record);
        if (row.eof())
            return text_modify_gone;
        const jgmeiri_taizhang stored = read_day(day_reader(row), row);
        if (!day_reader::same(stored, opened)) {
            *record = stored;
            return text_changed_meanwhile;
        }
        write_changed(row, *record, stored, day_columns_written);
        row.update();
        return result_ok;
    };
    return run_change(work, log_spec{QStringLiteral("日台账:") + record->xiangmu,
                                     QStringLiteral("修改")});
}
