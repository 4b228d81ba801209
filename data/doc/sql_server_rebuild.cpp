#include "data/doc/sql_server_rebuild.h"

#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

QString bracketed(QString name)
{
    name.replace(u']', QStringLiteral("]]"));
    return u'[' + name + u']';
}

QString in_dbo(const QString& table)
{
    return QStringLiteral("dbo.") + bracketed(table);
}

QString key_list(const sql_server_index& index)
{
    QStringList keys;
    for (const sql_server_index_column& c : index.columns)
        if (!c.included)
            keys << bracketed(c.name) + (c.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return keys.join(QStringLiteral(", "));
}

QString index_again(const QString& t, const sql_server_index& index)
{
    const QString kind = index.clustered ? QStringLiteral("CLUSTERED") : QStringLiteral("NONCLUSTERED");
    if (index.primary_key || index.unique_constraint)
        return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3 %4 (%5)")
            .arg(t, bracketed(index.name),
                 index.primary_key ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE"), kind,
                 key_list(index));
    QString sql = QStringLiteral("CREATE %1%2 INDEX %3 ON %4 (%5)")
                      .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), kind,
                           bracketed(index.name), t, key_list(index));
    QStringList included;
    for (const sql_server_index_column& c : index.columns)
        if (c.included)
            included << bracketed(c.name);
    if (!included.isEmpty())
        sql += QStringLiteral(" INCLUDE (%1)").arg(included.join(QStringLiteral(", ")));
    if (!index.filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + index.filter;
    return sql;
}

QString permission_again(const QString& t, const sql_server_permission& p)
{
    const QString column = p.column.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(bracketed(p.column));
    const QString verb = p.state == 'D' ? QStringLiteral("DENY") : QStringLiteral("GRANT");
    QString sql = QStringLiteral("%1 %2%3 ON OBJECT::%4 TO %5")
                      .arg(verb, p.permission, column, t, bracketed(p.grantee));
    if (p.state == 'W')
        sql += QStringLiteral(" WITH GRANT OPTION");
    return sql;
}

bool is_id(const QString& column)
{
    return column.compare(u"id", Qt::CaseInsensitive) == 0;
}

QString in_schema(const QString& schema, const QString& name)
{
    return bracketed(schema) + u'.' + bracketed(name);
}

QString bracketed_list(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out << bracketed(n);
    return out.join(QStringLiteral(", "));
}

// The catalog's words for an action (SET_NULL) as the statement takes them (SET NULL).
QString action(QString desc)
{
    return desc.isEmpty() ? QStringLiteral("NO ACTION") : desc.replace(u'_', u' ');
}

QStringList foreign_key_again(const sql_server_foreign_key& fk)
{
    const QString holder = in_schema(fk.schema, fk.table);
    QString sql = QStringLiteral("ALTER TABLE %1 WITH %2 ADD CONSTRAINT %3 FOREIGN KEY (%4) REFERENCES %5 (%6) "
                                 "ON DELETE %7 ON UPDATE %8")
                      .arg(holder, fk.trusted ? QStringLiteral("CHECK") : QStringLiteral("NOCHECK"),
                           bracketed(fk.name), bracketed_list(fk.columns),
                           in_schema(fk.referenced_schema, fk.referenced_table), bracketed_list(fk.referenced_columns),
                           action(fk.on_delete), action(fk.on_update));
    if (fk.not_for_replication)
        sql += QStringLiteral(" NOT FOR REPLICATION");
    QStringList out{sql};
    if (fk.disabled)
        out << QStringLiteral("ALTER TABLE %1 NOCHECK CONSTRAINT %2").arg(holder, bracketed(fk.name));
    return out;
}

QString literal(QString text)
{
    text.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("N'") + text + u'\'';
}

bool key_is_id(const sql_server_index& index)
{
    return index.columns.size() == 1 && is_id(index.columns.front().name);
}

// Every name the table's objects keep, so the new primary key takes one no other holds.
bool name_taken(const sql_server_table& kept, const QString& name)
{
    const auto same = [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; };
    for (const sql_server_index& i : kept.indexes)
        if (same(i.name)) return true;
    for (const sql_server_default& d : kept.defaults)
        if (same(d.name)) return true;
    for (const sql_server_check& c : kept.checks)
        if (same(c.name)) return true;
    for (const sql_server_foreign_key& f : kept.foreign_keys)
        if (same(f.name)) return true;
    for (const sql_server_trigger& t : kept.triggers)
        if (same(t.name)) return true;
    return false;
}

const sql_server_column* id_column(const sql_server_table& kept)
{
    for (const sql_server_column& c : kept.columns)
        if (is_id(c.name))
            return &c;
    return nullptr;
}

bool integer_type(const QString& type)
{
    static const QStringList integers{QStringLiteral("tinyint"), QStringLiteral("smallint"), QStringLiteral("int"),
                                      QStringLiteral("bigint")};
    return integers.contains(type, Qt::CaseInsensitive);
}

// An id whose values can stay keys: an integer type's, or a decimal's without a fraction.
bool holds_whole_numbers(const sql_server_column& c)
{
    if (integer_type(c.type))
        return true;
    return (c.type.compare(u"decimal", Qt::CaseInsensitive) == 0 || c.type.compare(u"numeric", Qt::CaseInsensitive) == 0) &&
           c.scale == 0;
}

