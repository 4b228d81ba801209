#include "data/doc/row_keys_upgrade.h"

#include "data/doc/field_names.h"
#include "data/doc/file_table_change.h"
#include "data/doc/sql_server_rebuild.h"
#include "data/doc/table_declaration.h"
#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The tables an earlier program created without an id. Names come from here, never from outside.
const char* const keyless_tables[] = {"xiangmu_info", "shipin_type", "jiliangdanwei", "user_type",
                                      "user_info"};
// The program's other tables: on the file it lists and changes their rows by rowid too.
const char* const keyed_tables[] = {"guige_info",    "chuku_xiangmu", "gonghuoshang_info",
                                    "shipin_info",   "shipin_caigou", "shipin_ruku",
                                    "shipin_chuku",  "meiri_taizhang", "caozuo_jilu"};

bool postgresql(ado::connection& conn)
{
    return conn.provider_name() == u"PostgreSQL";
}

bool table_exists(ado::connection& conn, const QString& table)
{
    return schema_has(conn, table);
}

bool has_id(ado::connection& conn, const QString& table)
{
    return schema_has(conn, table, QStringLiteral("id"));
}

// --- The file database -------------------------------------------------------------------

struct file_columns {
    bool exists = false;
    bool has_id = false;
    bool id_is_key = false;   // id is the table's INTEGER PRIMARY KEY, so its rowid
    QString rowid_alias;      // another column that is the INTEGER PRIMARY KEY
    QStringList others;       // every column but id, quoted
};

file_columns key_upgrade_columns(ado::connection& conn, const QString& table)
{
    const file_table_columns read = read_file_table_columns(conn, table);
    file_columns out;
    out.exists = !read.names.isEmpty();
    for (const QString& name : read.names) {
        if (name.compare(u"id", Qt::CaseInsensitive) == 0)
            out.has_id = true;
        else
            out.others << quoted_identifier(name);
    }
    out.id_is_key = read.integer_key.compare(u"id", Qt::CaseInsensitive) == 0;
    // Declared so it holds the rowid, but for a column constraint written PRIMARY KEY DESC: its
    // values then are its own, and it stays an ordinary UNIQUE column (as in a table without
    // rowids, which the rebuild refuses by name).
    if (!out.id_is_key && !read.integer_key.isEmpty()) {
        try {
            if (conn.execute(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT rowid LIMIT 1")
                                 .arg(quoted_identifier(table), quoted_identifier(read.integer_key)))
                    .eof())
                out.rowid_alias = read.integer_key;
        } catch (const ado::database_error&) {
        }
    }
    return out;
}

bool kept_without_rowid(ado::connection& conn, const QString& table)
{
    return without_rowid(read_table_declaration(stored_declaration(conn, table)));
}

ado::database_error key_refusal(const QString& why)
{
    return ado::database_error(QStringLiteral("SQLite"), why, std::int32_t(0x80004005u));
}

ado::database_error without_rowid_refusal(const QString& table)
{
    return key_refusal(QStringLiteral("另一个工具把表%1建成了没有行号的表(WITHOUT ROWID),这样的表加不上自增的编号。"
                                      "请它的主人把它改回有行号的表(去掉WITHOUT ROWID)。").arg(table));
}

// A name no object of the book has, from `base`.
QString free_object_name(ado::connection& conn, QString base)
{
    while (!conn.execute(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name=? COLLATE NOCASE"), {ado::variant(base)})
                .eof())
        base += u'_';
    return base;
}

// Another tool's INTEGER PRIMARY KEY column, once a plain column beside the key: the book no
// longer gives it, so these triggers of the program's do, as it did. A row stored without a value
// gets its id, or a value above every stored one where the tool's own values reach that far (a
// value it gave is kept, and the column stays unique); a value that is no whole number is
// refused, as the book refused it. Nothing newer than triggers, so any SQLite still reads the book.
QStringList filling_triggers(ado::connection& conn, const QString& table, const QString& column)
{
    const QString t = quoted_identifier(table);
    const QString c = quoted_identifier(column);
    const QString filled = free_object_name(conn, QStringLiteral("%1__%2__filled").arg(table, column));
    const QString whole = free_object_name(conn, QStringLiteral("%1__%2__whole").arg(table, column));
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN typeof(new.%3) <> 'integer' BEGIN "
                           "SELECT RAISE(ABORT, 'datatype mismatch') WHERE new.%3 IS NOT NULL; "
                           "UPDATE %2 SET %3 = max(new.id, coalesce((SELECT max(%3) FROM %2) + 1, new.id)) "
                           "WHERE id = new.id AND %3 IS NULL; "
                           "END")
                .arg(quoted_identifier(filled), t, c),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %3 ON %2 WHEN typeof(new.%3) <> 'integer' BEGIN "
                           "SELECT RAISE(ABORT, 'datatype mismatch'); END")
                .arg(quoted_identifier(whole), t, c)};
}

// The table's own triggers that would no longer do as they did once its INTEGER PRIMARY KEY
// column `column` is a plain column filled after a row is stored: one that reads it of a row
// being added (it would read NULL), one that fires on a change of it (the fill is one); why,
// in words, one line each.
QStringList triggers_the_fill_would_change(ado::connection& conn, const QString& table, const QString& column)
{
    QStringList told;
    for (ado::recordset rs = conn.execute(
             QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='trigger' AND tbl_name=? COLLATE NOCASE "
                            "ORDER BY name"),
             {ado::variant(table)});
         !rs.eof(); rs.move_next()) {
        const QString name = rs.collect_ref(u"name").text_payload();
        const QString sql = rs.collect_ref(u"sql").text_payload();
        const trigger_event event = trigger_event_of(sql);
        const QStringList update_of = trigger_update_columns(sql);
        if (event == trigger_event::insert && trigger_reads_new(sql, column))
            told << QStringLiteral("触发器%1(表%2的)升级后不能再用:它读新行的%3(new.%3)。原来%3是表%2的整数主键,"
                                   "插入时就有值;升级后编号(id)是主键,没有给出%3的新行(软件新增的行也是)"
                                   "由软件在插入之后补上%3,它读到的是空值。请它的主人改写这个触发器,不再读new.%3。")
                        .arg(name, table, column);
        else if (event == trigger_event::update && (update_of.isEmpty() || update_of.contains(column, Qt::CaseInsensitive)))
            told << QStringLiteral("触发器%1(表%2的)升级后会在新增行时也运行:它在修改表%2的%3时运行,而升级后"
                                   "没有给出%3的新行(软件新增的行也是)由软件在插入之后补上%3,这也是修改。"
                                   "请它的主人在UPDATE后写出OF和它要管的列(不含%3)。")
                        .arg(name, table, column);
    }
    return told;
}

// Whether a CHECK that reads the table's column `column` alone holds on a row whose column is
// NULL; none when SQLite cannot tell here (a function another program registers).
std::optional<bool> holds_while_empty(ado::connection& conn, const QString& table, const QString& column,
                                      const table_check& check)
{
    try {
        return conn.execute(QStringLiteral("SELECT 1 FROM (SELECT NULL AS %1) AS %2 WHERE NOT (%3)")
                                .arg(quoted_identifier(column), quoted_identifier(table), check.expression))
            .eof();
    } catch (const ado::database_error&) {
        return std::nullopt;
    }
}

