/*
 * Reads the shared columns of the material, purchase, stock-in and stock-out rows into records,
 * compares records, and writes those columns back. A reader is built on a result that has a row:
 * its constructor looks up every column position once with column_at, and each read then fills a
 * copy of a cached blank record row by row, pooling its texts in the reader's text_pool.
 * purchase_columns holds a material_columns, and the lot and stock-out readers add lot_columns and
 * their own columns on top. The static same functions compare two records field by field, dates
 * through same_date. On the write side, changed_copies keeps only the columns whose new value
 * differs from the stored row, and write_columns then sets them on the current row.
 */
#include "data/doc/movement_columns.h"

#include "data/convert.h"
#include "data/moment.h"

#include "platform/ado/database_error.h"

// Two dates match only when their status matches. Where they are valid, moment::same decides; two
// invalid dates of the same status count as the same.
bool same_date(const ado::ole_date& a, const ado::ole_date& b)
{
    // Texts the reader cannot take stay as they are: two of them are as unchanged as they can be
    // told.
    return a.status() == b.status() && (!a.is_valid() || moment::same(a, b));
}

int column_at(const ado::recordset& rs, QStringView name)
{
    // A negative index means the result has no column of that name. It becomes an
    // ado::database_error with the not-found code, and the column's name is appended to the text
    // so the message shows which column was missing.
    const int i = rs.field_index(name);
    if (i < 0)
        throw ado::database_error(
            QStringLiteral("ADODB.Recordset"),
            QStringLiteral("Item cannot be found in the collection corresponding to the "
                           "requested name or ordinal: ") +
                name.toString(),
            ado::DB_E_ITEMNOTFOUND);
    return i;
}

namespace {

// A record for a row to be read into. The readers set every field that has a column, so one
// blank record serves every row: constructing the defaults reads the clock for each date.
template <class R>
R blank_record()
{
    // The static is built once for each record type, so the defaults read the clock once and not
    // once per row. Each call returns a copy that the reader then overwrites.
    static const R blank{};
    return blank;
}

} // namespace

// Every position is looked up here, so a result that lacks any of these columns throws before any
// row is read.
material_columns::material_columns(const ado::recordset& rs)
    : shipin_id(column_at(rs, u"shipin_id")),
      name(column_at(rs, u"name")),
      danwei(column_at(rs, u"danwei")),
      cunfangdi(column_at(rs, u"cunfangdi")),
      ghs_lianxi(column_at(rs, u"ghs_lianxi")),
      ghs_other_zheng(column_at(rs, u"ghs_other_zheng")),
      ghs_xukezheng(column_at(rs, u"ghs_xukezheng")),
      ghs_zhizhao(column_at(rs, u"ghs_zhizhao")),
      gonghuoshang(column_at(rs, u"gonghuoshang")),
      ghs_id(column_at(rs, u"ghs_id")),
      qiye_name(column_at(rs, u"qiye_name")),
      type(column_at(rs, u"type"))
{
}

// The two ids are read as ints. Every other field here goes through the pool, so rows with equal
// texts share them.
void material_columns::read(const ado::recordset& rs, jgshipin_info& r, text_pool& texts) const
{
    r.shipin_id = cell_to_int(rs.cell_at(shipin_id));
    r.name = texts.text(rs.cell_at(name));
    r.danwei = texts.text(rs.cell_at(danwei));
    r.cunfangdi = texts.text(rs.cell_at(cunfangdi));
    r.ghs_lianxi = texts.text(rs.cell_at(ghs_lianxi));
    r.ghs_other_zheng = texts.text(rs.cell_at(ghs_other_zheng));
    r.ghs_xukezheng = texts.text(rs.cell_at(ghs_xukezheng));
    r.ghs_zhizhao = texts.text(rs.cell_at(ghs_zhizhao));
    r.gonghuoshang = texts.text(rs.cell_at(gonghuoshang));
    r.ghs_id = cell_to_int(rs.cell_at(ghs_id));
    r.qiye_name = texts.text(rs.cell_at(qiye_name));
    r.type = texts.text(rs.cell_at(type));
}

// The material part holds no dates, so every field compares with plain equality.
bool material_columns::same(const jgshipin_info& a, const jgshipin_info& b)
{
    return a.shipin_id == b.shipin_id && a.name == b.name && a.danwei == b.danwei &&
           a.cunfangdi == b.cunfangdi && a.ghs_lianxi == b.ghs_lianxi &&
           a.ghs_other_zheng == b.ghs_other_zheng && a.ghs_xukezheng == b.ghs_xukezheng &&
           a.ghs_zhizhao == b.ghs_zhizhao && a.gonghuoshang == b.gonghuoshang &&
           a.ghs_id == b.ghs_id && a.qiye_name == b.qiye_name && a.type == b.type;
}

