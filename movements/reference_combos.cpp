#include "movements/reference_combos.h"

#include "data/clarquent_doc.h"
#include "data/convert.h"
#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jgxiangmu_info.h"

#include "platform/ui/message_sink.h"
#include "platform/ui/sorted_combo_box.h"

namespace {

struct named_row {
    QString name;
    int id = 0;
};

template <typename Record>
std::vector<named_row> names_of(const std::vector<Record>& rows)
{
    std::vector<named_row> out;
    out.reserve(rows.size());
    for (const Record& r : rows) {
        if constexpr (requires { r.id; })
            out.push_back({r.name, r.id});
        else
            out.push_back({r.name, 0});
    }
    return out;
}

QString load(ClarquentDoc& doc, reference_table table, std::vector<named_row>& out)
{
    const jgname_query all_names;
    QString result;
    switch (table) {
    case reference_table::projects: {
        std::vector<jgxiangmu_info> rows;
        result = doc.load_xiangmu_info(all_names, rows);
        out = names_of(rows);
        break;
    }
    case reference_table::categories: {
        std::vector<jgshipin_type> rows;
        result = doc.load_shipin_type(all_names, rows);
        out = names_of(rows);
        break;
    }
    case reference_table::units: {
        std::vector<jgjiliangdanwei> rows;
        result = doc.load_jiliangdanwei(all_names, rows);
        out = names_of(rows);
        break;
    }
    case reference_table::guige: {
        std::vector<jgjiliangdanwei> rows;
        result = doc.load_guige_info(all_names, rows);
        out = names_of(rows);
        break;
    }
    case reference_table::suppliers: {
        std::vector<jggonghuoshang_info> rows;
        result = doc.load_gonghuoshang_info(jggonghuoshang_info_query{}, rows);
        out = names_of(rows);
        break;
    }
    case reference_table::stock_out_projects: {
        std::vector<jgchuku_xiangmu> rows;
        result = doc.load_chuku_xiangmu(jgchuku_xiangmu_query{}, rows);
        out = names_of(rows);
        break;
    }
    }
    return result;
}

} // namespace

void fill_reference_combo(ClarquentDoc& doc, reference_table table, ui::sorted_combo_box& combo,
                          QWidget* owner, bool select_first)
{
    std::vector<named_row> rows;
    const QString result = load(doc, table, rows);
    if (result != result_ok)
        ui::show_message(result, QString(), ui::icon_none, ui::buttons_ok, owner);
    combo.set_sort_key(&get_pinyin_text);
    combo.reset_content();
    for (const named_row& r : rows)
        combo.set_item_data(combo.add_string(r.name), quintptr(r.id));
    combo.setCurrentIndex(select_first && combo.count() > 0 ? 0 : -1);
}