// The table's CHECK constraints that would refuse rows they let in before once its INTEGER
// PRIMARY KEY column `column` is a plain column filled after a row is stored: the book gave such
// a row its value before any CHECK ran, while now the row is checked with the column NULL (no
// trigger can give it a value before). A CHECK that reads the column alone is tried so, and
// stays when it holds (xm_no > 0, xm_no IS NULL OR ...): the value filled in is checked by it
// too. One that reads other columns as well cannot be tried for every row to come. A tool's
// CHECK is never rewritten. Why, in words, one line each.
QStringList checks_the_fill_would_break(ado::connection& conn, const QString& table, const QString& column)
{
    const QStringList columns = read_file_table_columns(conn, table).names;
    QStringList told;
    for (const table_check& check : declared_checks(read_table_declaration(stored_declaration(conn, table)))) {
        const QStringList read = columns_read(check.expression, columns);
        if (!read.contains(column, Qt::CaseInsensitive))
            continue;
        const std::optional<bool> holds =
            read.size() == 1 ? holds_while_empty(conn, table, column, check) : std::nullopt;
        if (holds.value_or(false))
            continue;
        const QString why = QStringLiteral("检查约束%1(表%2的)升级后%4:原来%3是表%2的整数主键,插入时就有值;升级后编号(id)是主键,"
                                           "没有给出%3的新行(软件新增的行也是)先以空值存入,再由软件补上%3,")
                                .arg(check.name.isEmpty() ? check.text : check.name, table, column,
                                     holds.has_value() ? QStringLiteral("不能再用") : QStringLiteral("可能不能再用"));
        if (holds.has_value()) {
            told << why + QStringLiteral("而%1为空时这个检查约束不成立,这样的新行都会被它拒绝。"
                                         "请它的主人改写这个检查约束,让它在%1为空时也成立(如写成CHECK(%1 IS NULL OR ...)),"
                                         "补上的%1仍受它检查。")
                              .arg(column);
            continue;
        }
        const QString untried = read.size() > 1 ? QStringLiteral("而这个检查约束除了%1还读其他的列,")
                                                : QStringLiteral("而这个检查约束在本软件里算不出来,");
        told << why + untried.arg(column) +
                    QStringLiteral("不能事先确定%1为空时它是否成立。"
                                   "请它的主人把对%1的检查单独写成只读%1的检查约束,并让它在%1为空时也成立。")
                        .arg(column);
    }
    return told;
}

// Empty when the table made again can go on giving keys, else why not, in words. Its highest key
// (the largest rowid, which becomes the id, or the largest id kept with the new keys above it)
// at the end of the key range leaves none for the next row, since AUTOINCREMENT never gives a
// smaller one, and no value above every stored one for the fill of another tool's integer key.
QString why_keys_would_be_used_up(ado::connection& conn, const QString& table, const file_columns& columns,
                                  std::int64_t replaced)
{
    constexpr std::int64_t last = std::numeric_limits<std::int64_t>::max();
    std::int64_t top = 0;
    try {
        const ado::recordset rs = conn.execute(
            (columns.has_id ? QStringLiteral("SELECT max(id) FROM %1 WHERE typeof(id)='integer'")
                            : QStringLiteral("SELECT max(rowid) FROM %1"))
                .arg(quoted_identifier(table)));
        if (!rs.eof() && !rs.collect_at(0).is_null())
            top = std::max<std::int64_t>(0, rs.collect_at(0).int_payload());
    } catch (const ado::database_error&) {
    }
    if (top < last - replaced)
        return {};
    if (columns.has_id)
        return QStringLiteral("表%1的编号(id)已经用到%2%3,升级后新增的记录得不到编号,增加记录都会失败。"
                              "请它的主人先把最大的编号改为较小的、没有用过的数,再启动本软件。")
            .arg(table)
            .arg(top)
            .arg(replaced > 0 ? QStringLiteral(",还有%1条记录要换上比它大的新编号").arg(replaced) : QString());
    if (!columns.rowid_alias.isEmpty())
        return QStringLiteral("表%1的%2(另一个工具的整数主键)中有一条记录的值是%3,已是最大的整数。升级后它成为这条记录的编号(id),"
                              "之后新增的记录既得不到编号,也补不上%2,增加记录都会失败。"
                              "请它的主人先把这个%2改为较小的、没有用过的数,再启动本软件。")
            .arg(table, columns.rowid_alias)
            .arg(top);
    return QStringLiteral("表%1中有一条记录的行号(rowid)是%2,已是最大的整数。升级后行号成为记录的编号(id),"
                          "之后新增的记录得不到编号,增加记录都会失败。"
                          "请它的主人先把这条记录的行号改为较小的、没有用过的数,再启动本软件。")
        .arg(table)
        .arg(top);
}

// The statements that keep the former ids of the rows `fresh` selects (new key, old id, from
// `rows`), in the table made for them when it is not there yet.
QStringList keep_replaced_ids(const QString& table, const QString& fresh, const QString& rows,
                              const QString& declaration)
{
    const QString kept = QString::fromLatin1(replaced_keys_table);
    QString literal = table;
    literal.replace(u'\'', QStringLiteral("''"));
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS %1 %2").arg(kept, declaration),
            QStringLiteral("INSERT INTO %1 (table_name, id, old_id) SELECT '%2', %3 %4")
                .arg(kept, literal, fresh, rows)};
}

// The table made again with its key: the rowid becomes the id of a table without one; an id
// another tool declared otherwise stays each row's where it holds it alone, and the rest take
// new keys above every stored one, in the order of their rows, their former ids kept. Returns
// how many rows took new keys.
std::int64_t rebuild_with_key(ado::connection& conn, const QString& table, const file_columns& columns)
{
    const QString from = quoted_identifier(table);
    const QString own_id = QStringLiteral(
        "rowid IN (SELECT min(rowid) FROM %1 WHERE typeof(id)='integer' GROUP BY id)").arg(from);
    std::int64_t replaced = 0;
    // Counted before the change, which then knows whether views may read other ids by intent.
    if (columns.has_id) {
        try {
            ado::recordset counted = conn.execute(QStringLiteral("SELECT count(*) FROM %1 WHERE NOT (%2)").arg(from, own_id));
            replaced = counted.eof() ? 0 : counted.collect_at(0).int_payload();
        } catch (const ado::database_error&) {
        }
    }
    // Another tool's INTEGER PRIMARY KEY column was each row's rowid, given by the book to every
    // new row that gave none. Without an id of its own the rowid becomes the id, and the column
    // follows it with every value, filled by the program's triggers where a row gives none;
    // beside an id whose values differ it could not.
    const QString alias = columns.rowid_alias;
    QStringList then;
    if (!alias.isEmpty()) {
        if (columns.has_id)
            throw key_refusal(QStringLiteral("另一个工具把表%1的列%2建成了整数主键(INTEGER PRIMARY KEY),新记录的%2由数据库自动给出;"
                                             "表里另有编号(id)列,升级后编号成为主键,%2就不再自动给出。"
                                             "请它的主人去掉表%1的id列,或把%2改为普通的列并自己给出它的值。")
                                  .arg(table, alias));
        if (const QStringList told = triggers_the_fill_would_change(conn, table, alias) +
                                     checks_the_fill_would_break(conn, table, alias);
            !told.isEmpty())
            throw key_refusal(told.join(QStringLiteral("\r\n")));
        then = filling_triggers(conn, table, alias);
    }
    if (const QString used_up = why_keys_would_be_used_up(conn, table, columns, replaced); !used_up.isEmpty())
        throw key_refusal(used_up);
    const auto make = [&](const QString& declared, const QString& building) {
        const QString made = declaration_with_key(read_table_declaration(declared), building, alias);
        if (made.isEmpty())
            throw key_refusal(QStringLiteral("cannot read the declaration: ") + declared);
        const QString into = quoted_identifier(building);
        const QString list = columns.others.join(u',');
        if (!columns.has_id)
            return QStringList{made, QStringLiteral("INSERT INTO %1 (id,%2) SELECT rowid,%2 FROM %3 ORDER BY rowid")
                                         .arg(into, list, from)};
        // The keys an AUTOINCREMENT table would give them, so they can be kept beside the old ids.
        const QString new_key = QStringLiteral(
            "(SELECT max(0, coalesce(max(id), 0)) FROM %1 WHERE typeof(id)='integer') + "
            "row_number() OVER (ORDER BY rowid)").arg(from);
        const QString others = QStringLiteral("FROM %1 WHERE NOT (%2) ORDER BY rowid").arg(from, own_id);
        QStringList statements{
            made,
            QStringLiteral("INSERT INTO %1 (id,%2) SELECT id,%2 FROM %3 WHERE %4 ORDER BY rowid")
                .arg(into, list, from, own_id),
            QStringLiteral("INSERT INTO %1 (id,%2) SELECT %3,%2 %4").arg(into, list, new_key, others)};
        if (replaced > 0)
            statements << keep_replaced_ids(table, new_key + QStringLiteral(", id"), others,
                                            QStringLiteral("(table_name TEXT NOT NULL, id INTEGER NOT NULL, old_id)"));
        return statements;
    };
    change_file_table(conn, table, make, replaced > 0, then);
    return replaced;
}

