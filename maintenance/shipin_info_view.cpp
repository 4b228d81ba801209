/*
 * Drives the material maintenance screen: filters read through do_data_exchange feed on_query,
 * which loads matching materials into m_materials and the list. Adding, changing and deleting go
 * through shipin_info_dlg and the list_screen helpers, and each outcome is mirrored in m_materials
 * before fill_list redraws from it. on_modify reads a row's item data as its index into
 * m_materials. The supplier combo is filled at initial update from every stored supplier.
 */
#include "maintenance/shipin_info_view.h"

#include "screen_kit/rights.h"
#include "maintenance/maintenance_templates.h"
#include "maintenance/shipin_info_dlg.h"

#include "data/clarquent_doc.h"
#include "data/convert.h"
#include "data/reference_uses.h"

#include "platform/ui/message_sink.h"
#include "platform/ui/sorted_combo_box.h"

namespace {

constexpr int producer_edit = 1001;
constexpr int supplier_combo = 1019;

} // namespace

shipin_info_view::shipin_info_view(ClarquentDoc& doc, QWidget* parent)
    : list_screen(shipin_info_form(), doc, parent)
{
    // Supplier names are ordered by their pinyin key, not by character code.
    control<ui::sorted_combo_box>(supplier_combo)->set_sort_key(&get_pinyin_text);
    on_button(maintenance_ids::query_button, [this] { on_query(); });
    on_button(maintenance_ids::add_button, [this] { on_add(); });
    on_button(maintenance_ids::modify_button, [this] { on_modify(); });
    on_button(maintenance_ids::delete_button, [this] { on_delete(); });
    // A double click takes the same path as the modify button, including the right check inside
    // on_modify.
    on_row_double_click([this] { on_modify(); });
}

void shipin_info_view::do_data_exchange(ui::data_exchange& dx)
{
    dx.text(maintenance_ids::name_edit, m_name_filter);
    dx.text(producer_edit, m_producer_filter);
    // The supplier filter is read as the combo's text rather than a selected entry, so a partial
    // name typed there also filters.
    dx.text(supplier_combo, m_supplier_filter);
}

void shipin_info_view::on_initial_update()
{
    update_data(false);
    set_up_list({{QStringLiteral("名称"), 120},
                 {QStringLiteral("计量单位"), 100},
                 {QStringLiteral("规格"), 100},
                 {QStringLiteral("物资存放地点"), 100},
                 {QStringLiteral("生产企业"), 100},
                 {QStringLiteral("供货商"), 100},
                 {QStringLiteral("供货商执照"), 100},
                 {QStringLiteral("供货商许可证"), 100},
                 {QStringLiteral("供货商其它凭证"), 100},
                 {QStringLiteral("供货商联系方式"), 100},
                 {QStringLiteral("物资类别"), 100},
                 {QStringLiteral("保质天数"), 100}});
    apply_permission_rule({maintenance_ids::modify_button, maintenance_ids::delete_button});
    load_suppliers();
    on_size_list_view();
}

void shipin_info_view::load_suppliers()
{
    m_suppliers.clear();
    const QString result = doc().load_gonghuoshang_info(jggonghuoshang_info_query{}, m_suppliers);
    // A failed load is reported, and the combo is still filled with whatever rows were delivered.
    if (result != result_ok)
        tell(result);
    auto* combo = control<ui::sorted_combo_box>(supplier_combo);
    combo->reset_content();
    // Each entry's item data is its index in m_suppliers, because the combo's pinyin sorting does
    // not keep entries at their load positions.
    for (std::size_t i = 0; i < m_suppliers.size(); ++i)
        combo->set_item_data(combo->add_string(m_suppliers[i].name), quintptr(i));
}

QStringList shipin_info_view::material_texts(const jgshipin_info& m)
{
    // Twelve texts in the order of the list's columns and of dialog_captions; a field added to one
    // needs the same place in the others. Shelf days appear as a plain decimal number.
    return QStringList{m.name,        m.danwei,        m.guige,           m.cunfangdi,
                       m.qiye_name,   m.gonghuoshang,  m.ghs_zhizhao,     m.ghs_xukezheng,
                       m.ghs_other_zheng, m.ghs_lianxi, m.type,          QString::number(m.baozhi_days)};
}

QStringList shipin_info_view::dialog_captions()
{
    // The list's columns as the material dialog names them; those it does not show keep their
    // headings.
    return QStringList{QStringLiteral("名称"),         QStringLiteral("计量单位"),
                       QStringLiteral("规格"),         QStringLiteral("存放地点"),
                       QStringLiteral("生产企业"),     QStringLiteral("供货商"),
                       QStringLiteral("供货商执照"),   QStringLiteral("供货商许可证"),
                       QStringLiteral("供货商其它凭证"), QStringLiteral("供货商联系方式"),
                       QStringLiteral("物资类别"),     QStringLiteral("保质天数")};
}

