#include "data/clarquent_doc.h"

#include "data/convert.h"
#include "data/doc/movement_columns.h"
#include "data/doc/text_checks.h"
#include "data/query/where_builders.h"
#include "data/records/jgmeiri_taizhang.h"
#include "data/stock_rules.h"

namespace {

const QString text_day_exists = QStringLiteral("增加失败:要添加的每日台账经存在!.");
const QString text_new_day_not_found = QStringLiteral("增加失败:无法检索到新增的记录!.");
const QString text_modify_gone = QStringLiteral("要修改的记录不存在,可能已经被删除了");

// The row of a project and calendar day; add refuses exactly the keys that this finds, and
// modify changes the first row it finds.
ado::recordset open_day(operation& op, const jgmeiri_taizhang& r)
{
    const sql_where day = build_days_sql(QStringLiteral("riqi"), r.riqi, r.riqi);
    std::vector<ado::variant> params{r.xiangmu};
    params.insert(params.end(), day.params.begin(), day.params.end());
    return op.open(QStringLiteral(" SELECT * FROM meiri_taizhang WHERE xiangmu=? AND ") + day.text,
                   params);
}

// The columns of a day that add and modify both write.
void write_day(ado::recordset& rs, const jgmeiri_taizhang& r)
{
    rs.set_collect(u"yinggai_renshu", int_value(r.yinggai_renshu));
    rs.set_collect(u"shiji_renshu", int_value(r.shiji_renshu));
    rs.set_collect(u"shiji_zhichu_num", r.shiji_zhichu_num);
    rs.set_collect(u"shengyu_num", r.shengyu_num);
    rs.set_collect(u"guanli_user", r.guanli_user);
    rs.set_collect(u"price", r.price);
    rs.set_collect(u"shipu", r.shipu);
    rs.set_collect(u"chuhuo_user", r.chuhuo_user);
    rs.set_collect(u"fenguan_lingdao", r.fenguan_lingdao);
    rs.set_collect(u"beizhu", r.beizhu);
}

// A day's row as the loads read it; a change checks the stored row through it too.
class day_reader {
public:
    explicit day_reader(const ado::recordset& rs)
        : riqi(column_at(rs, u"riqi")), xiangmu(column_at(rs, u"xiangmu")),
          shiji_renshu(column_at(rs, u"shiji_renshu")),
          yinggai_renshu(column_at(rs, u"yinggai_renshu")),
          shiji_zhichu_num(column_at(rs, u"shiji_zhichu_num")),
          shengyu_num(column_at(rs, u"shengyu_num")), price(column_at(rs, u"price")),
          guanli_user(column_at(rs, u"guanli_user")), shipu(column_at(rs, u"shipu")),
          chuhuo_user(column_at(rs, u"chuhuo_user")),
          fenguan_lingdao(column_at(rs, u"fenguan_lingdao")), beizhu(column_at(rs, u"beizhu"))
    {
    }
    jgmeiri_taizhang read(const ado::recordset& rs) const
    {
        jgmeiri_taizhang r;
        r.riqi = variant_to_date(rs.collect_at(riqi));
        r.xiangmu = variant_to_string(rs.collect_at(xiangmu));
        r.shiji_renshu = variant_to_int(rs.collect_at(shiji_renshu));
        r.yinggai_renshu = variant_to_int(rs.collect_at(yinggai_renshu));
        r.shiji_zhichu_num = variant_to_double(rs.collect_at(shiji_zhichu_num));
        r.shengyu_num = variant_to_double(rs.collect_at(shengyu_num));
        r.price = variant_to_double(rs.collect_at(price));
        r.guanli_user = variant_to_string(rs.collect_at(guanli_user));
        r.shipu = variant_to_string(rs.collect_at(shipu));
        r.chuhuo_user = variant_to_string(rs.collect_at(chuhuo_user));
        r.fenguan_lingdao = variant_to_string(rs.collect_at(fenguan_lingdao));
        r.beizhu = variant_to_string(rs.collect_at(beizhu));
        return r;
    }
    // What the user enters for the day. Not the key (project and calendar day find the row), nor
    // the spending and remainder: every save computes them anew from the day's stock-outs, and a
    // deleted stock-out mends them in place.
    static bool same_entries(const jgmeiri_taizhang& a, const jgmeiri_taizhang& b)
    {
        return a.yinggai_renshu == b.yinggai_renshu && a.shiji_renshu == b.shiji_renshu &&
               a.price == b.price && a.guanli_user == b.guanli_user && a.shipu == b.shipu &&
               a.chuhuo_user == b.chuhuo_user && a.fenguan_lingdao == b.fenguan_lingdao &&
               a.beizhu == b.beizhu;
    }

private:
    int riqi, xiangmu, shiji_renshu, yinggai_renshu, shiji_zhichu_num, shengyu_num, price,
        guanli_user, shipu, chuhuo_user, fenguan_lingdao, beizhu;
};

} // namespace

