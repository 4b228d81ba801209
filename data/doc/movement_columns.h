#pragma once

#include "data/records/jgshipin_info.h"

#include "platform/ado/recordset.h"

#include <QStringView>

// Column access shared by the purchase, stock-in and stock-out operations.

// The position of a column in a result; throws ado::database_error when it has none. Loaders
// look their columns up once per result instead of once per row.
int column_at(const ado::recordset& rs, QStringView name);

// The material part as the movement tables store it.
struct material_columns {
    explicit material_columns(const ado::recordset& rs);
    // Reads the current row's material part into r (baozhi_days has no column and stays).
    void read(const ado::recordset& rs, jgshipin_info& r) const;

    int shipin_id, name, danwei, cunfangdi, ghs_lianxi, ghs_other_zheng, ghs_xukezheng,
        ghs_zhizhao, gonghuoshang, ghs_id, qiye_name, type, shengchan_riqi, shengchan_pihao;
};

// Sets the material part of the current row: with_ids writes shipin_id and ghs_id too, which
// only an add does (a change never moves a movement to another material or supplier).
void write_material_part(ado::recordset& rs, const jgshipin_info& r, bool with_ids);

// Values as the tables take them.
inline ado::variant int_value(int v) { return ado::variant(std::int32_t(v)); }
// A whole-day comparison binds the calendar day alone.
inline ado::variant day_value(const ado::ole_date& d) { return ado::variant(d.date_only()); }
