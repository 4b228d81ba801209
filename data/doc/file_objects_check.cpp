#include "data/doc/file_objects_check.h"

#include "data/doc/file_table_change.h"
#include "data/doc/table_declaration.h"
#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <QRegularExpression>

namespace {

// What compiling a statement says; nothing when it compiles. Never run: EXPLAIN only lists
// the program the statement compiles to.
std::optional<QString> compiled(ado::connection& conn, const QString& statement)
{
    try {
        conn.execute_as_written(QStringLiteral("EXPLAIN ") + statement);
        return std::nullopt;
    } catch (const ado::database_error& e) {
        return reason_without_statement(e);
    }
}

QStringList names_of(ado::connection& conn, const QString& sql, const QString& param = {})
{
    QStringList out;
    std::vector<ado::variant> params;
    if (!param.isNull())
        params.push_back(ado::variant(param));
    for (ado::recordset rs = conn.execute(sql, params); !rs.eof(); rs.move_next())
        out << rs.collect_at(0).text_payload();
    return out;
}

QStringList columns_of(ado::connection& conn, const QString& table)
{
    try {
        return names_of(conn, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), table);
    } catch (const ado::database_error&) {
        return {};
    }
}

QStringList key_columns_of(ado::connection& conn, const QString& table)
{
    try {
        return names_of(conn, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk>0 ORDER BY pk"),
                        table);
    } catch (const ado::database_error&) {
        return {};
    }
}

file_objects::trigger_state compile_trigger(ado::connection& conn, const QString& table)
{
    file_objects::trigger_state out;
    out.table = table;
    const QString t = quoted_identifier(table);
    out.insert = compiled(conn, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t));
    QStringList sets;
    for (const QString& c : columns_of(conn, table))
        sets << quoted_identifier(c) + u'=' + quoted_identifier(c);
    out.update = sets.isEmpty() ? std::optional<QString>(QStringLiteral("no columns"))
                                : compiled(conn, QStringLiteral("UPDATE %1 SET %2").arg(t, sets.join(u',')));
    out.remove = compiled(conn, QStringLiteral("DELETE FROM %1").arg(t));
    return out;
}

void read_triggers(ado::connection& conn, file_objects& out)
{
    std::map<QString, QStringList> by_table;
    for (ado::recordset rs = conn.execute(QStringLiteral(
             "SELECT name, tbl_name FROM sqlite_master WHERE type='trigger' ORDER BY name"));
         !rs.eof(); rs.move_next())
        by_table[rs.collect_at(1).text_payload()] << rs.collect_at(0).text_payload();
    for (const auto& [table, triggers] : by_table) {
        for (const QString& trigger : triggers) {
            if (triggers.size() == 1) {
                out.triggers[trigger] = compile_trigger(conn, table);
                continue;
            }
            // Its table's statements compile every trigger of theirs at once: the others go for
            // a moment, so what is said is this one's.
            const auto back = [&] {
                conn.execute_as_written(QStringLiteral("ROLLBACK TO objects_check"));
                conn.execute_as_written(QStringLiteral("RELEASE objects_check"));
            };
            conn.execute_as_written(QStringLiteral("SAVEPOINT objects_check"));
            try {
                for (const QString& other : triggers)
                    if (other != trigger)
                        conn.execute_as_written(QStringLiteral("DROP TRIGGER ") + quoted_identifier(other));
                out.triggers[trigger] = compile_trigger(conn, table);
            } catch (const ado::database_error&) {
                back();
                throw;
            }
            back();
        }
    }
}

// The references `child` declares, added to `out`; false when it declares none. A virtual
// table whose module this program lacks cannot be asked, and holds none.
bool read_references_of(ado::connection& conn, const QString& child, file_objects& out)
{
    std::map<std::pair<QString, int>, file_objects::reference> found;
    try {
        for (ado::recordset rs = conn.execute(
                 QStringLiteral("SELECT id, \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?) ORDER BY id, seq"),
                 {ado::variant(child)});
             !rs.eof(); rs.move_next()) {
            file_objects::reference& r = found[{child, int(rs.collect_at(0).int_payload())}];
            r.child = child;
            r.parent = rs.collect_at(1).text_payload();
            r.from << rs.collect_at(2).text_payload();
            if (!rs.collect_at(3).is_null())
                r.to << rs.collect_at(3).text_payload();
        }
    } catch (const ado::database_error&) {
        return false;
    }
    const bool any = !found.empty();
    out.references.merge(found);
    return any;
}