std::int64_t give_file_table_its_key(ado::connection& conn, const QString& table)
{
    const file_columns columns = key_upgrade_columns(conn, table);
    if (!columns.exists)
        return 0;
    // Whether or not it has its id, the program lists and changes its rows by rowid.
    if (kept_without_rowid(conn, table))
        throw without_rowid_refusal(table);
    if (columns.id_is_key)
        return 0;
    return rebuild_with_key(conn, table, columns);
}

// The program's tables that had their keys from the start, kept without rowids by another tool:
// their lists and changes cannot reach a row. One line each, in words.
QStringList keyed_tables_without_rowid(ado::connection& conn)
{
    QStringList told;
    for (const char* name : keyed_tables) {
        const QString table = QString::fromLatin1(name);
        if (kept_without_rowid(conn, table))
            told << QStringLiteral("%1的数据表不能使用,保持原样。原因:另一个工具把表%2建成了没有行号的表(WITHOUT ROWID),"
                                   "软件要靠行号列出和修改它的记录。请它的主人把它改回有行号的表(去掉WITHOUT ROWID)。")
                        .arg(screen_name(table), table);
    }
    return told;
}

// --- A server book -----------------------------------------------------------------------

bool id_is_identity(ado::connection& conn, const QString& table)
{
    if (postgresql(conn))
        return !conn.execute(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE "
                                            "table_schema=current_schema() AND table_name=? AND "
                                            "column_name='id' AND is_identity='YES'"),
                             {ado::variant(table)})
                    .eof();
    return !conn.execute(QStringLiteral("SELECT 1 AS k WHERE COLUMNPROPERTY(OBJECT_ID(?), 'id', "
                                        "'IsIdentity') = 1"),
                         {ado::variant(QStringLiteral("dbo.") + table)})
                .eof();
}

// What a PostgreSQL id holds, as the file tells a key from a value that cannot be one: an
// integer type's values can stay keys, a numeric's where they are whole, any other type's
// (a text such as 'P-01', a float) are no keys at all.
struct postgresql_id {
    QString type; // as PostgreSQL writes it
    bool integer = false;
    QString own_key; // each row's id where it can stay its key, else NULL (bigint)
};

postgresql_id postgresql_id_of(ado::connection& conn, const QString& t)
{
    ado::recordset rs = conn.execute(
        QStringLiteral("SELECT format_type(atttypid, atttypmod) AS t, CASE WHEN atttypid IN "
                       "('int2'::regtype, 'int4'::regtype, 'int8'::regtype) THEN 1 WHEN atttypid = "
                       "'numeric'::regtype THEN 2 ELSE 0 END AS k FROM pg_attribute WHERE attrelid = "
                       "'%1'::regclass AND attname = 'id' AND NOT attisdropped")
            .arg(t));
    postgresql_id id;
    const std::int64_t kind = rs.eof() ? 0 : rs.collect_ref(u"k").int_payload();
    id.type = rs.eof() ? QString() : rs.collect_ref(u"t").text_payload();
    id.integer = kind == 1;
    id.own_key = kind == 1   ? QStringLiteral("id")
                 : kind == 2 ? QStringLiteral("CASE WHEN id = trunc(id) AND id BETWEEN -9223372036854775808 AND "
                                              "9223372036854775807 THEN id::bigint END")
                             : QStringLiteral("NULL::bigint");
    return id;
}

// The names the query's first column gives, in its order.
QStringList postgresql_names(ado::connection& conn, const QString& sql)
{
    QStringList out;
    for (ado::recordset rs = conn.execute(sql); !rs.eof(); rs.move_next())
        out << rs.collect_at(0).text_payload();
    return out;
}