// A CHECK that reads the id: one made on the column, or one whose text names it (the catalog
// keeps a CHECK's column names bracketed).
bool reads_id(const sql_server_check& check)
{
    return is_id(check.column) || check.definition.contains(u"[id]", Qt::CaseInsensitive);
}

// A rule or a CHECK written for the values of an id that takes new keys (a text such as 'P-01'):
// a rule is checked at each INSERT, never when it is bound, and a CHECK added WITH NOCHECK is
// never checked against the stored rows, so either would go on to refuse the identity's numbers
// row after row. On an id of whole numbers they read the identity's numbers as well; a trusted
// CHECK is checked against every row when it is added again (the server refuses the rebuild in
// its own words where a row breaks it); a disabled one checks nothing.
void why_id_checks(const sql_server_table& kept, QStringList& why)
{
    const sql_server_column* id = id_column(kept);
    if (!id || holds_whole_numbers(*id))
        return;
    for (const sql_server_bound& b : kept.bound)
        if (b.rule && is_id(b.column))
            why << QStringLiteral("规则%1.%2绑定在编号(id)上,它是按%3类型的编号写的,绑定时不检查已有记录,重建后编号是bigint数字,"
                                  "以后新增的记录都可能被它拒绝,请它的主人先解除绑定(sp_unbindrule),升级完成后再按数字编号绑定")
                       .arg(b.schema, b.name, id->type);
    for (const sql_server_check& c : kept.checks)
        if (!c.trusted && !c.disabled && reads_id(c))
            why << QStringLiteral("CHECK约束%1检查编号(id),是不检查已有记录(WITH NOCHECK)建立的,它是按%2类型的编号写的,"
                                  "重建后编号是bigint数字,以后新增的记录都可能被它拒绝,请它的主人先删除它,升级完成后再按数字编号建立")
                       .arg(c.name, id->type);
}

