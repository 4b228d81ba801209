/*
 * Builders and readers shared by the movement tests. purchase fills every field of a purchase with
 * fixed values. lot_of turns that purchase into a stock-in lot holding all of it, and stock_out_of
 * copies a lot into a stock-out of a given quantity. The readers fetch one column of one row by id
 * through row_of, or dump whole tables as text so that two dumps can be compared.
 */
#pragma once

// Small builders and read-backs shared by the movement tests.

#include "data/convert.h"
#include "data/records/copy_caigou_to_ruku.h"
#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

#include <QString>
#include <QStringList>

namespace samples {

// The material and supplier ids 3 and 5 are fixed. The default purchase day, 1 March 09:30,
// precedes the lot's stock-in date set in lot_of.
inline jgshipin_caigou purchase(const QString& name, double num, ado::ole_date day = {2024, 3, 1, 9, 30, 0})
{
    jgshipin_caigou p;
    p.shipin_id = 3;
    p.ghs_id = 5;
    p.name = name;
    p.danwei = QStringLiteral("公斤");
    p.guige = QStringLiteral("袋装");
    p.type = QStringLiteral("粮油");
    p.qiye_name = QStringLiteral("北方粮油");
    p.cunfangdi = QStringLiteral("一号库");
    p.gonghuoshang = QStringLiteral("东城供货");
    p.ghs_lianxi = QStringLiteral("李四 123");
    p.shengchan_riqi = ado::ole_date(2024, 2, 1);
    p.shengchan_pihao = QStringLiteral("P-7");
    p.caigou_riqi = day;
    p.baozhi_riqi = ado::ole_date(2024, 9, 1);
    p.num = num;
    p.price = 4.5;
    p.caigou_user = QStringLiteral("王五");
    p.xiangmu = QStringLiteral("一食堂");
    p.danjuhao = QStringLiteral("D-001");
    return p;
}

// The lot the stock-in dialog builds from a purchase: everything in stock.
inline jgshipin_ruku lot_of(const jgshipin_caigou& p)
{
    jgshipin_ruku r;
    copy_caigou_to_ruku(r, p);
    // Stock-in happens the morning after the default purchase day. Setting kucun_num to the
    // purchased quantity puts the whole purchase in stock.
    r.ruku_riqi = ado::ole_date(2024, 3, 2, 8, 0, 0);
    r.ruku_user = QStringLiteral("赵六");
    r.kucun_num = p.num;
    return r;
}

// The stock-out the stock-out dialog builds from a lot.
inline jgshipin_chuku stock_out_of(const jgshipin_ruku& lot, double num)
{
    jgshipin_chuku c;
    // Assigning through the base reference copies the material fields. The purchase and lot fields
    // follow one by one, and kucun_num is the lot's stock at build time, not after this stock-out.
    static_cast<jgshipin_info&>(c) = lot;
    c.caigou_id = lot.caigou_id;
    c.xiangmu = lot.xiangmu;
    c.danjuhao = lot.danjuhao;
    c.caigou_user = lot.caigou_user;
    c.caigou_riqi = lot.caigou_riqi;
    c.baozhi_riqi = lot.baozhi_riqi;
    c.num = lot.num;
    c.price = lot.price;
    c.pici = lot.pici;
    c.ruku_id = lot.ruku_id;
    c.ruku_user = lot.ruku_user;
    c.ruku_riqi = lot.ruku_riqi;
    c.kucun_num = lot.kucun_num;
    c.chuku_price = lot.chuku_price;
    c.chuku_riqi = ado::ole_date(2024, 3, 5, 11, 0, 0);
    c.chuku_num = num;
    c.chuku_user = QStringLiteral("钱七");
    c.ck_xiangmu = QStringLiteral("午餐");
    c.ck_danhao = QStringLiteral("C-9");
    return c;
}

// Only the id is bound as a parameter. The table and key are concatenated, so callers pass fixed
// names.
inline ado::recordset row_of(ado::connection& conn, const QString& table, const QString& key, int id)
{
    return conn.execute(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + key +
                            QStringLiteral("=?"),
                        {ado::variant(std::int32_t(id))});
}

inline double lot_stock(ado::connection& conn, int ruku_id)
{
    return variant_to_double(row_of(conn, QStringLiteral("shipin_ruku"), QStringLiteral("ruku_id"), ruku_id)
                                 .collect(u"kucun_num"));
}

// Reads the stock quantity stored on the stock-out row itself, as distinct from lot_stock's figure
// on the lot.
inline double snapshot(ado::connection& conn, int chuku_id)
{
    return variant_to_double(
        row_of(conn, QStringLiteral("shipin_chuku"), QStringLiteral("chuku_id"), chuku_id)
            .collect(u"kucun_num"));
}

inline int status_of(ado::connection& conn, int caigou_id)
{
    return variant_to_int(
        row_of(conn, QStringLiteral("shipin_caigou"), QStringLiteral("caigou_id"), caigou_id)
            .collect(u"zhuangtai"));
}

// The log as "fangshi neirong" lines, oldest first.
inline QStringList log_lines(ado::connection& conn)
{
    QStringList out;
    ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM caozuo_jilu ORDER BY id"));
    // Each line is the kind, a space, then the entry's text.
    for (; !rs.eof(); rs.move_next())
        out << variant_to_string(rs.collect(u"fangshi")) + u' ' +
                   variant_to_string(rs.collect(u"neirong"));
    return out;
}

// A row's fields as text, in their order.
inline QString row_text(const ado::recordset& rs)
{
    QString out;
    // Every field is followed by '|', so an empty field still shows its place.
    for (int i = 0; i < rs.field_count(); ++i)
        out += variant_to_string(rs.collect_at(i)) + u'|';
    return out + u'\n';
}

// Each query is ordered by its key, so two dumps of the same rows give the same text.
const char* const movement_table_queries[] = {"SELECT * FROM shipin_caigou ORDER BY caigou_id",
                                              "SELECT * FROM shipin_ruku ORDER BY ruku_id",
                                              "SELECT * FROM shipin_chuku ORDER BY chuku_id",
                                              "SELECT * FROM caozuo_jilu ORDER BY id"};

// Every row a query reads, as text, closed by a "--" line.
inline QString rows_text(ado::connection& conn, const char* sql)
{
    QString out;
    for (ado::recordset rs = conn.execute(QString::fromLatin1(sql)); !rs.eof(); rs.move_next())
        out += row_text(rs);
    // The closing -- line still marks a table that holds no rows.
    return out + QStringLiteral("--\n");
}

// Every row of the three movement tables and the log as text, to show that a refusal changed
// nothing.
inline QString movement_tables(ado::connection& conn)
{
    QString out;
    for (const char* sql : movement_table_queries)
        out += rows_text(conn, sql);
    return out;
}

} // namespace samples