void shipin_info_view::fill_list(int select_index)
{
    refill(
        m_materials.size(),
        [this](int i) { return material_texts(m_materials.items()[std::size_t(i)]); },
        select_index);
}

void shipin_info_view::on_query()
{
    // A field the exchange refuses stops the query before any condition is built.
    if (!update_data(true))
        return;
    jgshipin_info_query q;
    // Each filter becomes a containment condition on its column, so 菜 matches names holding it
    // anywhere.
    q.name = conditions::contains(QStringLiteral("name"), m_name_filter);
    q.qiye_name = conditions::contains(QStringLiteral("qiye_name"), m_producer_filter);
    q.gonghuoshang = conditions::contains(QStringLiteral("gonghuoshang"), m_supplier_filter);
    load_into_list(
        m_materials.items(), [&](std::vector<jgshipin_info>& out) { return doc().load_shipin_info(q, out); },
        [](const std::vector<jgshipin_info>& list) {
            return cells_by_texts(list, &shipin_info_view::material_texts);
        });
}

void shipin_info_view::on_add()
{
    shipin_info_dlg dlg(doc(), this);
    dlg.set_record(jgshipin_info{});
    // One dialog serves the whole series of adds. The mode and the save callback are set again
    // each round because each round has its own material, which the lambda captures by reference.
    for (;;) {
        dlg.set_mode(shipin_info_dlg::mode_add);
        // Saved at the confirm: a refused add keeps the dialog open with what was typed.
        jgshipin_info material;
        dlg.set_save([&] {
            material = dlg.handed_back();
            // add_shipin_info gets the material by pointer, and that same object, as it stands
            // after the call, is what enters m_materials.
            return ok_or_tell(doc().add_shipin_info(&material), &dlg);
        });
        if (dlg.do_modal() != ui::id_ok)
            return;
        m_materials.add(material);
        // The new material is the last entry, so its row is the one selected.
        fill_list(m_materials.size() - 1);
        const ui::message_answer again = ui::show_message(
            QStringLiteral("    恭喜!增加成功!\r\n\r\n     是继续增加物资信息?"),
            QStringLiteral("提示"), ui::icon_none, ui::buttons_yes_no, window());
        // The next round opens on an empty record, whether or not the user goes on.
        dlg.set_record(jgshipin_info{});
        if (again != ui::answer_yes)
            return;
    }
}

void shipin_info_view::on_modify()
{
    // A double click reaches here also without the change right, which took the button away.
    if (!user_holds(right_change_delete))
        return;
    const int row = single_selected_row();
    if (row < 0)
        return;
    // Item data maps the row to its place in m_materials, which stays correct after the list is
    // sorted.
    const int index = int(list()->item_data(row));
    change_in_dialog(
        m_materials.get_at(index),
        [this](const jgshipin_info& opened, const save_fn<jgshipin_info>& save) {
            shipin_info_dlg dlg(doc(), this);
            dlg.set_mode(shipin_info_dlg::mode_change);
            dlg.set_record(opened);
            save_at_confirm(dlg, save, &shipin_info_dlg::handed_back);
            dlg.do_modal();
        },
        [this](jgshipin_info& material, const jgshipin_info& opened) {
            return doc().modify_shipin_info(&material, opened);
        },
        [this, index](const jgshipin_info& shown) {
            // By its place: a renamed material is found under its old name no more, and
            // materials may share a name.
            m_materials.set_at(index, shown);
            fill_list(index);
        },
        [this](const jgshipin_info& gone) {
            // This callback drops the material from m_materials by id and redraws with no row
            // selected.
            m_materials.remove_by_id(gone.shipin_id);
            fill_list(-1);
        },
        &material_texts, dialog_captions());
}

void shipin_info_view::on_delete()
{
    // The list is redrawn, with nothing selected, only when delete_selected returns true.
    if (delete_selected<jgshipin_info>(
            [this](int i) { return m_materials.get_at(i); },
            [this](jgshipin_info& m) { return doc().delete_shipin_info(&m); },
            [this](const jgshipin_info& m) { m_materials.remove_by_id(m.shipin_id); },
            dependents_fn<jgshipin_info>([this](const jgshipin_info& m) -> std::optional<QString> {
                reference_uses uses;
                // When the uses cannot be counted, the check yields no line; otherwise the line
                // names the material and its uses.
                if (!written(count_material_uses(doc(), m.shipin_id, uses)))
                    return std::nullopt;
                return material_use_line(m.name, uses);
            }),
            [this](const jgshipin_info& stored) {
                // Puts the stored record in place of the listed one with the same shipin_id; with
                // no such entry, the list is unchanged.
                for (int i = 0; i < m_materials.size(); ++i)
                    if (m_materials.get_at(i).shipin_id == stored.shipin_id)
                        return m_materials.set_at(i, stored);
            }))
        fill_list(-1);
}
