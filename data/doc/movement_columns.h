#pragma once

#include "data/doc/text_pool.h"
#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_info.h"
#include "data/records/jgshipin_ruku.h"

#include "platform/ado/recordset.h"

#include <QStringView>

#include <initializer_list>
#include <vector>

// Column access shared by the material, purchase, stock-in and stock-out operations.

// Whether a stored row is still the one a dialog or list read, column table by column table:
// the values each table reads, compared as what they mean (texts exactly as read, dates as
// moments, numbers as numbers). A change is saved only over an unchanged row.
bool same_date(const ado::ole_date& a, const ado::ole_date& b);

// The position of a column in a result; throws ado::database_error when it has none. Loaders
// look their columns up once per result instead of once per row.
int column_at(const ado::recordset& rs, QStringView name);

// The columns a material's own row and every movement row share (guige apart: each operation
// reads and writes it on its own terms).
struct material_columns {
    explicit material_columns(const ado::recordset& rs);
    // Reads the current row's shared material fields into r; the others stay. Texts go
    // through the load's pool (the purchase and stock-out numbers and the batch, which differ
    // row by row, do not).
    void read(const ado::recordset& rs, jgshipin_info& r, text_pool& texts) const;
    // The fields read fills, alike in a and b.
    static bool same(const jgshipin_info& a, const jgshipin_info& b);

    int shipin_id, name, danwei, cunfangdi, ghs_lianxi, ghs_other_zheng, ghs_xukezheng,
        ghs_zhizhao, gonghuoshang, ghs_id, qiye_name, type;
};

// What every movement table stores alike: the material part with its production date and
// batch, and the purchase fields (a purchase's own, a copy in its lots and stock-outs).
struct purchase_columns {
    explicit purchase_columns(const ado::recordset& rs);
    template <class R>
    void read(const ado::recordset& rs, R& r, text_pool& texts) const;
    template <class R>
    static bool same(const R& a, const R& b);

    material_columns material;
    int shengchan_riqi, shengchan_pihao, caigou_id, xiangmu, danjuhao, caigou_user, caigou_riqi,
        baozhi_riqi, num, price, pici, guige;
};

// The lot fields a stock-in stores and its stock-outs copy.
struct lot_columns {
    explicit lot_columns(const ado::recordset& rs);
    template <class R>
    void read(const ado::recordset& rs, R& r, text_pool& texts) const;
    template <class R>
    static bool same(const R& a, const R& b);

    int ruku_id, ruku_user, ruku_riqi, kucun_num, chuku_price;
};

// Whole rows of the movement tables: construct on a result that has a row (an empty result
// may name no columns), then read each row. baozhi_days has no column and keeps its default.
// A reader lives for one load and shares the equal reference texts of the rows it reads.
class purchase_reader {
public:
    explicit purchase_reader(const ado::recordset& rs);
    jgshipin_caigou read(const ado::recordset& rs) const;
    // The status apart: it belongs to the stock-in operations, and a change never writes it.
    static bool same(const jgshipin_caigou& a, const jgshipin_caigou& b);

private:
    purchase_columns m_purchase;
    int m_zhuangtai;
    mutable text_pool m_texts;
};

class lot_reader {
public:
    explicit lot_reader(const ado::recordset& rs);
    jgshipin_ruku read(const ado::recordset& rs) const;
    static bool same(const jgshipin_ruku& a, const jgshipin_ruku& b);

private:
    purchase_columns m_purchase;
    lot_columns m_lot;
    mutable text_pool m_texts;
};

class stock_out_reader {
public:
    explicit stock_out_reader(const ado::recordset& rs);
    jgshipin_chuku read(const ado::recordset& rs) const;
    static bool same(const jgshipin_chuku& a, const jgshipin_chuku& b);

private:
    purchase_columns m_purchase;
    lot_columns m_lot;
    int m_chuku_id, m_chuku_riqi, m_chuku_user, m_chuku_num, m_chuku_yuanyin, m_ck_xiangmu,
        m_ck_danhao;
    mutable text_pool m_texts;
};

// Sets the material's texts and supplier name, which every movement row copies from its
// material (ids, storage place and dates apart).
void write_material_texts(ado::recordset& rs, const jgshipin_info& r);

// Sets the material part of the current row: with_ids writes shipin_id and ghs_id too, which
// only an add does (a change never moves a movement to another material or supplier).
void write_material_part(ado::recordset& rs, const jgshipin_info& r, bool with_ids);

// Sets the purchase fields of the current row (caigou_id, zhuangtai and guige apart).
void write_purchase_part(ado::recordset& rs, const jgshipin_caigou& r);
void write_purchase_part(ado::recordset& rs, const jgshipin_ruku& r);
void write_purchase_part(ado::recordset& rs, const jgshipin_chuku& r);

// Sets the lot fields of the current row (ruku_id apart).
void write_lot_part(ado::recordset& rs, const jgshipin_ruku& r);
void write_lot_part(ado::recordset& rs, const jgshipin_chuku& r);

// A column and the value a change gives it.
struct column_value {
    QStringView column;
    ado::variant value;
};

// The copied columns whose value a change alters, found against the stored row of the changed
// record read before it is rewritten. The rows that copy the record get only these: a copy that
// a row holds on its own terms (a stock-out's unit written by a change of its own, or by
// another tool) changes only when the record's value does. Values compare as what they mean:
// texts exactly, dates as dates (any stored form), numbers as numbers.
class changed_copies {
public:
    explicit changed_copies(const ado::recordset& stored) : m_stored(stored) {}

    // A column copied on its own.
    changed_copies& column(QStringView name, ado::variant value);
    // Columns that name one thing together (a supplier's id and texts): all of them when any
    // one differs, so a row never pairs one supplier's name with another's papers.
    changed_copies& group(std::initializer_list<column_value> columns);

    std::vector<column_value> take() { return std::move(m_changed); }

private:
    bool differs(const column_value& c) const;

    const ado::recordset& m_stored;
    std::vector<column_value> m_changed;
};

// Sets the columns on the current row.
void write_columns(ado::recordset& rs, const std::vector<column_value>& columns);

// Values as the tables take them.
inline ado::variant int_value(int v) { return ado::variant(std::int32_t(v)); }
// A whole-day comparison binds the calendar day alone.
inline ado::variant day_value(const ado::ole_date& d) { return ado::variant(d.date_only()); }