// material is declared first, so its lookups run and can throw before the purchase columns are
// looked up.
purchase_columns::purchase_columns(const ado::recordset& rs)
    : material(rs),
      shengchan_riqi(column_at(rs, u"shengchan_riqi")),
      shengchan_pihao(column_at(rs, u"shengchan_pihao")),
      caigou_id(column_at(rs, u"caigou_id")),
      xiangmu(column_at(rs, u"xiangmu")),
      danjuhao(column_at(rs, u"danjuhao")),
      caigou_user(column_at(rs, u"caigou_user")),
      caigou_riqi(column_at(rs, u"caigou_riqi")),
      baozhi_riqi(column_at(rs, u"baozhi_riqi")),
      num(column_at(rs, u"num")),
      price(column_at(rs, u"price")),
      pici(column_at(rs, u"pici")),
      guige(column_at(rs, u"guige"))
{
}

// r is passed to material.read as a jgshipin_info, so R must be a record type that binds to it.
// All three movement records passed here do.
template <class R>
void purchase_columns::read(const ado::recordset& rs, R& r, text_pool& texts) const
{
    material.read(rs, r, texts);
    r.shengchan_riqi = cell_to_date(rs.cell_at(shengchan_riqi));
    r.shengchan_pihao = cell_to_string(rs.cell_at(shengchan_pihao));
    r.caigou_id = cell_to_int(rs.cell_at(caigou_id));
    r.xiangmu = texts.text(rs.cell_at(xiangmu));
    r.danjuhao = cell_to_string(rs.cell_at(danjuhao));
    r.caigou_user = texts.text(rs.cell_at(caigou_user));
    r.caigou_riqi = cell_to_date(rs.cell_at(caigou_riqi));
    r.baozhi_riqi = cell_to_date(rs.cell_at(baozhi_riqi));
    r.num = cell_to_double(rs.cell_at(num));
    r.price = cell_to_double(rs.cell_at(price));
    r.pici = cell_to_int(rs.cell_at(pici));
    r.guige = texts.text(rs.cell_at(guige));
}

// Dates go through same_date, so a stored date that reads as the same moment counts as unchanged.
// num and price must be exactly equal as doubles.
template <class R>
bool purchase_columns::same(const R& a, const R& b)
{
    return material_columns::same(a, b) && same_date(a.shengchan_riqi, b.shengchan_riqi) &&
           a.shengchan_pihao == b.shengchan_pihao && a.caigou_id == b.caigou_id &&
           a.xiangmu == b.xiangmu && a.danjuhao == b.danjuhao && a.caigou_user == b.caigou_user &&
           same_date(a.caigou_riqi, b.caigou_riqi) && same_date(a.baozhi_riqi, b.baozhi_riqi) &&
           a.num == b.num && a.price == b.price && a.pici == b.pici && a.guige == b.guige;
}

lot_columns::lot_columns(const ado::recordset& rs)
    : ruku_id(column_at(rs, u"ruku_id")),
      ruku_user(column_at(rs, u"ruku_user")),
      ruku_riqi(column_at(rs, u"ruku_riqi")),
      kucun_num(column_at(rs, u"kucun_num")),
      chuku_price(column_at(rs, u"chuku_price"))
{
}

// Of the lot fields, only ruku_user is a text that goes through the pool.
template <class R>
void lot_columns::read(const ado::recordset& rs, R& r, text_pool& texts) const
{
    r.ruku_id = cell_to_int(rs.cell_at(ruku_id));
    r.ruku_user = texts.text(rs.cell_at(ruku_user));
    r.ruku_riqi = cell_to_date(rs.cell_at(ruku_riqi));
    r.kucun_num = cell_to_double(rs.cell_at(kucun_num));
    r.chuku_price = cell_to_double(rs.cell_at(chuku_price));
}

template <class R>
bool lot_columns::same(const R& a, const R& b)
{
    return a.ruku_id == b.ruku_id && a.ruku_user == b.ruku_user &&
           same_date(a.ruku_riqi, b.ruku_riqi) && a.kucun_num == b.kucun_num &&
           a.chuku_price == b.chuku_price;
}

purchase_reader::purchase_reader(const ado::recordset& rs)
    : m_purchase(rs), m_zhuangtai(column_at(rs, u"zhuangtai"))
{
}