bool says_execute_as_self(const QString& definition)
{
    static const QRegularExpression self(QStringLiteral(R"(\bEXEC(UTE)?\s+AS\s+SELF\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return self.match(definition).hasMatch();
}

// What refreshing a function or making a trigger again would lose or cannot do: either drops
// its signatures (sp_refreshsqlmodule says so; a trigger is made again unsigned), and either
// takes IMPERSONATE on the user it runs as (EXECUTE AS), which a login holds on its own user
// always. A trigger's EXECUTE AS SELF names whoever makes it, so made again by another login
// it would run as that login.
void why_modules(const sql_server_table& kept, QStringList& why)
{
    const auto needs_impersonation = [&](const sql_server_module_context& c) {
        return !c.runs_as.isEmpty() && c.runs_as != kept.login_user && !c.may_impersonate;
    };
    for (const sql_server_object& f : kept.functions) {
        if (f.context.has_signature)
            why << QStringLiteral("函数%1.%2带有签名(ADD SIGNATURE),重建后刷新它(sp_refreshsqlmodule)会去掉签名,"
                                  "请它的主人先去掉签名,升级完成后再重新签名")
                       .arg(f.schema, f.name);
        if (needs_impersonation(f.context))
            why << QStringLiteral("函数%1.%2以用户%3的身份执行(EXECUTE AS),刷新它要求当前登录能模拟这个用户(IMPERSONATE),"
                                  "请数据库管理员给这个登录这个权限")
                       .arg(f.schema, f.name, f.context.runs_as);
    }
    for (const sql_server_trigger& t : kept.triggers) {
        if (t.context.has_signature)
            why << QStringLiteral("触发器%1带有签名(ADD SIGNATURE),重建时它随表重新建立,签名会丢掉,"
                                  "请它的主人先去掉签名,升级完成后再重新签名")
                       .arg(t.name);
        if (!t.context.runs_as.isEmpty() && t.context.runs_as != kept.login_user && says_execute_as_self(t.definition))
            why << QStringLiteral("触发器%1以建立它的用户%2的身份执行(EXECUTE AS SELF),由当前登录重新建立后会改为以用户%3执行,"
                                  "请用用户%2的登录来升级")
                       .arg(t.name, t.context.runs_as, kept.login_user);
        else if (needs_impersonation(t.context))
            why << QStringLiteral("触发器%1以用户%2的身份执行(EXECUTE AS),重新建立它要求当前登录能模拟这个用户(IMPERSONATE),"
                                  "请数据库管理员给这个登录这个权限")
                       .arg(t.name, t.context.runs_as);
    }
}

// What SELECT INTO cannot make of the table itself: a system-versioned table and its history
// table cannot even be dropped while versioned, and a memory-optimized one would come back a
// table on disk.
void why_table_kind(const sql_server_table& kept, QStringList& why)
{
    if (kept.temporal_type == 2)
        why << QStringLiteral("表是系统版本控制的时态表(SYSTEM_VERSIONING),无法删除重建,重建也会丢掉它的时间段和历史表,"
                              "请它的主人先关闭系统版本控制并去掉时间段(PERIOD FOR SYSTEM_TIME),升级完成后再恢复");
    else if (kept.temporal_type == 1)
        why << QStringLiteral("表是时态表的历史表,系统版本控制开着时无法删除重建,请它的主人先关闭那个表的系统版本控制,"
                              "升级完成后再开启");
    if (kept.memory_optimized)
        why << QStringLiteral("表是内存优化表(MEMORY_OPTIMIZED),重建只能把它建成磁盘上的普通表,无法照样重建");
}

// What keeps the table from being made again as it was, in words; empty when nothing does.
QString why_not_again(const sql_server_table& kept)
{
    QStringList why;
    why_table_kind(kept, why);
    for (const sql_server_column& c : kept.columns) {
        if (c.computed)
            why << QStringLiteral("列%1是计算列,重建后会变成普通列").arg(c.name);
        else if (c.filestream)
            why << QStringLiteral("列%1是FILESTREAM列,重建后会变成普通列,请它的主人先把它改为普通列").arg(c.name);
        else if (c.column_set)
            why << QStringLiteral("列%1是稀疏列的列集(COLUMN_SET),重建后会变成普通列,请它的主人先去掉列集").arg(c.name);
        else if (c.type.compare(u"timestamp", Qt::CaseInsensitive) == 0)
            why << QStringLiteral("列%1是rowversion列,它的值无法照样复制").arg(c.name);
        else if (c.identity && !is_id(c.name))
            why << QStringLiteral("列%1已经是自动编号列,一个表只能有一个").arg(c.name);
        else if (c.generated_always)
            why << QStringLiteral("列%1是时间段列(GENERATED ALWAYS),重建后会变成普通列,请它的主人先去掉时间段(PERIOD FOR SYSTEM_TIME)")
                       .arg(c.name);
        else if (c.rowguidcol && is_id(c.name))
            why << QStringLiteral("列%1是ROWGUIDCOL列,编号换成数字后它就不再是ROWGUIDCOL,请它的主人先把ROWGUIDCOL移到别的uniqueidentifier列上")
                       .arg(c.name);
    }
    why_id_checks(kept, why);
    for (const sql_server_index& i : kept.indexes)
        if (!i.other_kind.isEmpty())
            why << QStringLiteral("索引%1是%2索引,重建时无法照样建立").arg(i.name, i.other_kind);
    for (const sql_server_trigger& t : kept.triggers)
        if (t.definition.trimmed().isEmpty())
            why << QStringLiteral("触发器%1的定义读不到(已加密),无法重建").arg(t.name);
    for (const sql_server_object& o : kept.schema_bound)
        why << QStringLiteral("对象%1.%2绑定了它的结构(SCHEMABINDING),它无法删除重建").arg(o.schema, o.name);
    // Full-text DDL runs in no user transaction.
    if (!kept.fulltext_key.isEmpty())
        why << QStringLiteral("表的全文索引(键索引%1)无法在重建的事务中建立,请它的主人先删除全文索引,升级完成后再重新建立")
                   .arg(kept.fulltext_key);
    // The changes it tracked go with the old table, and a reader of them is keyed by the old key.
    if (kept.change_tracking)
        why << QStringLiteral("表开启了变更跟踪(CHANGE_TRACKING),重建会丢掉它记下的变更,请它的主人先关闭变更跟踪,"
                              "升级完成后再开启");
    // Refreshing takes ALTER on the view or function; without it the server would undo the
    // whole rebuild at its last step.
    const auto refreshable = [&](const std::vector<sql_server_object>& modules, const QString& kind) {
        for (const sql_server_object& o : modules)
            if (!o.may_alter)
                why << QStringLiteral("当前登录没有修改%1%2.%3的权限(ALTER),重建后无法刷新它,请数据库管理员给这个登录这个权限")
                           .arg(kind, o.schema, o.name);
    };
    refreshable(kept.views, QStringLiteral("视图"));
    refreshable(kept.functions, QStringLiteral("函数"));
    why_modules(kept, why);
    return why.join(QStringLiteral(";"));
}

} // namespace

QStringList sql_server_objects_again(const QString& table, const sql_server_table& kept)
{
    const QString t = in_dbo(table);
    QStringList out;
    // The clustered index first: made after them, it would rebuild every other.
    std::vector<const sql_server_index*> indexes;
    for (const sql_server_index& i : kept.indexes)
        indexes.push_back(&i);
    const auto clustered_end = std::stable_partition(indexes.begin(), indexes.end(),
                                                     [](const sql_server_index* i) { return i->clustered; });
    const bool keeps_clustered = clustered_end != indexes.begin();
    // One rule on every book: id is the primary key, and a key another tool gave other columns
    // stays, every value kept, as a UNIQUE constraint under its own name.
    const bool id_keyed = std::any_of(kept.indexes.begin(), kept.indexes.end(), [](const sql_server_index& i) {
        return i.primary_key && key_is_id(i);
    });
    QString id_key;
    if (!id_keyed) {
        QString name = QStringLiteral("PK_%1").arg(table);
        if (name_taken(kept, name))
            name += QStringLiteral("_id");
        id_key = QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY %3 ([id] ASC)")
                     .arg(t, bracketed(name), keeps_clustered ? QStringLiteral("NONCLUSTERED") : QStringLiteral("CLUSTERED"));
        if (!keeps_clustered)
            out << id_key;
    }
    for (auto it = indexes.begin(); it != indexes.end(); ++it) {
        sql_server_index index = **it;
        if (index.primary_key && !key_is_id(index)) {
            index.primary_key = false;
            index.unique_constraint = true;
        }
        out << index_again(t, index);
        if (index.disabled)
            out << QStringLiteral("ALTER INDEX %1 ON %2 DISABLE").arg(bracketed(index.name), t);
        if (keeps_clustered && !id_key.isEmpty() && it + 1 == clustered_end)
            out << id_key;
    }
    const QString name_index = QStringLiteral("IX_%1_name").arg(table);
    const bool has_name_index = std::any_of(kept.indexes.begin(), kept.indexes.end(), [&](const sql_server_index& i) {
        return i.name.compare(name_index, Qt::CaseInsensitive) == 0;
    });
    const bool has_name = std::any_of(kept.columns.begin(), kept.columns.end(), [](const sql_server_column& c) {
        return c.name.compare(u"name", Qt::CaseInsensitive) == 0;
    });
    if (!has_name_index && has_name)
        out << QStringLiteral("CREATE INDEX %1 ON %2 ([name])").arg(bracketed(name_index), t);
    // The id is an identity now, which takes no default.
    for (const sql_server_default& d : kept.defaults)
        if (!is_id(d.column))
            out << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 DEFAULT %3 FOR %4")
                       .arg(t, bracketed(d.name), d.definition, bracketed(d.column));
    // A default or rule made on its own outlives the dropped table; it is bound again.
    for (const sql_server_bound& b : kept.bound)
        if (b.rule || !is_id(b.column))
            out << QStringLiteral("EXEC %1 %2, %3")
                       .arg(b.rule ? QStringLiteral("sp_bindrule") : QStringLiteral("sp_bindefault"),
                            literal(in_schema(b.schema, b.name)),
                            literal(in_schema(QStringLiteral("dbo"), table) + u'.' + bracketed(b.column)));
    for (const sql_server_check& c : kept.checks) {
        out << QStringLiteral("ALTER TABLE %1 WITH %2 ADD CONSTRAINT %3 CHECK %4%5")
                   .arg(t, c.trusted ? QStringLiteral("CHECK") : QStringLiteral("NOCHECK"), bracketed(c.name),
                        c.not_for_replication ? QStringLiteral("NOT FOR REPLICATION ") : QString(), c.definition);
        if (c.disabled)
            out << QStringLiteral("ALTER TABLE %1 NOCHECK CONSTRAINT %2").arg(t, bracketed(c.name));
    }
    // A trigger is made again under the settings it was made under (its text reads by them),
    // each CREATE TRIGGER a batch of its own.
    for (const sql_server_trigger& trigger : kept.triggers) {
        if (!trigger.quoted_identifier)
            out << QStringLiteral("SET QUOTED_IDENTIFIER OFF");
        if (!trigger.ansi_nulls)
            out << QStringLiteral("SET ANSI_NULLS OFF");
        out << trigger.definition;
        if (!trigger.ansi_nulls)
            out << QStringLiteral("SET ANSI_NULLS ON");
        if (!trigger.quoted_identifier)
            out << QStringLiteral("SET QUOTED_IDENTIFIER ON");
        const QString named = literal(in_schema(QStringLiteral("dbo"), trigger.name));
        for (const QString& statement : trigger.first)
            out << QStringLiteral("EXEC sp_settriggerorder %1, 'First', '%2'").arg(named, statement);
        for (const QString& statement : trigger.last)
            out << QStringLiteral("EXEC sp_settriggerorder %1, 'Last', '%2'").arg(named, statement);
        if (trigger.disabled)
            out << QStringLiteral("DISABLE TRIGGER %1 ON %2").arg(bracketed(trigger.name), t);
    }
    for (const sql_server_permission& p : kept.permissions)
        out << permission_again(t, p);
    // The references, once the keys and unique indexes they point at are there again.
    for (const sql_server_foreign_key& fk : kept.foreign_keys)
        out << foreign_key_again(fk);
    for (const sql_server_foreign_key& fk : kept.referencing)
        out << foreign_key_again(fk);
    // A view or a function keeps the columns it read when it was made until it is refreshed.
    for (const sql_server_object& v : kept.views)
        out << QStringLiteral("EXEC sp_refreshview %1").arg(literal(in_schema(v.schema, v.name)));
    for (const sql_server_object& f : kept.functions)
        out << QStringLiteral("EXEC sp_refreshsqlmodule %1").arg(literal(in_schema(f.schema, f.name)));
    return out;
}

sql_server_rebuild sql_server_identity_rebuild(const QString& table, const sql_server_table& kept)
{
    sql_server_rebuild plan;
    plan.refusal = why_not_again(kept);
    if (!plan.refusal.isEmpty())
        return plan;
    const QString building = table + QStringLiteral("__rebuilt");
    const QString t = in_dbo(table);
    const QString b = in_dbo(building);
    const sql_server_column* id = id_column(kept);
    // 64-bit as the schema has it, but for an id a reference names: a reference is made only
    // between columns of one type.
    const auto names_id = [&](const sql_server_foreign_key& fk) {
        return fk.referenced_table.compare(table, Qt::CaseInsensitive) == 0 &&
               fk.referenced_columns.contains(QStringLiteral("id"), Qt::CaseInsensitive);
    };
    const bool id_referenced = id && integer_type(id->type) &&
                               (std::any_of(kept.referencing.begin(), kept.referencing.end(), names_id) ||
                                std::any_of(kept.foreign_keys.begin(), kept.foreign_keys.end(), names_id));
    const QString identity = QStringLiteral("IDENTITY(%1, 1, 1) AS [id]").arg(id_referenced ? id->type : QStringLiteral("bigint"));
    // Each row's key goes into a column of its own on the old table (which is dropped with it):
    // its id where that can stay its key, held by no earlier row, else a new key above every
    // kept one, the former id kept beside it. An id of another type (a text such as 'P-01')
    // is no key at all, as on the file.
    const QString key = QStringLiteral("[id__key]");
    const bool keys_given = id && !id->identity;
    QStringList made, all, from;
    for (const sql_server_column& c : kept.columns) {
        made << (is_id(c.name) ? identity : bracketed(c.name));
        all << bracketed(c.name);
        from << (is_id(c.name) && keys_given ? key : bracketed(c.name));
    }
    if (!id)
        made << identity;
    if (keys_given) {
        const QString own = integer_type(id->type) ? QStringLiteral("id")
                            : holds_whole_numbers(*id) ? QStringLiteral("CAST(id AS bigint)")
                                                       : QStringLiteral("CAST(NULL AS bigint)");
        const QString ranked = QStringLiteral(
            "WITH ranked AS (SELECT %3 AS own, ROW_NUMBER() OVER (PARTITION BY %3 ORDER BY (SELECT NULL)) AS r%2 FROM %1) ");
        plan.count_fresh = ranked.arg(t, QString(), own) + QStringLiteral("SELECT COUNT(*) AS n FROM ranked WHERE own IS NULL OR r > 1");
        plan.before_copy << QStringLiteral("IF OBJECT_ID(N'dbo.replaced_row_keys', N'U') IS NULL CREATE TABLE "
                                           "dbo.replaced_row_keys (table_name nvarchar(128) NOT NULL, id bigint NOT NULL, "
                                           "old_id nvarchar(max) NULL)");
        // The keys are the rebuild's own writes, not changes of the tool's rows: its triggers
        // would stamp them or log them. The old table goes with its triggers off; the new one
        // takes them again as they were.
        if (!kept.triggers.empty())
            plan.before_copy << QStringLiteral("DISABLE TRIGGER ALL ON %1").arg(t);
        plan.before_copy << QStringLiteral("ALTER TABLE %1 ADD %2 bigint NULL").arg(t, key)
                         << QStringLiteral("DECLARE @top bigint = (SELECT ISNULL(MAX(own), 0) FROM (SELECT %2 AS own FROM %1) AS kept); "
                                           "IF @top < 0 SET @top = 0; ")
                                    .arg(t, own) +
                                ranked.arg(t, QStringLiteral(", id, ") + key, own).chopped(1) +
                                QStringLiteral(", fresh AS (SELECT id, %1, ROW_NUMBER() OVER (ORDER BY (SELECT NULL)) AS k "
                                               "FROM ranked WHERE own IS NULL OR r > 1) UPDATE fresh SET %1 = @top + k "
                                               "OUTPUT %2, inserted.%1, CAST(deleted.id AS nvarchar(max)) INTO "
                                               "dbo.replaced_row_keys (table_name, id, old_id)")
                                    .arg(key, literal(table))
                         << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(t, key, own);
    }
    for (const sql_server_foreign_key& fk : kept.referencing)
        plan.before_copy << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
                                .arg(in_schema(fk.schema, fk.table), bracketed(fk.name));
    plan.before_copy << QStringLiteral("SELECT %2 INTO %1 FROM %3 WHERE 1=0").arg(b, made.join(u','), t);
    // SELECT INTO makes every column a plain one; the table is empty yet, so this moves no row.
    for (const sql_server_column& c : kept.columns) {
        if (is_id(c.name))
            continue;
        if (c.sparse)
            plan.before_copy << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 ADD SPARSE").arg(b, bracketed(c.name));
        if (c.rowguidcol)
            plan.before_copy << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 ADD ROWGUIDCOL").arg(b, bracketed(c.name));
    }
    // Every column in its order, id with the key each row was given where there was an id.
    if (id) {
        plan.identity_insert_on = QStringLiteral("SET IDENTITY_INSERT %1 ON").arg(b);
        plan.identity_insert_off = QStringLiteral("SET IDENTITY_INSERT %1 OFF").arg(b);
    }
    plan.copy = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4").arg(b, all.join(u','), from.join(u','), t);
    plan.after_copy = {QStringLiteral("DROP TABLE %1").arg(t),
                       QStringLiteral("EXEC sp_rename 'dbo.%1', '%2'").arg(building, table)};
    plan.after_copy << sql_server_objects_again(table, kept);
    return plan;
}

sql_server_table read_sql_server_table(ado::connection& conn, const QString& table)
{
    const std::vector<ado::variant> object{ado::variant(QStringLiteral("dbo.") + table)};
    const auto text = [](const ado::recordset& rs, const char16_t* column) {
        return rs.collect_ref(column).text_payload();
    };
    const auto yes = [](const ado::recordset& rs, const char16_t* column) {
        return rs.collect_ref(column).int_payload() != 0;
    };
    const auto each_row = [&](const QString& sql, const auto& row) {
        for (ado::recordset rs = conn.execute(sql, object); !rs.eof(); rs.move_next())
            row(rs);
    };
    sql_server_table kept;
    each_row(QStringLiteral("SELECT name AS c, TYPE_NAME(system_type_id) AS t, CAST(scale AS int) AS s, "
                            "CAST(is_identity AS int) AS ident, CAST(is_computed AS int) AS comp, "
                            "CAST(is_sparse AS int) AS sparse, CAST(is_filestream AS int) AS fs, "
                            "CAST(is_column_set AS int) AS cs, CAST(is_rowguidcol AS int) AS rg, "
                            // NULL before SQL Server 2016, which knows no period columns
                            "ISNULL(COLUMNPROPERTY(object_id, name, 'GeneratedAlwaysType'), 0) AS ga "
                            "FROM sys.columns WHERE object_id=OBJECT_ID(?) ORDER BY column_id"),
             [&](const ado::recordset& rs) {
                 kept.columns.push_back({text(rs, u"c"), text(rs, u"t"), int(rs.collect_ref(u"s").int_payload()),
                                         yes(rs, u"ident"), yes(rs, u"comp"), yes(rs, u"sparse"), yes(rs, u"fs"),
                                         yes(rs, u"cs"), yes(rs, u"rg"), yes(rs, u"ga")});
             });
    each_row(QStringLiteral(
                 "SELECT i.name AS n, CAST(i.is_primary_key AS int) AS pk, CAST(i.is_unique_constraint AS int) AS uq, "
                 "CAST(i.is_unique AS int) AS u, CASE WHEN i.type=1 THEN 1 ELSE 0 END AS cl, "
                 "CASE WHEN i.type IN (1,2) THEN '' ELSE i.type_desc END AS kind, "
                 "CAST(i.is_disabled AS int) AS off, i.filter_definition AS f, c.name AS c, "
                 "CAST(ic.is_descending_key AS int) AS dsc, CAST(ic.is_included_column AS int) AS inc "
                 "FROM sys.indexes i JOIN sys.index_columns ic ON ic.object_id=i.object_id AND ic.index_id=i.index_id "
                 "JOIN sys.columns c ON c.object_id=ic.object_id AND c.column_id=ic.column_id "
                 "WHERE i.object_id=OBJECT_ID(?) AND i.type>0 AND i.is_hypothetical=0 "
                 "ORDER BY i.index_id, ic.is_included_column, ic.key_ordinal, ic.index_column_id"),
             [&](const ado::recordset& rs) {
                 const QString name = text(rs, u"n");
                 if (kept.indexes.empty() || kept.indexes.back().name != name) {
                     sql_server_index index;
                     index.name = name;
                     index.primary_key = yes(rs, u"pk");
                     index.unique_constraint = yes(rs, u"uq");
                     index.unique = yes(rs, u"u");
                     index.clustered = yes(rs, u"cl");
                     index.disabled = yes(rs, u"off");
                     index.filter = text(rs, u"f");
                     index.other_kind = text(rs, u"kind");
                     kept.indexes.push_back(std::move(index));
                 }
                 kept.indexes.back().columns.push_back({text(rs, u"c"), yes(rs, u"dsc"), yes(rs, u"inc")});
             });
    each_row(QStringLiteral("SELECT d.name AS n, c.name AS c, d.definition AS d FROM sys.default_constraints d "
                            "JOIN sys.columns c ON c.object_id=d.parent_object_id AND c.column_id=d.parent_column_id "
                            "WHERE d.parent_object_id=OBJECT_ID(?)"),
             [&](const ado::recordset& rs) {
                 kept.defaults.push_back({text(rs, u"n"), text(rs, u"c"), text(rs, u"d")});
             });
    // A column's default_object_id is a DEFAULT constraint (read above) or a default made on its
    // own and bound to it, which has no parent; rule_object_id is always a bound rule.
    each_row(QStringLiteral("SELECT c.name AS c, SCHEMA_NAME(o.schema_id) AS s, o.name AS n, "
                            "CASE WHEN o.object_id=c.rule_object_id THEN 1 ELSE 0 END AS r "
                            "FROM sys.columns c JOIN sys.objects o ON o.object_id=c.rule_object_id "
                            "OR (o.object_id=c.default_object_id AND OBJECTPROPERTY(o.object_id, 'IsDefault')=1) "
                            "WHERE c.object_id=OBJECT_ID(?) ORDER BY c.column_id, r"),
             [&](const ado::recordset& rs) {
                 kept.bound.push_back({text(rs, u"c"), text(rs, u"s"), text(rs, u"n"), yes(rs, u"r")});
             });
    each_row(QStringLiteral("SELECT name AS n, definition AS d, CAST(is_disabled AS int) AS off, "
                            "CAST(is_not_trusted AS int) AS untrusted, CAST(is_not_for_replication AS int) AS nfr, "
                            "COL_NAME(parent_object_id, parent_column_id) AS c "
                            "FROM sys.check_constraints WHERE parent_object_id=OBJECT_ID(?)"),
             [&](const ado::recordset& rs) {
                 kept.checks.push_back({text(rs, u"n"), text(rs, u"d"), yes(rs, u"off"), !yes(rs, u"untrusted"),
                                        yes(rs, u"nfr"), text(rs, u"c")});
             });
    // A module's signatures, and the user its EXECUTE AS names (none for CALLER, NULL, or OWNER,
    // -2) with whether this login may impersonate it, asked as ALTER is asked below.
    const auto module_context = [](const QString& object) {
        return QStringLiteral(
                   "CASE WHEN EXISTS (SELECT 1 FROM sys.crypt_properties cp WHERE cp.class=1 AND cp.major_id=%1) "
                   "THEN 1 ELSE 0 END AS sig, "
                   "CASE WHEN m.execute_as_principal_id > 0 THEN USER_NAME(m.execute_as_principal_id) END AS ea, "
                   "CASE WHEN m.execute_as_principal_id > 0 THEN ISNULL(HAS_PERMS_BY_NAME("
                   "USER_NAME(m.execute_as_principal_id), N'USER', N'IMPERSONATE'), 0) ELSE 1 END AS imp")
            .arg(object);
    };
    const auto context_of = [&](const ado::recordset& rs) {
        return sql_server_module_context{yes(rs, u"sig"), text(rs, u"ea"), yes(rs, u"imp")};
    };
    each_row(QStringLiteral("SELECT t.name AS n, m.definition AS d, CAST(t.is_disabled AS int) AS off, "
                            "CAST(m.uses_quoted_identifier AS int) AS qi, CAST(m.uses_ansi_nulls AS int) AS an, ") +
                 module_context(QStringLiteral("t.object_id")) +
                 QStringLiteral(" FROM sys.triggers t LEFT JOIN sys.sql_modules m ON m.object_id=t.object_id "
                                "WHERE t.parent_id=OBJECT_ID(?)"),
             [&](const ado::recordset& rs) {
                 kept.triggers.push_back({text(rs, u"n"), text(rs, u"d"), yes(rs, u"off"), yes(rs, u"qi"), yes(rs, u"an"),
                                          {}, {}, context_of(rs)});
             });
    // The statements (INSERT, UPDATE, DELETE) each trigger was set to fire first or last for.
    each_row(QStringLiteral("SELECT t.name AS n, e.type_desc AS e, CAST(e.is_first AS int) AS f "
                            "FROM sys.triggers t JOIN sys.trigger_events e ON e.object_id=t.object_id "
                            "WHERE t.parent_id=OBJECT_ID(?) AND (e.is_first=1 OR e.is_last=1)"),
             [&](const ado::recordset& rs) {
                 const QString name = text(rs, u"n");
                 for (sql_server_trigger& trigger : kept.triggers)
                     if (trigger.name == name)
                         (yes(rs, u"f") ? trigger.first : trigger.last) << text(rs, u"e");
             });
    each_row(QStringLiteral("SELECT p.state AS s, p.permission_name AS p, COL_NAME(p.major_id, p.minor_id) AS c, "
                            "USER_NAME(p.grantee_principal_id) AS g FROM sys.database_permissions p "
                            "WHERE p.class=1 AND p.major_id=OBJECT_ID(?) AND p.state IN ('G','W','D')"),
             [&](const ado::recordset& rs) {
                 const QString state = text(rs, u"s");
                 kept.permissions.push_back({state.isEmpty() ? 'G' : char(state.at(0).toLatin1()), text(rs, u"p"),
                                             text(rs, u"c"), text(rs, u"g")});
             });
    // Each foreign key a row of each of its columns, in order.
    const auto read_keys = [&](const QString& which, std::vector<sql_server_foreign_key>& into) {
        each_row(QStringLiteral(
                     "SELECT f.name AS n, SCHEMA_NAME(p.schema_id) AS ps, p.name AS pt, SCHEMA_NAME(r.schema_id) AS rs, "
                     "r.name AS rt, f.delete_referential_action_desc AS od, f.update_referential_action_desc AS ou, "
                     "CAST(f.is_disabled AS int) AS off, CAST(f.is_not_trusted AS int) AS untrusted, "
                     "CAST(f.is_not_for_replication AS int) AS nfr, "
                     "COL_NAME(fc.parent_object_id, fc.parent_column_id) AS c, "
                     "COL_NAME(fc.referenced_object_id, fc.referenced_column_id) AS rc "
                     "FROM sys.foreign_keys f JOIN sys.foreign_key_columns fc ON fc.constraint_object_id=f.object_id "
                     "JOIN sys.objects p ON p.object_id=f.parent_object_id "
                     "JOIN sys.objects r ON r.object_id=f.referenced_object_id WHERE ") +
                     which + QStringLiteral(" ORDER BY f.object_id, fc.constraint_column_id"),
                 [&](const ado::recordset& rs) {
                     const QString name = text(rs, u"n");
                     if (into.empty() || into.back().name != name) {
                         sql_server_foreign_key fk;
                         fk.name = name;
                         fk.schema = text(rs, u"ps");
                         fk.table = text(rs, u"pt");
                         fk.referenced_schema = text(rs, u"rs");
                         fk.referenced_table = text(rs, u"rt");
                         fk.on_delete = text(rs, u"od");
                         fk.on_update = text(rs, u"ou");
                         fk.disabled = yes(rs, u"off");
                         fk.trusted = !yes(rs, u"untrusted");
                         fk.not_for_replication = yes(rs, u"nfr");
                         into.push_back(std::move(fk));
                     }
                     into.back().columns << text(rs, u"c");
                     into.back().referenced_columns << text(rs, u"rc");
                 });
    };
    read_keys(QStringLiteral("f.parent_object_id=OBJECT_ID(?)"), kept.foreign_keys);
    read_keys(QStringLiteral("f.referenced_object_id=OBJECT_ID(?) AND f.parent_object_id<>f.referenced_object_id"),
              kept.referencing);
    // Each with whether this login may refresh it (ALTER on it).
    const auto read_dependents = [&](const QString& which, std::vector<sql_server_object>& into) {
        each_row(QStringLiteral("SELECT DISTINCT SCHEMA_NAME(o.schema_id) AS s, o.name AS n, "
                                "ISNULL(HAS_PERMS_BY_NAME(QUOTENAME(SCHEMA_NAME(o.schema_id)) + N'.' + QUOTENAME(o.name), "
                                "N'OBJECT', N'ALTER'), 0) AS may, ") +
                     module_context(QStringLiteral("o.object_id")) +
                     QStringLiteral(" FROM sys.sql_expression_dependencies d JOIN sys.objects o ON o.object_id=d.referencing_id "
                                    "LEFT JOIN sys.sql_modules m ON m.object_id=o.object_id "
                                    "WHERE d.referenced_id=OBJECT_ID(?) AND d.referencing_id<>d.referenced_id AND ") +
                     which,
                 [&](const ado::recordset& rs) {
                     into.push_back({text(rs, u"s"), text(rs, u"n"), yes(rs, u"may"), context_of(rs)});
                 });
    };
    read_dependents(QStringLiteral("d.is_schema_bound_reference=1"), kept.schema_bound);
    read_dependents(QStringLiteral("d.is_schema_bound_reference=0 AND o.type='V'"), kept.views);
    read_dependents(QStringLiteral("d.is_schema_bound_reference=0 AND o.type IN ('FN','IF','TF')"), kept.functions);
    each_row(QStringLiteral("SELECT i.name AS k FROM sys.fulltext_indexes f JOIN sys.indexes i "
                            "ON i.object_id=f.object_id AND i.index_id=f.unique_index_id WHERE f.object_id=OBJECT_ID(?)"),
             [&](const ado::recordset& rs) { kept.fulltext_key = text(rs, u"k"); });
    each_row(QStringLiteral("SELECT COUNT(*) AS n FROM sys.change_tracking_tables WHERE object_id=OBJECT_ID(?)"),
             [&](const ado::recordset& rs) { kept.change_tracking = rs.collect_ref(u"n").int_payload() > 0; });
    // Asked of OBJECTPROPERTY, which answers NULL where the server is older than the property,
    // rather than of sys.tables, whose columns such a server does not have.
    each_row(QStringLiteral("SELECT ISNULL(OBJECTPROPERTY(o.id, 'TableTemporalType'), 0) AS tt, "
                            "ISNULL(OBJECTPROPERTY(o.id, 'TableIsMemoryOptimized'), 0) AS mo, USER_NAME() AS u "
                            "FROM (SELECT OBJECT_ID(?) AS id) AS o"),
             [&](const ado::recordset& rs) {
                 kept.temporal_type = int(rs.collect_ref(u"tt").int_payload());
                 kept.memory_optimized = yes(rs, u"mo");
                 kept.login_user = text(rs, u"u");
             });
    return kept;
}

std::int64_t rebuild_with_identity_on_sql_server(ado::connection& conn, const QString& table)
{
    const sql_server_rebuild plan = sql_server_identity_rebuild(table, read_sql_server_table(conn, table));
    if (!plan.refusal.isEmpty())
        throw ado::database_error(QStringLiteral("ODBC"), plan.refusal);
    std::int64_t fresh = 0;
    if (!plan.count_fresh.isEmpty()) {
        ado::recordset counted = conn.execute(plan.count_fresh);
        fresh = counted.eof() ? 0 : counted.collect_at(0).int_payload();
    }
    for (const QString& sql : plan.before_copy)
        conn.execute(sql);
    if (plan.identity_insert_on.isEmpty()) {
        conn.execute(plan.copy);
    } else {
        conn.execute(plan.identity_insert_on);
        try {
            conn.execute(plan.copy);
        } catch (const ado::database_error&) {
            // The session would keep it on and refuse it for the next table.
            try {
                conn.execute(plan.identity_insert_off);
            } catch (const ado::database_error&) {
            }
            throw;
        }
        conn.execute(plan.identity_insert_off);
    }
    for (const QString& sql : plan.after_copy)
        conn.execute(sql);
    return fresh;
}