void read_references(ado::connection& conn, file_objects& out)
{
    const QStringList tables = names_of(conn, QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    for (const QString& child : tables) {
        if (!read_references_of(conn, child, out))
            continue;
        file_objects::references_check& check = out.checks[child];
        try {
            for (ado::recordset rs = conn.execute(
                     QStringLiteral("SELECT fkid, count(*) FROM pragma_foreign_key_check(?) GROUP BY fkid"),
                     {ado::variant(child)});
                 !rs.eof(); rs.move_next())
                check.breaking[int(rs.collect_at(0).int_payload())] = rs.collect_at(1).int_payload();
        } catch (const ado::database_error& e) {
            check.error = reason_without_statement(e);
        }
    }
    for (auto& [key, r] : out.references)
        r.aims = r.to.isEmpty() ? key_columns_of(conn, r.parent) : r.to;
}

// --- The words -----------------------------------------------------------------------------

const QRegularExpression too_few_values(QStringLiteral(R"(^table (\S+) has (\d+) columns but (\d+) values were supplied$)"));
const QRegularExpression view_columns(QStringLiteral(R"(^expected (\d+) columns for '(.*)' but got (\d+)$)"));
const QRegularExpression gone_column(QStringLiteral(R"(^no such column: (.+)$)"));

// Why an object no longer works and what its owner can change, from SQLite's reason.
QString why_and_what(ado::connection& conn, const QString& reason, const QString& changed)
{
    if (const QRegularExpressionMatch m = too_few_values.match(reason); m.hasMatch()) {
        const QString target = m.captured(1);
        if (target.compare(changed, Qt::CaseInsensitive) == 0) {
            QStringList columns = columns_of(conn, target);
            columns.removeIf([](const QString& c) { return c.compare(u"id", Qt::CaseInsensitive) == 0; });
            return QStringLiteral("它向表%1插入时没有写出列名,只给了%2个值,而升级后表%1多了编号(id),有%3列。"
                                  "请它的主人在INSERT里写出列名,例如INSERT INTO %1(%4) VALUES(...)。")
                .arg(target, m.captured(3), m.captured(2), columns.join(QStringLiteral(", ")));
        }
        return QStringLiteral("它向表%1插入的值有%2个,而表%1有%3列:它读的表升级后多了编号(id)。"
                              "请它的主人把它读的SELECT *改为列出要读的列,或在INSERT里写出列名。")
            .arg(target, m.captured(3), m.captured(2));
    }
    if (const QRegularExpressionMatch m = view_columns.match(reason); m.hasMatch())
        return QStringLiteral("它给SELECT *读出的列起了%1个名字,而升级后SELECT *读出%2列(多了编号id)。"
                              "请它的主人把SELECT *改为列出要读的列。")
            .arg(m.captured(1), m.captured(3));
    if (const QRegularExpressionMatch m = gone_column.match(reason); m.hasMatch())
        return QStringLiteral("它读的列%1升级后没有了(已改名)。请它的主人改用升级后的列名。").arg(m.captured(1));
    return QStringLiteral("SQLite说:%1。请它的主人按升级后的表改写它。").arg(reason);
}

} // namespace

file_objects read_file_objects(ado::connection& conn)
{
    file_objects out;
    for (const QString& view : names_of(conn, QStringLiteral("SELECT name FROM sqlite_master WHERE type='view' ORDER BY name")))
        out.views[view] = compiled(conn, QStringLiteral("SELECT * FROM ") + quoted_identifier(view));
    read_triggers(conn, out);
    read_references(conn, out);
    return out;
}

QStringList objects_broken(ado::connection& conn, const file_objects& before, const file_objects& after,
                           const QString& changed)
{
    QStringList told;
    for (const auto& [view, was] : before.views) {
        const auto now = after.views.find(view);
        if (!was && now != after.views.end() && now->second)
            told << QStringLiteral("视图%1升级后不能再用:").arg(view) + why_and_what(conn, *now->second, changed);
    }
    for (const auto& [trigger, was] : before.triggers) {
        const auto now = after.triggers.find(trigger);
        if (now == after.triggers.end())
            continue;
        for (const auto& [then, since] : {std::pair{was.insert, now->second.insert},
                                          std::pair{was.update, now->second.update},
                                          std::pair{was.remove, now->second.remove}}) {
            if (!then && since) {
                told << QStringLiteral("触发器%1(表%2的)升级后不能再用:").arg(trigger, was.table) +
                            why_and_what(conn, *since, changed);
                break;
            }
        }
    }
    QStringList checked;
    for (const auto& [key, was] : before.references) {
        const auto now = after.references.find(key);
        if (now == after.references.end())
            continue;
        const QString names = QStringLiteral("表%1的引用(%2 → %3)").arg(was.child, was.from.join(u','), was.parent);
        if (!was.aims.isEmpty() && now->second.aims != was.aims) {
            told << names + QStringLiteral("没有写出它指向的列,一直指向表%1的主键(%2);升级后表%1的主键是编号(id),"
                                           "它就会指向id。请它的主人把它写成REFERENCES %1(%2)。")
                                .arg(was.parent, was.aims.join(QStringLiteral(", ")));
            continue;
        }
        const auto then_found = before.checks.find(was.child);
        const auto since_found = after.checks.find(was.child);
        if (then_found == before.checks.end() || since_found == after.checks.end())
            continue;
        const file_objects::references_check& then = then_found->second;
        const file_objects::references_check& since = since_found->second;
        if (since.error) {
            // A check that stopped before stops the same way, or says nothing new of this table.
            if (then.error == since.error || checked.contains(was.child))
                continue;
            checked << was.child;
            told << QStringLiteral("表%1的引用升级后查不了了(SQLite说:%2)。请它的主人让它引用的列各有唯一索引。")
                        .arg(was.child, *since.error);
            continue;
        }
        if (then.error)
            continue; // the change mended it
        const auto count = [&](const file_objects::references_check& c) {
            const auto it = c.breaking.find(key.second);
            return it == c.breaking.end() ? std::int64_t(0) : it->second;
        };
        if (count(since) > count(then))
            told << names + QStringLiteral("升级后有%1行找不到它指向的行,升级前是%2行。请它的主人查看这些行。")
                                .arg(count(since))
                                .arg(count(then));
    }
    return told;
}