// Starting from the blank means fields with no column, such as baozhi_days, keep their default.
// zhuangtai is read here because it is not part of purchase_columns.
jgshipin_caigou purchase_reader::read(const ado::recordset& rs) const
{
    jgshipin_caigou r = blank_record<jgshipin_caigou>();
    m_purchase.read(rs, r, m_texts);
    r.zhuangtai = cell_to_int(rs.cell_at(m_zhuangtai));
    return r;
}

bool purchase_reader::same(const jgshipin_caigou& a, const jgshipin_caigou& b)
{
    return purchase_columns::same(a, b);
}

// m_purchase and m_lot are built in declaration order, and each looks up its own columns on the
// same result.
lot_reader::lot_reader(const ado::recordset& rs) : m_purchase(rs), m_lot(rs) {}

jgshipin_ruku lot_reader::read(const ado::recordset& rs) const
{
    jgshipin_ruku r = blank_record<jgshipin_ruku>();
    m_purchase.read(rs, r, m_texts);
    m_lot.read(rs, r, m_texts);
    return r;
}

bool lot_reader::same(const jgshipin_ruku& a, const jgshipin_ruku& b)
{
    return purchase_columns::same(a, b) && lot_columns::same(a, b);
}

stock_out_reader::stock_out_reader(const ado::recordset& rs)
    : m_purchase(rs),
      m_lot(rs),
      m_chuku_id(column_at(rs, u"chuku_id")),
      m_chuku_riqi(column_at(rs, u"chuku_riqi")),
      m_chuku_user(column_at(rs, u"chuku_user")),
      m_chuku_num(column_at(rs, u"chuku_num")),
      m_chuku_yuanyin(column_at(rs, u"chuku_yuanyin")),
      m_ck_xiangmu(column_at(rs, u"ck_xiangmu")),
      m_ck_danhao(column_at(rs, u"ck_danhao"))
{
}

// Reads the purchase part, then the lot part, then the stock-out's own columns, all into one fresh
// copy of the blank.
jgshipin_chuku stock_out_reader::read(const ado::recordset& rs) const
{
    jgshipin_chuku r = blank_record<jgshipin_chuku>();
    m_purchase.read(rs, r, m_texts);
    m_lot.read(rs, r, m_texts);
    r.chuku_id = cell_to_int(rs.cell_at(m_chuku_id));
    r.chuku_riqi = cell_to_date(rs.cell_at(m_chuku_riqi));
    r.chuku_user = m_texts.text(rs.cell_at(m_chuku_user));
    r.chuku_num = cell_to_double(rs.cell_at(m_chuku_num));
    r.chuku_yuanyin = m_texts.text(rs.cell_at(m_chuku_yuanyin));
    r.ck_xiangmu = m_texts.text(rs.cell_at(m_ck_xiangmu));
    r.ck_danhao = cell_to_string(rs.cell_at(m_ck_danhao));
    return r;
}

bool stock_out_reader::same(const jgshipin_chuku& a, const jgshipin_chuku& b)
{
    return purchase_columns::same(a, b) && lot_columns::same(a, b) && a.chuku_id == b.chuku_id &&
           same_date(a.chuku_riqi, b.chuku_riqi) && a.chuku_user == b.chuku_user &&
           a.chuku_num == b.chuku_num && a.chuku_yuanyin == b.chuku_yuanyin &&
           a.ck_xiangmu == b.ck_xiangmu && a.ck_danhao == b.ck_danhao;
}

void write_material_texts(ado::recordset& rs, const jgshipin_info& r)
{
    rs.set_collect(u"name", r.name);
    rs.set_collect(u"danwei", r.danwei);
    rs.set_collect(u"ghs_lianxi", r.ghs_lianxi);
    rs.set_collect(u"ghs_other_zheng", r.ghs_other_zheng);
    rs.set_collect(u"ghs_xukezheng", r.ghs_xukezheng);
    rs.set_collect(u"ghs_zhizhao", r.ghs_zhizhao);
    rs.set_collect(u"gonghuoshang", r.gonghuoshang);
    rs.set_collect(u"qiye_name", r.qiye_name);
    rs.set_collect(u"type", r.type);
}

