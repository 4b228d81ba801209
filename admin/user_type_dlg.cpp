/*
 * Runs the user-type dialog around a working name and permission word, m_name and m_quanxian.
 * Selecting or double-clicking a row copies that type into them. 设置权限 edits the word in
 * user_quanxian_dlg, and 增加 or 修改 writes it through the document. The loaded types sit in m_types,
 * each list row holding its index as item data, and every write, deletion or refusal ends with the
 * list reloaded from the database.
 */
#include "admin/user_type_dlg.h"

#include "admin/admin_templates.h"
#include "screen_kit/list_selection.h"
#include "admin/permission_text.h"
#include "admin/user_quanxian_dlg.h"

#include "data/clarquent_doc.h"
#include "data/listed_names.h"
#include "data/records/jguser_type.h"
#include "data/settings/app_globals.h"
#include "data/text_lengths.h"

#include "platform/ui/qzv_list_ctrl.h"

#include <QPushButton>

namespace {

const QString text_none_selected = QStringLiteral("请在列表中选中一个用户");
const QString text_many_selected =
    QStringLiteral("因为不能同时更改两个以上的用户信息,所以修改信息只能选中一个用户!");

} // namespace

void user_type_dlg::show_refusal(const QString& result)
{
    if (result != result_ok)
        tell(result, this);
}

user_type_dlg::user_type_dlg(ClarquentDoc& doc, QWidget* parent)
    : ui::template_dialog(user_type_dlg_template(), parent), m_doc(doc),
      m_list(control<ui::CQzvListCtrl>(admin_ids::list))
{
    set_up_report_list(*m_list, {{QStringLiteral("类别名称"), 120},
                                 {QStringLiteral("拥有的权限"), 300}});
    const auto on = [this](int id, void (user_type_dlg::*handler)()) {
        connect(control<QPushButton>(id), &QPushButton::clicked, this, handler);
    };
    on(admin_ids::rights_button, &user_type_dlg::on_set_rights);
    on(admin_ids::add_button, &user_type_dlg::on_add);
    on(admin_ids::modify_button, &user_type_dlg::on_modify);
    on(admin_ids::delete_button, &user_type_dlg::on_delete);
    connect(m_list, &ui::CQzvListCtrl::selection_changed, this,
            &user_type_dlg::on_selection_changed);
    connect(m_list, &ui::CQzvListCtrl::item_double_clicked, this,
            &user_type_dlg::on_double_click);
}

void user_type_dlg::do_data_exchange(ui::data_exchange& dx)
{
    dx.text(admin_ids::name_edit, m_name);
    dx.max_chars(admin_ids::name_edit, m_name, text_length(u"user_type", u"name"));
}

void user_type_dlg::on_init_dialog()
{
    m_name.clear();
    // The word is reset, so a type added before any selection or 设置权限 gets no permissions.
    m_quanxian = 0;
    ui::template_dialog::on_init_dialog();
    fill_type_list();
}

void user_type_dlg::fill_type_list()
{
    m_types.clear();
    ok_or_tell(m_doc.load_user_type(m_types), this);
    m_list->set_redraw(false);
    m_list->delete_all_items();
    for (std::size_t i = 0; i < m_types.size(); ++i) {
        const jguser_type& t = m_types[i];
        const int item = m_list->insert_item(m_list->item_count(), t.name);
        // The second column names the type's permissions in permission_bits order.
        m_list->set_item_text(item, 1, permission_names(t.quanxian, permission_bits));
        m_list->set_item_data(item, quintptr(i));
    }
    m_list->set_redraw(true);
}

void user_type_dlg::on_selection_changed()
{
    // A negative row leaves the working name and word as they were.
    const int row = row_of_selection_change(*m_list);
    if (row < 0)
        return;
    m_name = m_list->item_text(row, 0);
    m_quanxian = type_at(row).quanxian;
    // Only the name has a control; the working word is shown nowhere but through the list rows.
    update_data(false);
}

jguser_type user_type_dlg::type_at(int row) const
{
    const std::size_t i = std::size_t(m_list->item_data(row));
    return i < m_types.size() ? m_types[i] : jguser_type{};
}

bool user_type_dlg::edit_working_word()
{
    user_quanxian_dlg dlg(this);
    dlg.quanxian = m_quanxian;
    // On cancel the working word is left unchanged.
    if (dlg.do_modal() != ui::id_ok)
        return false;
    m_quanxian = dlg.quanxian;
    return true;
}

void user_type_dlg::on_set_rights()
{
    // The new word stays working state only; nothing is written until 增加 or 修改.
    edit_working_word();
}

void user_type_dlg::on_add()
{
    if (!update_data(true))
        return;
    jguser_type type;
    type.name = listed_name(m_name);
    if (type.name.isEmpty()) {
        tell(QStringLiteral("用户类别名称不能为空!"), this);
        return;
    }
    // The type is added with the current working word, whether it came from a selection or from
    // 设置权限.
    type.quanxian = m_quanxian;
    show_refusal(m_doc.add_user_type(&type));
    fill_type_list();
}

void user_type_dlg::on_modify()
{
    const int row = single_selected_row(*m_list, text_none_selected, text_many_selected, this);
    if (row < 0)
        return;
    // The row as the list read it: another program's change since refuses this one.
    const jguser_type opened = type_at(row);
    // Only the word changes: the name stays as listed, so a name typed into the edit does not
    // rename the type.
    jguser_type type = opened;
    type.quanxian = m_quanxian;
    const QString result = m_doc.modify_user_type(&type, opened);
    // Success and other refusals end here with a reload; only a concurrent change goes on to show
    // both versions.
    if (result != text_changed_meanwhile) {
        show_refusal(result);
        return fill_type_list();
    }
    // The working word stays what was set; the next 修改 is held to the type as stored now.
    const auto texts = [](const jguser_type& t) {
        return QStringList{t.name, permission_names(t.quanxian, permission_bits)};
    };
    tell(changed_meanwhile_text(list_headings(*m_list), texts(opened), texts(type), text_typed_kept),
         this);
    fill_type_list();
    // The type is selected again by id after the reload, since its row may have moved.
    for (int r = 0; r < m_list->item_count(); ++r)
        if (type_at(r).id == opened.id)
            select_row_quietly(*m_list, r);
}

void user_type_dlg::on_delete()
{
    const int row = single_selected_row(*m_list, text_none_selected, text_many_selected, this);
    if (row < 0)
        return;
    show_refusal(m_doc.delete_user_type(type_at(row)));
    fill_type_list();
}

void user_type_dlg::on_double_click(int item)
{
    // An item index outside the list is ignored.
    if (item < 0 || item >= m_list->item_count())
        return;
    // The click has made this the selected row; its word is the one to edit.
    m_name = m_list->item_text(item, 0);
    m_quanxian = type_at(item).quanxian;
    update_data(false);
    // The type is written only if the permission dialog was confirmed, and on_modify then acts on
    // the single selected row.
    if (edit_working_word())
        on_modify();
}
