/*
 * Runs four name-only reference screens from one class. Each name_table pairs a form with load,
 * add and remove calls on the document, and each subclass only picks a table. Buttons are wired in
 * the constructor, and on_initial_update sets up the single 名称 column and applies the permission
 * rule. Each handler reads the edit into m_name, calls the table on data_doc, updates the cached
 * m_rows and refills the list from that cache.
 */
#include "shell/maintenance/name_list_view.h"

#include "shell/maintenance/maintenance_templates.h"

#include "data/clarquent_doc.h"
#include "data/doc/result_text.h"
#include "data/records/jgchuku_xiangmu.h"
#include "data/settings/app_globals.h"

namespace {

// This filter serves the three tables that load through jgname_query; the edit's text is the value
// matched against the name column.
jgname_query name_filter(const QString& text)
{
    jgname_query q;
    q.item1.column = QStringLiteral("name");
    q.item1.op = 7;
    q.item1.value = text;
    q.item1.enabled = 1; // also when empty: then every row with a name
    return q;
}

using name_table = name_list_view::name_table;

// The trailing flag is has_modify_button; with false, only 删除 falls under the permission rule.
const name_table categories{
    &wuzhi_leibie_form,
    [](ClarquentDoc& doc, const QString& f, std::vector<jgshipin_type>& out) {
        return doc.load_shipin_type(name_filter(f), out);
    },
    [](ClarquentDoc& doc, jgshipin_type& r) { return doc.add_shipin_type(&r); },
    [](ClarquentDoc& doc, const QString& name) { return doc.delete_shipin_type(name); },
    false};

const name_table units{
    &jiliang_danwei_form,
    [](ClarquentDoc& doc, const QString& f, std::vector<jgshipin_type>& out) {
        return doc.load_jiliangdanwei(name_filter(f), out);
    },
    [](ClarquentDoc& doc, jgshipin_type& r) { return doc.add_jiliangdanwei(&r); },
    [](ClarquentDoc& doc, const QString& name) { return doc.delete_jiliangdanwei(name); },
    false};

const name_table specifications{
    &guige_info_form,
    [](ClarquentDoc& doc, const QString& f, std::vector<jgshipin_type>& out) {
        return doc.load_guige_info(name_filter(f), out);
    },
    [](ClarquentDoc& doc, jgshipin_type& r) { return doc.add_guige_info(&r); },
    [](ClarquentDoc& doc, const QString& name) { return doc.delete_guige_info(name); },
    false};

// Stock-out projects have their own record type. Each call therefore copies name and beizhu across
// to or from jgshipin_type, and a deletion passes a record that carries only the name.
const name_table stock_out_projects{
    &chuku_xiangmu_form,
    [](ClarquentDoc& doc, const QString& f, std::vector<jgshipin_type>& out) {
        jgchuku_xiangmu_query q;
        q.name.column = QStringLiteral("name");
        q.name.op = 7;
        q.name.value = f;
        q.name.enabled = 1;
        std::vector<jgchuku_xiangmu> rows;
        const QString result = doc.load_chuku_xiangmu(q, rows);
        // Rows are appended to out; nothing here clears it.
        for (const jgchuku_xiangmu& r : rows)
            out.push_back({r.name, r.beizhu});
        return result;
    },
    [](ClarquentDoc& doc, jgshipin_type& r) {
        jgchuku_xiangmu record;
        record.name = r.name;
        record.beizhu = r.beizhu;
        return doc.add_chuku_xiangmu(&record);
    },
    [](ClarquentDoc& doc, const QString& name) {
        jgchuku_xiangmu record;
        record.name = name;
        return doc.delete_chuku_xiangmu(&record);
    },
    true};

} // namespace

name_list_view::name_list_view(const name_table& table, QWidget* parent)
    : maintenance_list_view(table.form(), parent), m_table(table)
{
    on_button(maintenance_ids::query_button, [this] { on_query(); });
    on_button(maintenance_ids::add_button, [this] { on_add(); });
    on_button(maintenance_ids::delete_button, [this] { on_delete(); });
}

void name_list_view::do_data_exchange(ui::data_exchange& dx)
{
    dx.text(maintenance_ids::name_edit, m_name);
}

void name_list_view::on_initial_update()
{
    update_data(false);
    set_up_list({{QStringLiteral("名称"), 120}});
    // Only stock-out projects have a 修改 button, and it is removed together with 删除 for users
    // without the change right.
    if (m_table.has_modify_button)
        apply_permission_rule({maintenance_ids::modify_button, maintenance_ids::delete_button});
    else
        apply_permission_rule({maintenance_ids::delete_button});
    on_size_list_view();
}

void name_list_view::fill_name_list(const QString& select_name)
{
    // Only names are shown, and row i shows m_rows entry i, which matches the item data that
    // refill stores.
    refill(m_rows.size(), [this](int i) { return QStringList{m_rows.items()[i].name}; },
           select_name);
}

void name_list_view::on_query()
{
    // The edit is read first, so the filter is whatever is typed now.
    update_data(true);
    m_rows.remove_all();
    // A failed load leaves the list with what it delivered.
    m_table.load(*data_doc, m_name, m_rows.items());
    fill_name_list({});
}

void name_list_view::on_add()
{
    update_data(true);
    jgshipin_type record;
    // The file database compares trailing blanks exactly; a name typed with them would look
    // like a second entry of the same name.
    record.name = m_name.trimmed();
    const QString result = m_table.add(*data_doc, record);
    // On failure the result text itself is shown, and neither the cache nor the list changes.
    if (result != result_ok) {
        tell(result);
        return;
    }
    // The record is added to the cache rather than reloaded, and its trimmed name is then selected
    // in the refilled list.
    m_rows.add(record);
    fill_name_list(record.name);
}

void name_list_view::on_delete()
{
    const std::vector<int> rows = confirmed_rows_to_delete();
    if (rows.empty())
        return;
    // Rows are turned into names first, because both the table's remove and the cache go by name.
    QStringList names;
    for (const int row : rows)
        names << list()->item_text(row, 0);
    for (const QString& name : names) {
        const QString result = m_table.remove(*data_doc, name);
        // A refused deletion keeps its row, so the list never shows less than the table holds.
        if (result != result_ok)
            tell(result);
        else
            m_rows.remove_by_name(name);
    }
    // The list is refilled once, after all deletions, with no row selected.
    fill_name_list({});
}

// Each screen class only chooses its table.
wuzhi_leibie_view::wuzhi_leibie_view(QWidget* parent) : name_list_view(categories, parent) {}
jiliang_danwei_view::jiliang_danwei_view(QWidget* parent) : name_list_view(units, parent) {}
guige_info_view::guige_info_view(QWidget* parent) : name_list_view(specifications, parent) {}
chuku_xiangmu_view::chuku_xiangmu_view(QWidget* parent)
    : name_list_view(stock_out_projects, parent)
{
}
