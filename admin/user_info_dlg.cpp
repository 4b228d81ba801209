/*
 * Runs the user administration dialog. on_init_dialog clears the inputs and loads the users and
 * the types from the document into m_users and m_type_rows. Each list row and each combo entry
 * stores its index into those vectors as item data. The add, modify-type and delete buttons
 * validate the input or the single selected row, call the document, show a refusal and reload the
 * user list from the database.
 */
#include "admin/user_info_dlg.h"

#include "admin/admin_templates.h"
#include "screen_kit/list_selection.h"

#include "data/clarquent_doc.h"
#include "data/convert.h"
#include "data/listed_names.h"
#include "data/password_digest.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/text_lengths.h"

#include "platform/ui/qzv_list_ctrl.h"
#include "platform/ui/sorted_combo_box.h"

#include <QPushButton>

namespace {

const QString text_none_selected = QStringLiteral("请在列表中选中一个记录");
const QString text_many_selected =
    QStringLiteral("因为不能同时更改两条以上记录,所以请只选中1条记录!");

} // namespace

user_info_dlg::user_info_dlg(ClarquentDoc& doc, QWidget* parent)
    : ui::template_dialog(user_info_dlg_template(), parent), m_doc(doc),
      m_list(control<ui::CQzvListCtrl>(admin_ids::list)),
      m_types(control<ui::sorted_combo_box>(admin_ids::type_combo))
{
    set_up_report_list(*m_list, {{QStringLiteral("用户名称"), 120},
                                 {QStringLiteral("用户类别"), 300}});
    // The combo orders its entries by the pinyin of each name, so only the item data, not the
    // position, links an entry to its record in m_type_rows.
    m_types->set_sort_key(&get_pinyin_text);
    const auto on = [this](int id, void (user_info_dlg::*handler)()) {
        connect(control<QPushButton>(id), &QPushButton::clicked, this, handler);
    };
    on(admin_ids::add_button, &user_info_dlg::on_add);
    on(admin_ids::modify_button, &user_info_dlg::on_modify_type);
    on(admin_ids::delete_button, &user_info_dlg::on_delete);
}

void user_info_dlg::do_data_exchange(ui::data_exchange& dx)
{
    dx.text(admin_ids::name_edit, m_name);
    dx.max_chars(admin_ids::name_edit, m_name, text_length(u"user_info", u"name"));
    dx.text(admin_ids::password_edit, m_password);
    dx.text(admin_ids::confirm_edit, m_confirm);
    // The type index is only read from the combo and never written back, so update_data(false)
    // leaves the picked type alone.
    if (dx.saving())
        dx.combo_index(admin_ids::type_combo, m_type_index);
}

void user_info_dlg::on_init_dialog()
{
    m_name.clear();
    m_password.clear();
    m_confirm.clear();
    ui::template_dialog::on_init_dialog();
    fill_user_list();
    fill_type_combo();
}

void user_info_dlg::fill_user_list()
{
    m_users.clear();
    // A failed load is reported, yet the list is still rebuilt from whatever m_users then holds.
    ok_or_tell(m_doc.load_user_info(m_users), this);
    m_list->set_redraw(false);
    m_list->delete_all_items();
    for (std::size_t i = 0; i < m_users.size(); ++i) {
        // The item data keeps index i, so user_at finds the right record whatever position the row
        // ends up at.
        const int item = m_list->insert_item(m_list->item_count(), m_users[i].name);
        m_list->set_item_text(item, 1, m_users[i].leibie);
        m_list->set_item_data(item, quintptr(i));
    }
    m_list->set_redraw(true);
}

jgUserInfo user_info_dlg::user_at(int row) const
{
    const std::size_t i = std::size_t(m_list->item_data(row));
    // An index outside m_users yields an empty record instead of reading past the vector.
    return i < m_users.size() ? m_users[i] : jgUserInfo{};
}

void user_info_dlg::fill_type_combo()
{
    m_type_rows.clear();
    ok_or_tell(m_doc.load_user_type(m_type_rows), this);
    m_types->reset_content();
    for (std::size_t i = 0; i < m_type_rows.size(); ++i)
        m_types->set_item_data(m_types->add_string(m_type_rows[i].name), quintptr(i));
    // The first entry is picked by default; with no types nothing is picked, and selected_type
    // then refuses.
    m_types->setCurrentIndex(m_types->count() > 0 ? 0 : -1);
}

QString user_info_dlg::selected_type()
{
    if (m_type_index < 0 || m_type_index >= m_types->count()) {
        tell(QStringLiteral("请指定一个用户类别。"), this);
        return {};
    }
    const std::size_t i = std::size_t(m_types->item_data(m_type_index));
    // Returns the stored name rather than the shown text; the shown text is used only when the
    // item data does not index m_type_rows.
    return i < m_type_rows.size() ? m_type_rows[i].stored_name : m_types->itemText(m_type_index);
}

void user_info_dlg::on_add()
{
    if (!update_data(true))
        return;
    jgUserInfo user;
    // The typed name passes through listed_name first, and the emptiness check applies to its
    // result.
    user.name = listed_name(m_name);
    if (user.name.isEmpty()) {
        tell(QStringLiteral("用户名不能为空。"), this);
        return;
    }
    if (m_password != m_confirm) {
        tell(QStringLiteral("两次输入的密码不一致。"), this);
        return;
    }
    user.leibie = selected_type();
    if (user.leibie.isEmpty())
        return;
    // The record carries only the digest of the confirmed password.
    user.mima = digest_password(m_confirm);
    const QString result = m_doc.add_user_info(&user);
    if (result != result_ok)
        tell(result, this);
    // The list is reloaded whether or not the addition was accepted.
    fill_user_list();
}

void user_info_dlg::on_modify_type()
{
    // Unless exactly one row is selected, the user is told why and a negative row comes back.
    const int row = single_selected_row(*m_list, text_none_selected, text_many_selected, this);
    if (row < 0)
        return;
    // The row as the list read it: another program's change since refuses this one.
    const jgUserInfo opened = user_at(row);
    jgUserInfo user = opened;
    // The row is read first; the exchange then sets m_type_index to the type now picked in the
    // combo.
    if (!update_data(true))
        return;
    user.leibie = selected_type();
    if (user.leibie.isEmpty())
        return;
    // Refusals keep the last user manager and the signed-in user; the user must learn why.
    const QString result = m_doc.modify_user_info(&user, opened, 0, 1);
    // Success or any refusal other than a concurrent change ends here with a reload.
    if (result != text_changed_meanwhile) {
        if (result != result_ok)
            tell(result, this);
        return fill_user_list();
    }
    // The type picked stays; the next 修改类别 is held to the user as stored now.
    const auto texts = [](const jgUserInfo& u) { return QStringList{u.name, u.leibie}; };
    tell(changed_meanwhile_text(list_headings(*m_list), texts(opened), texts(user), text_typed_kept),
         this);
    // After the reload the same user is selected again by id, since its row may have moved.
    fill_user_list();
    for (int r = 0; r < m_list->item_count(); ++r)
        if (user_at(r).id == opened.id)
            select_row_quietly(*m_list, r);
}

void user_info_dlg::on_delete()
{
    const int row = single_selected_row(*m_list, text_none_selected, text_many_selected, this);
    if (row < 0)
        return;
    // The record as listed goes to the document, and its refusal, if any, is shown.
    const QString result = m_doc.delete_user_info(user_at(row));
    if (result != result_ok)
        tell(result, this);
    fill_user_list();
}