// The objects that read the id as its type, which keep PostgreSQL from changing it or would
// read its new numbers as they read texts: views, references held to the table and its own (a
// parent's), CHECK constraints, indexes over an expression or a condition of the id, generated
// columns. An index on the id itself is rebuilt with it and is none of them. Empty when none.
QString what_holds_the_id_type(ado::connection& conn, const QString& table, const QString& t, const QString& type)
{
    const QString id = QStringLiteral("(SELECT attnum FROM pg_attribute WHERE attrelid = '%1'::regclass AND attname = 'id')").arg(t);
    const QStringList views = postgresql_names(conn, QStringLiteral(
        "SELECT DISTINCT v.relname FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid "
        "JOIN pg_class v ON v.oid = r.ev_class WHERE d.classid = 'pg_rewrite'::regclass AND "
        "d.refobjid = '%1'::regclass AND d.refobjsubid = %2 AND v.oid <> '%1'::regclass ORDER BY 1").arg(t, id));
    const QStringList references = postgresql_names(conn, QStringLiteral(
        "SELECT DISTINCT conrelid::regclass::text FROM pg_constraint WHERE contype = 'f' AND "
        "confrelid = '%1'::regclass AND conrelid <> '%1'::regclass ORDER BY 1").arg(t));
    const QStringList own_references = postgresql_names(conn, QStringLiteral(
        "SELECT conname FROM pg_constraint WHERE contype = 'f' AND conrelid = '%1'::regclass AND "
        "(%2 = ANY (conkey) OR (confrelid = '%1'::regclass AND %2 = ANY (confkey))) ORDER BY 1").arg(t, id));
    const QStringList checks = postgresql_names(conn, QStringLiteral(
        "SELECT conname FROM pg_constraint WHERE contype = 'c' AND conrelid = '%1'::regclass AND "
        "%2 = ANY (conkey) ORDER BY 1").arg(t, id));
    const QStringList indexes = postgresql_names(conn, QStringLiteral(
        "SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid WHERE i.indrelid = '%1'::regclass "
        "AND (pg_get_expr(i.indexprs, i.indrelid) ~ '\\mid\\M' OR pg_get_expr(i.indpred, i.indrelid) ~ '\\mid\\M') "
        "ORDER BY 1").arg(t));
    const QStringList generated = postgresql_names(conn, QStringLiteral(
        "SELECT a.attname FROM pg_attrdef d JOIN pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum "
        "WHERE d.adrelid = '%1'::regclass AND a.attgenerated <> '' AND EXISTS (SELECT 1 FROM pg_depend p WHERE "
        "p.classid = 'pg_attrdef'::regclass AND p.objid = d.oid AND p.refobjid = d.adrelid AND p.refobjsubid = %2) "
        "ORDER BY 1").arg(t, id));
    QStringList why, objects;
    const auto held = [&](const QStringList& names, const QString& by, const QString& object) {
        if (names.isEmpty())
            return;
        why << by.arg(names.join(u'、'));
        objects << object.arg(names.join(u'、'));
    };
    held(views, QStringLiteral("视图%1读取它"), QStringLiteral("视图%1"));
    held(references, QStringLiteral("表%1的外键引用它"), QStringLiteral("表%1的外键"));
    held(own_references, QStringLiteral("它自己的外键%1用到它"), QStringLiteral("外键%1"));
    held(checks, QStringLiteral("检查约束%1检查它"), QStringLiteral("检查约束%1"));
    held(indexes, QStringLiteral("索引%1按它的表达式或条件建立"), QStringLiteral("索引%1"));
    held(generated, QStringLiteral("生成列%1由它算出"), QStringLiteral("生成列%1"));
    if (why.isEmpty())
        return {};
    return QStringLiteral("%1的编号(id)是其他程序写的%2类型,要换成数字编号就得改这一列的类型,而%3。"
                          "请它们的主人先删除%4,升级完成后再重新建立。")
        .arg(screen_name(table), type, why.join(QStringLiteral(",")), objects.join(u'和'));
}

// PostgreSQL: the id column itself becomes the identity, 64-bit and never NULL, where it stood
// among the columns; a row without an id that can stay its key (none, a text, one an earlier
// row holds) first takes a new key above every stored one, its former id kept, and the
// identity goes on above them all. Returns how many rows took new keys.
std::int64_t make_identity_on_postgresql(ado::connection& conn, const QString& table)
{
    const QString t = quoted_identifier(table);
    const postgresql_id id = postgresql_id_of(conn, t);
    // A serial id's sequence goes on as it is but no longer belongs to the column, so the
    // identity's own is the one the column names.
    const ado::recordset serial = conn.execute(
        QStringLiteral("SELECT pg_get_serial_sequence(?, 'id') AS s"), {ado::variant(t)});
    const QString sequence = serial.eof() ? QString() : serial.collect_ref(u"s").text_payload();
    conn.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN id DROP DEFAULT").arg(t));
    if (!sequence.isEmpty())
        conn.execute(QStringLiteral("ALTER SEQUENCE %1 OWNED BY NONE").arg(sequence));
    // No leading WITH: the driver reads a statement that begins so through a cursor.
    const QString fresh = QStringLiteral(
        "FROM (SELECT GREATEST(COALESCE(max(own), 0), 0) AS m FROM (SELECT %2 AS own FROM %1) AS kept) AS top_key, "
        "(SELECT c, id, row_number() OVER (ORDER BY c) AS k FROM "
        "(SELECT ctid AS c, id, %2 AS own, row_number() OVER (PARTITION BY %2 ORDER BY ctid) AS r FROM %1) AS ranked "
        "WHERE own IS NULL OR r > 1) AS fresh").arg(t, id.own_key);
    ado::recordset counted = conn.execute(QStringLiteral("SELECT count(*) AS n ") + fresh);
    const std::int64_t replaced = counted.eof() ? 0 : counted.collect_at(0).int_payload();
    if (replaced > 0) {
        // Read before the rows change, in the same order, so each new key meets its old id.
        for (const QString& sql : keep_replaced_ids(table, QStringLiteral("top_key.m + fresh.k, CAST(fresh.id AS text)"), fresh,
                                                    QStringLiteral("(table_name varchar(128) NOT NULL, id bigint NOT NULL, old_id text)")))
            conn.execute(sql);
    }
    if (id.integer) {
        if (replaced > 0)
            conn.execute(QStringLiteral("UPDATE %1 SET id = top_key.m + fresh.k ").arg(t) + fresh +
                         QStringLiteral(" WHERE %1.ctid = fresh.c").arg(t));
        // 64-bit as the current schema has it, where nothing holds the column to its type (a
        // view that reads it does): an identity of the narrower type still gives keys never
        // given again.
        conn.execute(QStringLiteral("SAVEPOINT id_type"));
        try {
            conn.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN id TYPE bigint USING id::bigint").arg(t));
            conn.execute(QStringLiteral("RELEASE SAVEPOINT id_type"));
        } catch (const ado::database_error&) {
            conn.execute(QStringLiteral("ROLLBACK TO SAVEPOINT id_type"));
        }
    } else {
        // Another type cannot hold the new keys: each row's key goes into a column of its own
        // (added without a rewrite, so the rows keep their places for the keys read above),
        // and the id takes its type from it. What holds the type was named before any change.
        const QString key = quoted_identifier(QStringLiteral("id__key"));
        conn.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 bigint").arg(t, key));
        if (replaced > 0)
            conn.execute(QStringLiteral("UPDATE %1 SET %2 = top_key.m + fresh.k ").arg(t, key) + fresh +
                         QStringLiteral(" WHERE %1.ctid = fresh.c").arg(t));
        conn.execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(t, key, id.own_key));
        conn.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN id TYPE bigint USING %2").arg(t, key));
        conn.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t, key));
    }
    conn.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN id SET NOT NULL").arg(t));
    conn.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN id ADD GENERATED BY DEFAULT AS IDENTITY").arg(t));
    conn.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'id'), max(id)) FROM %2 "
                                "HAVING max(id) IS NOT NULL").arg(table, t));
    return replaced;
}

