/*
 * Drives the four one-column name screens. name_list_view binds 查询, 增加 and 删除 and moves the name
 * edit's text through m_name; rows are reached through row_count, name_at, load_rows, add_row and
 * delete_selected_rows. Each concrete view passes a name_table that names its template and the
 * document calls that load, add and delete its records.
 */
#include "maintenance/name_list_view.h"

#include "maintenance/maintenance_templates.h"

#include "data/clarquent_doc.h"

namespace {

// Sets one query item on the name column with operator 7, the same operator the supplier query
// uses.
template <typename Query>
void match_anywhere(Query& item, const QString& text)
{
    item.column = QStringLiteral("name");
    item.op = 7;
    item.value = text;
    item.enabled = 1; // also when empty: then every row with a name
}

jgname_query name_filter(const QString& text)
{
    // Only item1 is filled, and the query's other items keep their defaults.
    jgname_query q;
    match_anywhere(q.item1, text);
    return q;
}

// Each table gives its template, then the load, add and delete calls on the document. The flag is
// true only for stock-out projects, whose form is the only one of these four with a 修改 button.
const name_table<jgshipin_type> categories{
    &wuzhi_leibie_form,
    [](ClarquentDoc& doc, const QString& f, std::vector<jgshipin_type>& out) {
        return doc.load_shipin_type(name_filter(f), out);
    },
    [](ClarquentDoc& doc, jgshipin_type& r) { return doc.add_shipin_type(&r); },
    [](ClarquentDoc& doc, jgshipin_type& r) { return doc.delete_shipin_type(r); },
    false,
    u"shipin_type"};

const name_table<jgjiliangdanwei> units{
    &jiliang_danwei_form,
    [](ClarquentDoc& doc, const QString& f, std::vector<jgjiliangdanwei>& out) {
        return doc.load_jiliangdanwei(name_filter(f), out);
    },
    [](ClarquentDoc& doc, jgjiliangdanwei& r) { return doc.add_jiliangdanwei(&r); },
    [](ClarquentDoc& doc, jgjiliangdanwei& r) { return doc.delete_jiliangdanwei(r); },
    false,
    u"jiliangdanwei"};

// Specifications share the unit record type jgjiliangdanwei but load, add and delete through the
// guige_info calls.
const name_table<jgjiliangdanwei> guige_table{
    &guige_info_form,
    [](ClarquentDoc& doc, const QString& f, std::vector<jgjiliangdanwei>& out) {
        return doc.load_guige_info(name_filter(f), out);
    },
    [](ClarquentDoc& doc, jgjiliangdanwei& r) { return doc.add_guige_info(&r); },
    [](ClarquentDoc& doc, jgjiliangdanwei& r) { return doc.delete_guige_info(r); },
    false,
    u"guige_info"};

const name_table<jgchuku_xiangmu> stock_out_projects{
    &chuku_xiangmu_form,
    [](ClarquentDoc& doc, const QString& f, std::vector<jgchuku_xiangmu>& out) {
        // The stock-out project query has its own name item, filled the same way instead of
        // through name_filter.
        jgchuku_xiangmu_query q;
        match_anywhere(q.name, f);
        return doc.load_chuku_xiangmu(q, out);
    },
    [](ClarquentDoc& doc, jgchuku_xiangmu& r) { return doc.add_chuku_xiangmu(&r); },
    [](ClarquentDoc& doc, jgchuku_xiangmu& r) { return doc.delete_chuku_xiangmu(&r); },
    true,
    u"chuku_xiangmu"};

} // namespace

name_list_view::name_list_view(const ui::dialog_template& t, ClarquentDoc& doc, QWidget* parent,
                               bool has_modify_button, int name_length)
    : list_screen(t, doc, parent), m_has_modify_button(has_modify_button),
      m_name_length(name_length)
{
    on_button(maintenance_ids::query_button, [this] { on_query(); });
    on_button(maintenance_ids::add_button, [this] { on_add(); });
    on_button(maintenance_ids::delete_button, [this] { on_delete(); });
}

void name_list_view::do_data_exchange(ui::data_exchange& dx)
{
    dx.text(maintenance_ids::name_edit, m_name);
    // Typing in the name edit is capped at the name_length given to the constructor.
    dx.max_chars(maintenance_ids::name_edit, m_name, m_name_length);
}

void name_list_view::on_initial_update()
{
    update_data(false);
    set_up_list({{QStringLiteral("名称"), 120}});
    // When there is a 修改 button, the permission rule covers it as well as 删除.
    if (m_has_modify_button)
        apply_permission_rule({maintenance_ids::modify_button, maintenance_ids::delete_button});
    else
        apply_permission_rule({maintenance_ids::delete_button});
    on_size_list_view();
}

void name_list_view::fill_name_list(int select_index)
{
    refill(row_count(), [this](int i) { return QStringList{name_at(i)}; }, select_index);
}

void name_list_view::on_query()
{
    if (!update_data(true))
        return;
    load_rows(m_name);
}

void name_list_view::on_add()
{
    if (!update_data(true))
        return;
    // The add stores the name as the list reads it back, and appends that row.
    if (!written(add_row(m_name)))
        return;
    // The appended row is the last one, so it is the one selected.
    fill_name_list(row_count() - 1);
}

void name_list_view::on_delete()
{
    // The list is rebuilt only when delete_selected_rows returns true.
    if (delete_selected_rows())
        fill_name_list(-1);
}

// The four concrete screens differ only in the name_table they hand to name_table_view.
wuzhi_leibie_view::wuzhi_leibie_view(ClarquentDoc& doc, QWidget* parent)
    : name_table_view(categories, doc, parent)
{
}
jiliang_danwei_view::jiliang_danwei_view(ClarquentDoc& doc, QWidget* parent)
    : name_table_view(units, doc, parent)
{
}
guige_info_view::guige_info_view(ClarquentDoc& doc, QWidget* parent)
    : name_table_view(guige_table, doc, parent)
{
}
chuku_xiangmu_view::chuku_xiangmu_view(ClarquentDoc& doc, QWidget* parent)
    : name_table_view(stock_out_projects, doc, parent)
{
}
