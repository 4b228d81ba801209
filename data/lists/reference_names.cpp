/*
 * Gives the names and keys of one reference table from the document. Each table except stock-out
 * projects loads its full rows into a local vector through the matching document loader, then
 * keeps only name and id. Stock-out project names are read straight into the output. The loader's
 * result text is passed back unchanged.
 */
#include "data/lists/reference_names.h"

#include "data/clarquent_doc.h"
#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jgxiangmu_info.h"

namespace {

template <typename Record>
std::vector<reference_name> names_of(const std::vector<Record>& rows)
{
    std::vector<reference_name> out;
    out.reserve(rows.size());
    for (const Record& r : rows)
        out.push_back({r.name, r.id});
    return out;
}

// Loads the rows with `load` and keeps their names, also those read before a failure.
template <typename Record, typename Load>
QString load_names(Load load, std::vector<reference_name>& out)
{
    std::vector<Record> rows;
    const QString result = load(rows);
    out = names_of(rows);
    return result;
}

} // namespace

QString load_reference_names(ClarquentDoc& doc, reference_table table,
                             std::vector<reference_name>& out)
{
    // One default query serves every name table; suppliers take their own query type, also
    // default.
    const jgname_query all_names;
    switch (table) {
    case reference_table::projects:
        return load_names<jgxiangmu_info>(
            [&](auto& rows) { return doc.load_xiangmu_info(all_names, rows); }, out);
    case reference_table::categories:
        return load_names<jgshipin_type>(
            [&](auto& rows) { return doc.load_shipin_type(all_names, rows); }, out);
    case reference_table::units:
        return load_names<jgjiliangdanwei>(
            [&](auto& rows) { return doc.load_jiliangdanwei(all_names, rows); }, out);
    case reference_table::guige:
        return load_names<jgjiliangdanwei>(
            [&](auto& rows) { return doc.load_guige_info(all_names, rows); }, out);
    case reference_table::suppliers:
        return load_names<jggonghuoshang_info>(
            [&](auto& rows) { return doc.load_gonghuoshang_info(jggonghuoshang_info_query{}, rows); },
            out);
    case reference_table::stock_out_projects:
        // Emptied first, since this loader writes into out itself.
        out.clear();
        return doc.load_chuku_xiangmu_names(out);
    }
    return {};
}
