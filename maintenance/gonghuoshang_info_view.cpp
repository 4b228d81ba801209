/*
 * Runs the supplier screen: each button calls one handler, which reads the five edits into m_edit
 * through do_data_exchange, asks the document to load, add, change or delete suppliers, and then
 * rebuilds the list from m_rows, the screen's copy of the listed records. on_modify reads a list
 * row's item data as its index into m_rows, and all refills go through fill_list and
 * supplier_texts.
 */
#include "maintenance/gonghuoshang_info_view.h"

#include "maintenance/maintenance_templates.h"

#include "data/clarquent_doc.h"
#include "data/listed_names.h"
#include "data/reference_uses.h"
#include "data/records/column_lengths.h"

#include <tuple>

namespace {

// These ids must equal the ones gonghuoshang_info_form gives the edits: permit 1009 sits beside
// 供货商许可证 and licence 1008 beside 供货商执照.
constexpr int licence_edit = 1008;
constexpr int permit_edit = 1009;
constexpr int other_edit = 1010;
constexpr int contact_edit = 1011;

const QString text_name_missing = QStringLiteral("请输入供货商名称.");

} // namespace

gonghuoshang_info_view::gonghuoshang_info_view(ClarquentDoc& doc, QWidget* parent)
    : list_screen(gonghuoshang_info_form(), doc, parent)
{
    on_button(maintenance_ids::query_button, [this] { on_query(); });
    on_button(maintenance_ids::add_button, [this] { on_add(); });
    on_button(maintenance_ids::modify_button, [this] { on_modify(); });
    on_button(maintenance_ids::delete_button, [this] { on_delete(); });
}

void gonghuoshang_info_view::do_data_exchange(ui::data_exchange& dx)
{
    using R = jggonghuoshang_info;
    // Each edit is paired with its record member, and typing is capped at the length
    // column_text_length gives for that member.
    for (const auto& [id, member] :
         {std::pair{int(maintenance_ids::name_edit), &R::name},
          std::pair{int(permit_edit), &R::xukezheng}, std::pair{int(licence_edit), &R::zhizhao},
          std::pair{int(other_edit), &R::other_zheng}, std::pair{int(contact_edit), &R::lianxi}}) {
        dx.text(id, m_edit.*member);
        dx.max_chars(id, m_edit.*member, column_text_length<R>(member));
    }
}

void gonghuoshang_info_view::on_initial_update()
{
    update_data(false);
    set_up_list({{QStringLiteral("名称"), 120},
                 {QStringLiteral("许可证"), 100},
                 {QStringLiteral("执照"), 100},
                 {QStringLiteral("其它证件"), 100},
                 {QStringLiteral("联系方式"), 100}});
    // No permission rule here: 修改 and 删除 are every user's.
    on_size_list_view();
}

QStringList gonghuoshang_info_view::supplier_texts(const jggonghuoshang_info& r)
{
    return QStringList{r.name, r.xukezheng, r.zhizhao, r.other_zheng, r.lianxi};
}

void gonghuoshang_info_view::fill_list(int select_index)
{
    refill(
        m_rows.size(), [this](int i) { return supplier_texts(m_rows.items()[i]); }, select_index);
}

void gonghuoshang_info_view::on_query()
{
    if (!update_data(true))
        return;
    jggonghuoshang_info_query q;
    // Only the name condition carries the typed text, with the same operator code that
    // match_anywhere uses on the name screens; the id condition has fixed arguments.
    q.name = conditions::text(QStringLiteral("name"), m_edit.name, 7);
    q.id = conditions::key(QStringLiteral("id"), 0, 1, false);
    // Loaded records go into m_rows' items, and each becomes a list row through supplier_texts.
    load_into_list(
        m_rows.items(),
        [&](std::vector<jggonghuoshang_info>& out) { return doc().load_gonghuoshang_info(q, out); },
        [](const std::vector<jggonghuoshang_info>& list) {
            return cells_by_texts(list, &gonghuoshang_info_view::supplier_texts);
        });
}

void gonghuoshang_info_view::on_add()
{
    if (!read_fields())
        return;
    if (!written(doc().add_gonghuoshang_info(&m_edit)))
        return;
    // The add gets m_edit by pointer, so the row appended is the record as the add left it; it
    // becomes the last row and is selected.
    m_rows.add(m_edit);
    fill_list(m_rows.size() - 1);
}

bool gonghuoshang_info_view::read_fields()
{
    if (!update_data(true))
        return false;
    // The name is trimmed before the empty check, so a name of only blanks counts as missing.
    m_edit.name = listed_name(m_edit.name);
    if (m_edit.name.isEmpty()) {
        tell(text_name_missing);
        return false;
    }
    return true;
}

void gonghuoshang_info_view::on_modify()
{
    // With no usable selection (a negative row), nothing is read or written.
    const int row = single_selected_row();
    if (row < 0)
        return;
    if (!read_fields())
        return;
    const int index = int(list()->item_data(row));
    const jggonghuoshang_info opened = m_rows.get_at(index);
    jggonghuoshang_info record = m_edit;
    // The typed fields are saved under the opened row's id. typed keeps a copy first, because the
    // modify gets record by pointer.
    record.id = opened.id;
    const jggonghuoshang_info typed = record;
    const QString result = doc().modify_gonghuoshang_info(&record, opened);
    // A row deleted meanwhile is dropped from m_rows and the list is refilled with nothing
    // selected.
    if (result == text_modify_gone) {
        m_rows.remove_by_id(opened.id);
        fill_list(-1);
    }
    // A row saved meanwhile is listed as stored, and the next 修改 is held to it.
    if (!record_to_show(result, supplier_texts(opened), supplier_texts(record)))
        return;
    if (result == text_changed_meanwhile) {
        // The fields keep the texts the user changed; one left as listed takes the stored
        // text, so the next 修改 does not undo the other save.
        m_edit = typed_over_stored(typed, opened, record);
        update_data(false);
    }
    // The row takes record as the modify left it and stays selected.
    m_rows.set_at(index, record);
    fill_list(index);
    if (result == result_ok)
        tell_modified();
}

void gonghuoshang_info_view::on_delete()
{
    // delete_selected gets callbacks that fetch a row, delete it, drop it from m_rows, describe
    // its uses, and put a stored version back by id; the list is refilled only when it returns
    // true.
    if (delete_selected<jggonghuoshang_info>(
            [this](int i) { return m_rows.get_at(i); },
            [this](jggonghuoshang_info& r) { return doc().delete_gonghuoshang_info(&r); },
            [this](const jggonghuoshang_info& r) { m_rows.remove_by_id(r.id); },
            dependents_fn<jggonghuoshang_info>([this](const jggonghuoshang_info& r) -> std::optional<QString> {
                // When written rejects the count, no description is returned (nullopt); otherwise
                // supplier_use_line words the uses under the supplier's name.
                reference_uses uses;
                if (!written(count_supplier_uses(doc(), r.id, uses)))
                    return std::nullopt;
                return supplier_use_line(r.name, uses);
            }),
            [this](const jggonghuoshang_info& stored) { m_rows.replace_by_id(stored.id, stored); }))
        fill_list(-1);
}
