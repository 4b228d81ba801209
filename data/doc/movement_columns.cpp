#include "data/doc/movement_columns.h"

#include "data/convert.h"

#include "platform/ado/database_error.h"

int column_at(const ado::recordset& rs, QStringView name)
{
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
      type(column_at(rs, u"type")),
      shengchan_riqi(column_at(rs, u"shengchan_riqi")),
      shengchan_pihao(column_at(rs, u"shengchan_pihao"))
{
}

void material_columns::read(const ado::recordset& rs, jgshipin_info& r) const
{
    r.shipin_id = variant_to_int(rs.collect_at(shipin_id));
    r.name = variant_to_string(rs.collect_at(name));
    r.danwei = variant_to_string(rs.collect_at(danwei));
    r.cunfangdi = variant_to_string(rs.collect_at(cunfangdi));
    r.ghs_lianxi = variant_to_string(rs.collect_at(ghs_lianxi));
    r.ghs_other_zheng = variant_to_string(rs.collect_at(ghs_other_zheng));
    r.ghs_xukezheng = variant_to_string(rs.collect_at(ghs_xukezheng));
    r.ghs_zhizhao = variant_to_string(rs.collect_at(ghs_zhizhao));
    r.gonghuoshang = variant_to_string(rs.collect_at(gonghuoshang));
    r.ghs_id = variant_to_int(rs.collect_at(ghs_id));
    r.qiye_name = variant_to_string(rs.collect_at(qiye_name));
    r.type = variant_to_string(rs.collect_at(type));
    r.shengchan_riqi = variant_to_date(rs.collect_at(shengchan_riqi));
    r.shengchan_pihao = variant_to_string(rs.collect_at(shengchan_pihao));
}

void write_material_part(ado::recordset& rs, const jgshipin_info& r, bool with_ids)
{
    if (with_ids)
        rs.set_collect(u"shipin_id", int_value(r.shipin_id));
    rs.set_collect(u"name", r.name);
    rs.set_collect(u"danwei", r.danwei);
    rs.set_collect(u"cunfangdi", r.cunfangdi);
    rs.set_collect(u"ghs_lianxi", r.ghs_lianxi);
    rs.set_collect(u"ghs_other_zheng", r.ghs_other_zheng);
    rs.set_collect(u"ghs_xukezheng", r.ghs_xukezheng);
    rs.set_collect(u"ghs_zhizhao", r.ghs_zhizhao);
    rs.set_collect(u"gonghuoshang", r.gonghuoshang);
    if (with_ids)
        rs.set_collect(u"ghs_id", int_value(r.ghs_id));
    rs.set_collect(u"qiye_name", r.qiye_name);
    rs.set_collect(u"type", r.type);
    rs.set_collect(u"shengchan_riqi", r.shengchan_riqi);
    rs.set_collect(u"shengchan_pihao", r.shengchan_pihao);
}