// PostgreSQL: a primary key another tool gave other columns stays, every value kept, a UNIQUE
// constraint on them under its own name, as on the file; the references held to it are made
// again on it word for word, so id can be the key.
void other_key_to_unique_on_postgresql(ado::connection& conn, const QString& t)
{
    ado::recordset pk = conn.execute(QStringLiteral("SELECT conname AS n, conindid::int8 AS i, pg_get_constraintdef(oid) AS d "
                                                    "FROM pg_constraint WHERE conrelid = '%1'::regclass AND contype = 'p'")
                                         .arg(t));
    if (pk.eof())
        return;
    const QString name = quoted_identifier(pk.collect_ref(u"n").text_payload());
    QString unique = pk.collect_ref(u"d").text_payload();
    const std::int64_t index = pk.collect_ref(u"i").int_payload();
    struct reference {
        QString holder, name, definition;
    };
    std::vector<reference> held;
    for (ado::recordset rs = conn.execute(
             QStringLiteral("SELECT conrelid::regclass::text AS t, conname AS n, pg_get_constraintdef(oid) AS d "
                            "FROM pg_constraint WHERE contype = 'f' AND confrelid = '%1'::regclass AND conindid = %2 "
                            "ORDER BY conname").arg(t).arg(index));
         !rs.eof(); rs.move_next())
        held.push_back({rs.collect_ref(u"t").text_payload(), quoted_identifier(rs.collect_ref(u"n").text_payload()),
                        rs.collect_ref(u"d").text_payload()});
    for (const reference& r : held)
        conn.execute(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(r.holder, r.name));
    conn.execute(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(t, name));
    if (unique.startsWith(QStringLiteral("PRIMARY KEY")))
        unique.replace(0, int(qstrlen("PRIMARY KEY")), QStringLiteral("UNIQUE"));
    conn.execute(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3").arg(t, name, unique));
    for (const reference& r : held)
        conn.execute(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3").arg(r.holder, r.name, r.definition));
}

// The columns of a server table's primary key, in key order.
QStringList primary_key_columns(ado::connection& conn, const QString& table)
{
    QStringList out;
    for (ado::recordset rs = conn.execute(
             QStringLiteral("SELECT k.COLUMN_NAME AS c FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS t "
                            "JOIN INFORMATION_SCHEMA.KEY_COLUMN_USAGE k ON k.CONSTRAINT_NAME = t.CONSTRAINT_NAME "
                            "AND k.CONSTRAINT_SCHEMA = t.CONSTRAINT_SCHEMA AND k.TABLE_NAME = t.TABLE_NAME "
                            "WHERE t.TABLE_NAME = ? AND t.CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY k.ORDINAL_POSITION"),
             {ado::variant(table)});
         !rs.eof(); rs.move_next())
        out << rs.collect_ref(u"c").text_payload();
    return out;
}

// Empty when the program can key the server table's rows (an identity id that is the table's
// one-column primary key: the lists, changes and deletes find a row by it, an add reads the key
// it was given); else why not, in words.
QString why_server_table_unkeyed(ado::connection& conn, const QString& table)
{
    if (!has_id(conn, table))
        return QStringLiteral("它没有编号(id)列");
    if (!id_is_identity(conn, table))
        return QStringLiteral("它的编号(id)不是自动编号");
    const QStringList key = primary_key_columns(conn, table);
    if (key.size() != 1 || key.front().compare(u"id", Qt::CaseInsensitive) != 0)
        return key.isEmpty() ? QStringLiteral("它没有主键")
                             : QStringLiteral("它的主键在列%1上,不在编号(id)上").arg(key.join(u'、'));
    return {};
}

// SQL Server: the table made again with its identity key, in a transaction of its own: there is
// no way to make a column an identity or move a key in place. Probed through the catalogue, so a
// current book runs no change. Returns how many rows took new keys.
std::int64_t add_identity_key(ado::connection& conn, const QString& table)
{
    if (!table_exists(conn, table) || why_server_table_unkeyed(conn, table).isEmpty())
        return 0;
    std::int64_t replaced = 0;
    conn.begin_trans();
    try {
        replaced = rebuild_with_identity_on_sql_server(conn, table);
        conn.commit_trans();
    } catch (const ado::database_error&) {
        if (conn.in_transaction())
            conn.rollback_trans();
        throw;
    }
    return replaced;
}

// A PostgreSQL table to key, as the catalogue had it before anything changed (a probe that
// fails inside a transaction would end it).
struct postgresql_table {
    QString table;
    bool id = false;
    bool identity = false;
    QString id_type; // as PostgreSQL writes it; empty without an id
    QStringList key;
    QString held; // what keeps the id's type from changing, in words; empty when nothing does
};

// What a statement of the table came to: nothing when it went through, else the server's
// SQLSTATE and its sentence.
struct statement_result {
    QString state;
    QString reason;

    friend bool operator==(const statement_result&, const statement_result&) = default;
};

// The server's own sentence, without the driver's words around it.
QString server_sentence(const ado::database_error& e)
{
    QString reason = reason_without_statement(e).section(u'\n', 0, 0).trimmed();
    if (reason.startsWith(QStringLiteral("ERROR:")))
        reason = reason.mid(6).trimmed();
    static const QRegularExpression driver_tail(QStringLiteral(R"(;?\s*(\(SQLSTATE \w+\))?$)"));
    return reason.remove(driver_tail);
}

statement_result failed_with(const ado::database_error& e)
{
    return {e.sqlstate().isEmpty() ? QStringLiteral("?") : e.sqlstate(), server_sentence(e)};
}

// A trigger of a PostgreSQL table's own (none PostgreSQL made for a constraint) that fires.
struct table_trigger {
    QString name;
    QChar enabled; // pg_trigger.tgenabled: 'O' as a rule, 'A' always, 'R' on a replica only
    std::int64_t type = 0; // pg_trigger.tgtype: the events it fires on, among others

    // Whether a statement of the start's session fires it (it is no replica).
    bool fires_here() const { return enabled != u'R'; }
};

std::vector<table_trigger> firing_triggers(ado::connection& conn, const QString& t)
{
    std::vector<table_trigger> out;
    for (ado::recordset rs = conn.execute(QStringLiteral(
             "SELECT tgname AS n, tgenabled::text AS e, tgtype::int AS k FROM pg_trigger WHERE tgrelid = '%1'::regclass "
             "AND NOT tgisinternal AND tgenabled <> 'D' ORDER BY 1").arg(t));
         !rs.eof(); rs.move_next()) {
        const QString enabled = rs.collect_ref(u"e").text_payload();
        out.push_back({rs.collect_ref(u"n").text_payload(), enabled.isEmpty() ? QChar(u'O') : enabled.front(),
                       rs.collect_ref(u"k").int_payload()});
    }
    return out;
}

// The triggers held off: no row the start changes, nor a try's row added so, fires them.
void hold_triggers(ado::connection& conn, const QString& t, const std::vector<table_trigger>& triggers)
{
    for (const table_trigger& g : triggers)
        conn.execute(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER %2").arg(t, quoted_identifier(g.name)));
}

// Each held trigger firing again as it did, and none that did not.
void restore_triggers(ado::connection& conn, const QString& t, const std::vector<table_trigger>& triggers)
{
    for (const table_trigger& g : triggers) {
        const QString how = g.enabled == u'A' ? QStringLiteral("ALWAYS ") : g.enabled == u'R' ? QStringLiteral("REPLICA ") : QString();
        conn.execute(QStringLiteral("ALTER TABLE %1 ENABLE %2TRIGGER %3").arg(t, how, quoted_identifier(g.name)));
    }
}

// The names of the triggers the tries fire on `event` (a tgtype bit; 0: on any), or of all
// where none does.
QStringList trigger_names(const std::vector<table_trigger>& triggers, std::int64_t event = 0)
{
    QStringList names, all;
    for (const table_trigger& g : triggers) {
        all << g.name;
        if (g.fires_here() && (event == 0 || (g.type & event)))
            names << g.name;
    }
    return names.isEmpty() ? all : names;
}

// A number a trigger draws from a sequence is not given back with its statement's rollback.
// A sequence ALTER SEQUENCE has written afresh in a savepoint is, whole, with the savepoint, and
// no other connection draws from it meanwhile: so the tries leave every sequence the login owns
// where it was.
void keep_sequences(ado::connection& conn)
{
    for (const QString& sql : postgresql_names(conn, QStringLiteral(
             "SELECT format('ALTER SEQUENCE %I.%I INCREMENT BY %s', n.nspname, c.relname, s.seqincrement) "
             "FROM pg_sequence s JOIN pg_class c ON c.oid = s.seqrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
             "WHERE pg_has_role(c.relowner, 'USAGE') AND NOT pg_is_other_temp_schema(n.oid) ORDER BY 1")))
        conn.execute(sql);
}

// A column of a table the tries add a row to, as the catalogue has it.
struct try_column {
    QString name;
    QString type;     // schema and name, no brackets for the SQL translation to read
    QChar category;   // pg_type.typcategory: 'S' a string, 'N' a number, 'B' a boolean, ...
    bool not_null = false;
    bool defaulted = false; // a default or an identity gives it a value
    bool unique = false;    // in a UNIQUE index or an exclusion
    bool always = false;    // GENERATED ALWAYS AS IDENTITY: an UPDATE may not set it
};

// Every column but a generated one, in order, id too.
std::vector<try_column> try_columns(ado::connection& conn, const QString& t)
{
    std::vector<try_column> out;
    for (ado::recordset rs = conn.execute(QStringLiteral(
             "SELECT a.attname AS n, format('%I.%I', tn.nspname, ty.typname) AS t, ty.typcategory::text AS k, "
             "a.attnotnull::int AS nn, (a.atthasdef OR a.attidentity <> '')::int AS d, (a.attidentity = 'a')::int AS g, "
             "EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = a.attrelid AND (i.indisunique OR i.indisexclusion) AND "
             "(a.attnum = ANY (i.indkey) OR EXISTS (SELECT 1 FROM pg_depend x WHERE x.classid = 'pg_class'::regclass AND "
             "x.objid = i.indexrelid AND x.refobjid = a.attrelid AND x.refobjsubid = a.attnum)))::int AS u "
             "FROM pg_attribute a JOIN pg_type ty ON ty.oid = a.atttypid JOIN pg_namespace tn ON tn.oid = ty.typnamespace "
             "WHERE a.attrelid = '%1'::regclass AND a.attnum > 0 AND NOT a.attisdropped AND a.attgenerated = '' "
             "ORDER BY a.attnum").arg(t));
         !rs.eof(); rs.move_next()) {
        const QString category = rs.collect_ref(u"k").text_payload();
        out.push_back({rs.collect_ref(u"n").text_payload(), rs.collect_ref(u"t").text_payload(),
                       category.isEmpty() ? QChar() : category.front(), rs.collect_ref(u"nn").int_payload() != 0,
                       rs.collect_ref(u"d").int_payload() != 0, rs.collect_ref(u"u").int_payload() != 0,
                       rs.collect_ref(u"g").int_payload() != 0});
    }
    return out;
}

// An id for the row no row holds before the change or after it: above every id that reads as
// a whole number and every key the change gives. A number, so the id's type takes it before
// the change (a text as its digits) as well as after.
std::int64_t id_to_try(ado::connection& conn, const QString& t, bool has_id)
{
    if (!has_id)
        return conn.execute(QStringLiteral("SELECT count(*) + 1 AS n FROM %1").arg(t)).collect_ref(u"n").int_payload();
    return conn.execute(QStringLiteral("SELECT greatest(coalesce(max(%2), 0), coalesce(max(CASE WHEN id::text ~ "
                                       "'^[0-9]{1,18}$' THEN id::text::bigint END), 0), 0) + count(*) + 1 AS n FROM %1")
                            .arg(t, postgresql_id_of(conn, t).own_key))
        .collect_ref(u"n").int_payload();
}

// The row the tries add, the same before and after the id's change, one the table takes: a copy
// of its first row, each column of a UNIQUE index or an exclusion given a value no row holds
// (a number above them all, a text with "#" and the row's id after it); in an empty table each
// column's default, or its type's zero where it must hold a value.
struct try_row {
    std::int64_t id = 0;
    QStringList columns; // quoted, but id
    QStringList values;  // the SQL of each
    std::vector<ado::variant> params;
    QStringList sets; // each column set to itself, id too, but one only the server may give
};

try_row row_to_try(ado::connection& conn, const QString& t, bool has_id)
{
    std::vector<try_column> columns = try_columns(conn, t);
    try_row row;
    row.id = id_to_try(conn, t, has_id);
    const auto id = std::find_if(columns.begin(), columns.end(), [](const try_column& c) { return c.name == u"id"; });
    if (id == columns.end() || !id->always)
        row.sets << QStringLiteral("id=id");
    if (id != columns.end())
        columns.erase(id);
    QStringList read{QStringLiteral("1 AS one")};
    for (const try_column& c : columns)
        read << quoted_identifier(c.name) + QStringLiteral("::text");
    const ado::recordset first = conn.execute(QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(read.join(u','), t));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const try_column& c = columns[i];
        const QString q = quoted_identifier(c.name);
        row.columns << q;
        if (!c.always)
            row.sets << q + u'=' + q;
        ado::variant value = ado::variant::null();
        if (!first.eof()) {
            value = first.collect_at(int(i) + 1);
            if (!value.is_null() && c.unique && c.category == u'N')
                value = conn.execute(QStringLiteral("SELECT (coalesce(max(%1), 0) + 1)::text FROM %2").arg(q, t))
                            .collect_at(0);
            else if (!value.is_null() && c.unique && c.category == u'S')
                value = value.text_payload() + QStringLiteral("#%1").arg(row.id);
        } else if (c.defaulted) {
            row.values << QStringLiteral("DEFAULT");
            continue;
        } else if (c.not_null && (c.category == u'S' || c.category == u'N' || c.category == u'B')) {
            value = c.category == u'S' ? QString() : c.category == u'N' ? QStringLiteral("0") : QStringLiteral("false");
        }
        if (value.is_null()) {
            row.values << QStringLiteral("NULL");
        } else {
            row.values << QStringLiteral("CAST(? AS %1)").arg(c.type);
            row.params.push_back(value);
        }
    }
    return row;
}

// The INSERT of the row, with its id where the table has one.
QString insert_of(const QString& t, const try_row& row, bool with_id)
{
    QStringList columns = row.columns, values = row.values;
    if (with_id) {
        columns.prepend(QStringLiteral("id"));
        values.prepend(QString::number(row.id));
    }
    return QStringLiteral("INSERT INTO %1 (%2) OVERRIDING SYSTEM VALUE VALUES (%3)")
        .arg(t, columns.join(u','), values.join(u','));
}

// How the table's triggers answered a round of tries: where the row reached none of them, the
// server's sentence of why; else the answer to the row's INSERT, UPDATE and DELETE.
struct table_tries {
    QString refused;
    std::vector<statement_result> answers;
};

enum class try_statement { insert, update, remove };
const try_statement try_statements[] = {try_statement::insert, try_statement::update, try_statement::remove};

// The bit of pg_trigger.tgtype for the statement's event, and what a program does by it.
std::int64_t trigger_event(try_statement s)
{
    return s == try_statement::insert ? 1 << 2 : s == try_statement::update ? 1 << 4 : 1 << 3;
}

QString doing(try_statement s)
{
    return s == try_statement::insert ? QStringLiteral("增加") : s == try_statement::update ? QStringLiteral("修改")
                                                                                          : QStringLiteral("删除");
}

// The table's INSERT, UPDATE and DELETE of the row, with its triggers firing as for a program's
// add, change and delete, each undone at once (rolled back to a savepoint), every sequence given
// back. For the UPDATE and the DELETE the row is added first with the triggers held off, then set
// column by column to itself or deleted; one the table refuses so (a constraint, an id its type
// cannot hold) reaches no trigger, and the round says why.
table_tries run_table_statements(ado::connection& conn, const QString& t, const try_row& row, bool with_id,
                                 const std::vector<table_trigger>& triggers)
{
    const QString insert = insert_of(t, row, with_id);
    QStringList sets = row.sets;
    if (!with_id)
        sets.removeAll(QStringLiteral("id=id"));
    table_tries out;
    out.answers.resize(std::size(try_statements));
    conn.execute(QStringLiteral("SAVEPOINT table_tries"));
    try {
        keep_sequences(conn);
        // A trigger deferred to the commit fires with its statement too, else a rollback would
        // drop it untried.
        conn.execute(QStringLiteral("SET CONSTRAINTS ALL IMMEDIATE"));
        // The INSERT last: the row is known to be one the table takes by then.
        for (const try_statement s : {try_statement::update, try_statement::remove, try_statement::insert}) {
            conn.execute(QStringLiteral("SAVEPOINT table_statement"));
            QString sql = insert;
            if (s != try_statement::insert) {
                hold_triggers(conn, t, triggers);
                try {
                    const QString ctid =
                        conn.execute(insert + QStringLiteral(" RETURNING ctid::text AS c"), row.params).collect_at(0).text_payload();
                    const QString where = QStringLiteral(" WHERE ctid = '%1'").arg(ctid);
                    sql = s == try_statement::update ? QStringLiteral("UPDATE %1 SET %2").arg(t, sets.join(u',')) + where
                                                     : QStringLiteral("DELETE FROM %1").arg(t) + where;
                } catch (const ado::database_error& e) {
                    out.refused = failed_with(e).reason;
                }
                if (out.refused.isEmpty())
                    restore_triggers(conn, t, triggers);
            }
            if (out.refused.isEmpty()) {
                try {
                    conn.execute(sql, s == try_statement::insert ? row.params : std::vector<ado::variant>{});
                } catch (const ado::database_error& e) {
                    out.answers[std::size_t(s)] = failed_with(e);
                }
            }
            conn.execute(QStringLiteral("ROLLBACK TO SAVEPOINT table_statement"));
            conn.execute(QStringLiteral("RELEASE SAVEPOINT table_statement"));
            if (!out.refused.isEmpty())
                break;
        }
    } catch (const ado::database_error&) {
        conn.execute(QStringLiteral("ROLLBACK TO SAVEPOINT table_tries"));
        throw;
    }
    conn.execute(QStringLiteral("ROLLBACK TO SAVEPOINT table_tries"));
    conn.execute(QStringLiteral("RELEASE SAVEPOINT table_tries"));
    return out;
}

// What the change did to the table, in words that begin a sentence.
QString change_in_words(const postgresql_table& p)
{
    if (!p.id)
        return QStringLiteral("%1加上数字编号(id)以后").arg(screen_name(p.table));
    static const QStringList integers{QStringLiteral("smallint"), QStringLiteral("integer"), QStringLiteral("bigint")};
    if (integers.contains(p.id_type))
        return QStringLiteral("%1的编号(id)改为自动编号以后").arg(screen_name(p.table));
    return QStringLiteral("%1的编号(id)是其他程序写的%2类型,换成数字编号以后").arg(screen_name(p.table), p.id_type);
}

// Where the round's row reached no trigger, why the table's triggers could not be tried, in
// words; else empty.
QString triggers_untried(const postgresql_table& p, const std::vector<table_trigger>& triggers, const table_tries& tries)
{
    if (tries.refused.isEmpty())
        return {};
    return change_in_words(p) +
           QStringLiteral(",表%1上的触发器%2还能不能用,没法先试出来:用来试的记录(照表里的第一条记录,编号和唯一的列"
                          "换成新值;表里没有记录时用各列的默认值)不经触发器就被表拒绝了,PostgreSQL说:%3。"
                          "请它们的主人先删除触发器%2,升级完成后再重新建立。")
               .arg(p.table, trigger_names(triggers).join(u'、'), tries.refused);
}

// Empty when the table's triggers answer each statement after the change as they did before
// (or now let it through); else, in words, the triggers of the first statement they answer
// otherwise.
QString triggers_broken(const postgresql_table& p, const std::vector<table_trigger>& triggers, const table_tries& before,
                        const table_tries& after)
{
    for (const try_statement s : try_statements) {
        const statement_result& now = after.answers[std::size_t(s)];
        if (now.state.isEmpty() || now == before.answers[std::size_t(s)])
            continue;
        const QString names = trigger_names(triggers, trigger_event(s)).join(u'、');
        return change_in_words(p) + QStringLiteral(",表上的触发器%1就不能再用:%2一条记录时PostgreSQL说:%3。"
                                                   "请它们的主人先删除触发器%1,升级完成后按数字编号改写,再重新建立。")
                                        .arg(names, doing(s), now.reason);
    }
    return {};
}

// PostgreSQL: the identity key where it is missing, the identity where the id is none, id the
// primary key, inside the caller's transaction, with the table's triggers held off. Where it
// has triggers that fire, they are tried on a row before and after, as a program's statements
// would run them. Returns how many rows took new keys.
std::int64_t key_postgresql_table(ado::connection& conn, const postgresql_table& p)
{
    const QString t = quoted_identifier(p.table);
    const std::vector<table_trigger> triggers = firing_triggers(conn, t);
    try_row row;
    table_tries before;
    if (!triggers.empty()) {
        row = row_to_try(conn, t, p.id);
        before = run_table_statements(conn, t, row, p.id, triggers);
        if (const QString untried = triggers_untried(p, triggers, before); !untried.isEmpty())
            throw ado::database_error(QStringLiteral("PostgreSQL"), untried);
    }
    // No row of another tool's changes but its id: its triggers do not fire at the start's own
    // statements (a failure's rollback turns them on again too).
    hold_triggers(conn, t, triggers);
    std::int64_t replaced = 0;
    if (!p.id)
        conn.execute(QStringLiteral("ALTER TABLE dbo.%1 ADD id bigint IDENTITY(1,1) NOT NULL").arg(p.table));
    else if (!p.identity)
        replaced = make_identity_on_postgresql(conn, p.table);
    const bool keyed = p.key.size() == 1 && p.key.front().compare(u"id", Qt::CaseInsensitive) == 0;
    if (!keyed && p.key.isEmpty()) {
        conn.execute(QStringLiteral("ALTER TABLE dbo.%1 ADD CONSTRAINT PK_%1 PRIMARY KEY CLUSTERED (id)").arg(p.table));
    } else if (!keyed) {
        // The tool's key keeps its name, so the server names this one where it is free.
        other_key_to_unique_on_postgresql(conn, t);
        conn.execute(QStringLiteral("ALTER TABLE %1 ADD PRIMARY KEY (id)").arg(t));
    }
    restore_triggers(conn, t, triggers);
    if (!triggers.empty()) {
        // PL/pgSQL keeps for the session the plans its triggers made with the id's former type,
        // and would refuse the new one for that alone.
        conn.execute(QStringLiteral("DISCARD PLANS"));
        const table_tries after = run_table_statements(conn, t, row, true, triggers);
        QString broken = triggers_untried(p, triggers, after);
        if (broken.isEmpty())
            broken = triggers_broken(p, triggers, before, after);
        if (!broken.isEmpty())
            throw ado::database_error(QStringLiteral("PostgreSQL"), broken);
    }
    return replaced;
}

QString left_as_it_was(const QString& table, const QString& why)
{
    return QStringLiteral("%1的记录没能加上自己的编号,保持原样。原因:%2").arg(screen_name(table), why);
}

// PostgreSQL keys every table inside the caller's transaction (the whole upgrade's: its DDL is
// transactional), each table in a savepoint of it; the caller commits only when each got its
// key, so a start refused for one table leaves every other as it was too, and every table that
// cannot be keyed is named at once. What holds a changing id's type is read before anything
// changes. A statement that waited out its lock timeout for a table another client holds is
// thrown as it is: the caller waits and runs its transaction again.
row_keys_outcome give_postgresql_rows_keys(ado::connection& conn)
{
    std::vector<postgresql_table> tables;
    for (const char* name : keyless_tables) {
        postgresql_table p;
        p.table = QString::fromLatin1(name);
        if (!table_exists(conn, p.table) || why_server_table_unkeyed(conn, p.table).isEmpty())
            continue;
        const QString t = quoted_identifier(p.table);
        p.id = has_id(conn, p.table);
        p.identity = p.id && id_is_identity(conn, p.table);
        p.key = primary_key_columns(conn, p.table);
        if (p.id) {
            const postgresql_id id = postgresql_id_of(conn, t);
            p.id_type = id.type;
            if (!p.identity && !id.integer)
                p.held = what_holds_the_id_type(conn, p.table, t, id.type);
        }
        tables.push_back(p);
    }
    row_keys_outcome outcome;
    QStringList told;
    for (const postgresql_table& p : tables) {
        if (!p.held.isEmpty()) {
            told << left_as_it_was(p.table, p.held);
            continue;
        }
        conn.execute(QStringLiteral("SAVEPOINT table_key"));
        try {
            const std::int64_t replaced = key_postgresql_table(conn, p);
            if (const QString unkeyed = why_server_table_unkeyed(conn, p.table); !unkeyed.isEmpty())
                throw ado::database_error(QStringLiteral("PostgreSQL"), unkeyed);
            conn.execute(QStringLiteral("RELEASE SAVEPOINT table_key"));
            if (replaced > 0)
                outcome.replaced.push_back({p.table, replaced});
        } catch (const ado::database_error& e) {
            if (e.lock_wait_ended())
                throw;
            conn.execute(QStringLiteral("ROLLBACK TO SAVEPOINT table_key"));
            told << left_as_it_was(p.table, change_failure_reason(p.table, e));
        }
    }
    if (!told.isEmpty()) {
        // Nothing of the others stays either: no table got new keys.
        outcome.replaced.clear();
        outcome.usable = false;
        outcome.told = told.join(QStringLiteral("\r\n"));
    }
    return outcome;
}

} // namespace

row_keys_outcome give_rows_keys(ado::connection& conn)
{
    if (postgresql(conn))
        return give_postgresql_rows_keys(conn);
    // The rowid is the file database's, whichever dialect the book is worked in.
    const bool file = conn.provider_name() == u"SQLite";
    row_keys_outcome outcome;
    QStringList told;
    for (const char* name : keyless_tables) {
        const QString table = QString::fromLatin1(name);
        const bool had_id = !table_exists(conn, table) || has_id(conn, table);
        QString failed;
        try {
            const std::int64_t replaced =
                file ? give_file_table_its_key(conn, table) : add_identity_key(conn, table);
            if (replaced > 0)
                outcome.replaced.push_back({table, replaced});
        } catch (const ado::database_error& e) {
            failed = change_failure_reason(table, e);
        }
        if (!table_exists(conn, table)) {
            if (!failed.isEmpty())
                told << left_as_it_was(table, failed);
            continue;
        }
        if (failed.isEmpty() && !had_id && has_id(conn, table))
            outcome.gained_id << table;
        // A server finds a row by its table's primary key alone: a table it cannot key is a
        // list that cannot be read and rows that cannot be changed, so the start ends with it.
        const QString unkeyed = file ? QString() : why_server_table_unkeyed(conn, table);
        if (!failed.isEmpty() || !unkeyed.isEmpty())
            told << left_as_it_was(table, failed.isEmpty() ? unkeyed : failed);
        if (!has_id(conn, table) || !unkeyed.isEmpty() || (file && kept_without_rowid(conn, table)))
            outcome.usable = false;
    }
    if (file) {
        const QStringList unreachable = keyed_tables_without_rowid(conn);
        told << unreachable;
        if (!unreachable.isEmpty())
            outcome.usable = false;
    }
    outcome.told = told.join(QStringLiteral("\r\n"));
    return outcome;
}

QString replaced_keys_text(const std::vector<replaced_keys>& replaced)
{
    QStringList lines;
    for (const replaced_keys& r : replaced) {
        lines << QStringLiteral("%1:%2条记录").arg(screen_name(r.table)).arg(r.rows);
    }
    return QStringLiteral("以下记录原来的编号是其他程序写的文字、重复的编号或空值,\r\n已经换成了新的编号:\r\n%1\r\n"
                          "原来的编号保存在数据库的表%2中\r\n(table_name是表名,id是新编号,old_id是原来的编号)。")
        .arg(lines.join(QStringLiteral("\r\n")), QLatin1String(replaced_keys_table));
}

QString row_keys_report(const row_keys_outcome& outcome)
{
    QStringList parts;
    if (!outcome.replaced.empty())
        parts << replaced_keys_text(outcome.replaced);
    if (!outcome.gained_id.isEmpty()) {
        QStringList lines;
        for (const QString& table : outcome.gained_id)
            lines << QStringLiteral("%1(表%2)").arg(screen_name(table), table);
        parts << QStringLiteral("以下数据表加上了编号(id)列:\r\n%1\r\n其他程序向这些表增加记录时要写出列名,\r\n"
                                "不写列名的INSERT(INSERT INTO 表名 VALUES(...))列数不符,会失败。")
                     .arg(lines.join(QStringLiteral("\r\n")));
    }
    return parts.join(QStringLiteral("\r\n\r\n"));
}

QStringList tables_without_id(ado::connection& conn)
{
    QStringList out;
    for (const char* name : keyless_tables) {
        const QString table = QString::fromLatin1(name);
        if (table_exists(conn, table) && !has_id(conn, table))
            out << table;
    }
    return out;
}

bool schema_has(ado::connection& conn, const QString& table, const QString& column)
{
    if (postgresql(conn)) {
        // Resolved as a statement would resolve the name, without a lock on what it finds.
        if (column.isEmpty())
            return !conn.execute(QStringLiteral("SELECT 1 AS x WHERE to_regclass(?) IS NOT NULL"), {ado::variant(table)})
                        .eof();
        return !conn.execute(QStringLiteral("SELECT 1 AS x FROM pg_attribute WHERE attrelid = to_regclass(?) AND "
                                            "attname = lower(?) AND attnum > 0 AND NOT attisdropped"),
                             {ado::variant(table), ado::variant(column)})
                    .eof();
    }
    try {
        // Not SELECT *: on the file that would ask for the rowid too, which a table without one lacks.
        conn.execute(QStringLiteral("SELECT %1 FROM %2 WHERE 1=0")
                         .arg(column.isEmpty() ? QStringLiteral("1") : column, table));
        return true;
    } catch (const ado::database_error&) {
        return false;
    }
}