// The production date and batch belong to the material part, so they are written here and not with
// the purchase fields.
void write_material_part(ado::recordset& rs, const jgshipin_info& r, bool with_ids)
{
    if (with_ids) {
        rs.set_collect(u"shipin_id", int_value(r.shipin_id));
        rs.set_collect(u"ghs_id", int_value(r.ghs_id));
    }
    write_material_texts(rs, r);
    rs.set_collect(u"cunfangdi", r.cunfangdi);
    rs.set_collect(u"shengchan_riqi", r.shengchan_riqi);
    rs.set_collect(u"shengchan_pihao", r.shengchan_pihao);
}

namespace {

// pici is bound as a 32-bit int through int_value. num and price go in as doubles.
template <class R>
void write_purchase_fields(ado::recordset& rs, const R& r)
{
    rs.set_collect(u"caigou_riqi", r.caigou_riqi);
    rs.set_collect(u"baozhi_riqi", r.baozhi_riqi);
    rs.set_collect(u"caigou_user", r.caigou_user);
    rs.set_collect(u"danjuhao", r.danjuhao);
    rs.set_collect(u"num", r.num);
    rs.set_collect(u"price", r.price);
    rs.set_collect(u"xiangmu", r.xiangmu);
    rs.set_collect(u"pici", int_value(r.pici));
}

template <class R>
void write_lot_fields(ado::recordset& rs, const R& r)
{
    rs.set_collect(u"ruku_riqi", r.ruku_riqi);
    rs.set_collect(u"ruku_user", r.ruku_user);
    rs.set_collect(u"kucun_num", r.kucun_num);
    rs.set_collect(u"chuku_price", r.chuku_price);
}

} // namespace

// The three overloads forward to one template, so the header accepts only these record types.
void write_purchase_part(ado::recordset& rs, const jgshipin_caigou& r)
{
    write_purchase_fields(rs, r);
}

void write_purchase_part(ado::recordset& rs, const jgshipin_ruku& r)
{
    write_purchase_fields(rs, r);
}

void write_purchase_part(ado::recordset& rs, const jgshipin_chuku& r)
{
    write_purchase_fields(rs, r);
}

void write_lot_part(ado::recordset& rs, const jgshipin_ruku& r)
{
    write_lot_fields(rs, r);
}

void write_lot_part(ado::recordset& rs, const jgshipin_chuku& r)
{
    write_lot_fields(rs, r);
}

// The comparison is chosen by the type of the new value. For example, a new double 3.0 against a
// stored decimal 3 takes the number branch and reads both as 3, so it does not differ.
bool changed_copies::differs(const column_value& c) const
{
    const ado::variant& stored = m_stored.collect_ref(c.column);
    switch (c.value.type()) {
    case ado::VT_BSTR:
    case ado::VT_LPSTR:
    case ado::VT_LPWSTR:
        // A stored value that is not text is turned into a string before the texts are compared.
        switch (stored.type()) {
        case ado::VT_BSTR:
        case ado::VT_LPSTR:
        case ado::VT_LPWSTR: return stored.text_payload() != c.value.text_payload();
        default: return variant_to_string(stored) != c.value.text_payload();
        }
    case ado::VT_DATE:
    case ado::VT_NULL: {
        // A null and an empty or invalid date both read as invalid and count as equal. A date that
        // exists on only one side differs.
        const ado::ole_date was = variant_to_date(stored), now = variant_to_date(c.value);
        return was.is_valid() != now.is_valid() || (now.is_valid() && !(was == now));
    }
    case ado::VT_R4:
    case ado::VT_R8:
    case ado::VT_DECIMAL: return variant_to_double(stored) != variant_to_double(c.value);
    // Every other type, such as ints and bools, compares as ints.
    default: return variant_to_int(stored) != variant_to_int(c.value);
    }
}

changed_copies& changed_copies::column(QStringView name, ado::variant value)
{
    column_value c{name, std::move(value)};
    // An unchanged column adds nothing, so calling column again for an unchanged value is
    // harmless.
    if (differs(c))
        m_changed.push_back(std::move(c));
    return *this;
}

// If ghs_id alone differs in a group of ghs_id and gonghuoshang, both are appended. If no member
// differs, nothing is appended.
changed_copies& changed_copies::group(std::initializer_list<column_value> columns)
{
    for (const column_value& c : columns) {
        if (differs(c)) {
            // The whole group is appended once, at the first member that differs. The loop then
            // stops, so no member is appended twice.
            m_changed.insert(m_changed.end(), columns.begin(), columns.end());
            break;
        }
    }
    return *this;
}

// Sets the columns in vector order and does not save the row. The caller still has to update it.
void write_columns(ado::recordset& rs, const std::vector<column_value>& columns)
{
    for (const auto& [column, value] : columns)
        rs.set_collect(column, value);
}