QString ClarquentDoc::load_meiri_taizhang(const jgmeiri_taizhang_query& filter,
                                          std::vector<jgmeiri_taizhang>& out)
{
    return run_load([&](operation& op) {
        const sql_where where = build_where_clause_meiri_taizhang(filter, sql_server_dialect);
        ado::recordset rs = op.execute(QStringLiteral("SELECT * FROM meiri_taizhang ") +
                                           where.clause(),
                                       where.params);
        if (rs.eof())
            return result_ok;
        const day_reader reader(rs);
        for (; !rs.eof(); rs.move_next())
            out.push_back(reader.read(rs));
        return result_ok;
    });
}

QString ClarquentDoc::add_meiri_taizhang(jgmeiri_taizhang* record)
{
    if (const QString refused = over_long_text(*record); !refused.isEmpty())
        return refused;
    const work_fn work = [&](operation& op) -> QString {
        if (!all_finite({record->price, record->shiji_zhichu_num, record->shengyu_num}))
            return text_not_a_number;
        if (!open_day(op, *record).eof())
            return text_day_exists;
        const std::vector<ado::variant> key{day_value(record->riqi), record->xiangmu};
        // The identity is asked for but not needed: the new row is found again by its key.
        if (op.sql_server()) {
            op.execute(QStringLiteral("SET NOCOUNT ON ;INSERT INTO  meiri_taizhang (riqi,xiangmu)  "
                                      "VALUES(?,?);  SELECT @@IDENTITY AS 'id' "),
                       key);
        } else {
            op.execute(QStringLiteral("INSERT INTO   meiri_taizhang (riqi,xiangmu)  VALUES(?,?) "),
                       key);
            op.execute(QStringLiteral(" SELECT @@IDENTITY AS id "));
        }
        ado::recordset row = open_day(op, *record);
        if (row.eof())
            return text_new_day_not_found;
        // The full date and time: the insert wrote the bare day.
        row.set_collect(u"riqi", record->riqi);
        row.set_collect(u"xiangmu", record->xiangmu);
        write_day(row, *record);
        row.update();
        return result_ok;
    };
    return run_change(work, log_spec{QStringLiteral("增加日台账:") + record->xiangmu,
                                     QStringLiteral("增加")});
}

QString ClarquentDoc::modify_meiri_taizhang(jgmeiri_taizhang* record,
                                           const jgmeiri_taizhang& opened)
{
    if (const QString refused = over_long_text(*record); !refused.isEmpty())
        return refused;
    const work_fn work = [&](operation& op) -> QString {
        if (!all_finite({record->price, record->shiji_zhichu_num, record->shengyu_num}))
            return text_not_a_number;
        ado::recordset row = open_day(op, *record);
        if (row.eof())
            return text_modify_gone;
        if (const jgmeiri_taizhang stored = day_reader(row).read(row);
            !day_reader::same_entries(stored, opened)) {
            *record = stored;
            return text_changed_meanwhile;
        }
        write_day(row, *record);
        row.update();
        return result_ok;
    };
    return run_change(work, log_spec{QStringLiteral("日台账:") + record->xiangmu,
                                     QStringLiteral("修改")});
}
