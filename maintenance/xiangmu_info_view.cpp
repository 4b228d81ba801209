#include "maintenance/xiangmu_info_view.h"

#include "maintenance/maintenance_templates.h"

#include "data/clarquent_doc.h"
#include "data/money.h"
#include "data/records/column_lengths.h"

#include <utility>

namespace {

constexpr int head_count_edit = 1001;
constexpr int subsidy_edit = 1002;

// A head count or subsidy below 0 means nothing; a subsidy beyond what a canteen can mean
// would give day amounts that cannot be held.
QString figures_refusal(int head_count, double price)
{
    for (const auto& [caption, figure] : {std::pair{QStringLiteral("人数"), double(head_count)},
                                          std::pair{QStringLiteral("每人每天补助金额"), price}})
        if (QString refusal = below_zero_refusal(caption, figure); !refusal.isEmpty())
            return refusal;
    return figure_range_refusal(QStringLiteral("每人每天补助金额"), price);
}

} // namespace

xiangmu_info_view::xiangmu_info_view(ClarquentDoc& doc, QWidget* parent)
    : list_screen(xiangmu_info_form(), doc, parent)
{
    on_button(maintenance_ids::query_button, [this] { on_query(); });
    on_button(maintenance_ids::add_button, [this] { on_add(); });
    on_button(maintenance_ids::modify_button, [this] { on_modify(); });
    on_button(maintenance_ids::delete_button, [this] { on_delete(); });
}

void xiangmu_info_view::do_data_exchange(ui::data_exchange& dx)
{
    dx.text(maintenance_ids::name_edit, m_name);
    dx.max_chars(maintenance_ids::name_edit, m_name,
                 column_text_length<jgxiangmu_info>(&jgxiangmu_info::name));
    dx.integer(head_count_edit, m_xuesheng_num);
    dx.number(subsidy_edit, m_price);
}

void xiangmu_info_view::on_initial_update()
{
    update_data(false);
    set_up_list({{QStringLiteral("名称"), 120},
                 {QStringLiteral("人数"), 100},
                 {QStringLiteral("每人每天补助金额"), 200}});
    apply_permission_rule({maintenance_ids::modify_button, maintenance_ids::delete_button});
    on_size_list_view();
}

QStringList xiangmu_info_view::project_texts(const jgxiangmu_info& r)
{
    return QStringList{r.name, QString::number(r.xuesheng_num), format_amount(r.price)};
}

void xiangmu_info_view::fill_list(int select_index)
{
    refill(
        m_rows.size(), [this](int i) { return project_texts(m_rows.items()[i]); }, select_index);
}

void xiangmu_info_view::on_query()
{
    if (!update_data(true))
        return;
    jgname_query q;
    q.item1 = conditions::text(QStringLiteral("name"), m_name, 7);
    load_into_list(
        m_rows.items(), [&](std::vector<jgxiangmu_info>& out) { return doc().load_xiangmu_info(q, out); },
        [](const std::vector<jgxiangmu_info>& list) {
            return cells_by_texts(list, &xiangmu_info_view::project_texts);
        });
}

void xiangmu_info_view::on_add()
{
    // A refused number would otherwise add the project with whatever the members held before.
    if (!update_data(true))
        return;
    if (const QString refusal = figures_refusal(m_xuesheng_num, m_price); !refusal.isEmpty())
        return tell(refusal);
    jgxiangmu_info record;
    record.name = m_name;
    record.xuesheng_num = m_xuesheng_num;
    record.price = m_price;
    if (!written(doc().add_xiangmu_info(&record)))
        return;
    m_rows.add(record);
    fill_list(m_rows.size() - 1);
}

void xiangmu_info_view::on_modify()
{
    const int row = single_selected_row();
    if (row < 0)
        return;
    if (!update_data(true))
        return;
    if (const QString refusal = figures_refusal(m_xuesheng_num, m_price); !refusal.isEmpty())
        return tell(refusal);
    // The name stays the row's: the name field plays no part in a change.
    const int index = int(list()->item_data(row));
    const jgxiangmu_info opened = m_rows.get_at(index);
    jgxiangmu_info record = opened;
    record.xuesheng_num = m_xuesheng_num;
    record.price = m_price;
    const jgxiangmu_info typed = record;
    const QString result = doc().modify_xiangmu_info(&record, opened);
    if (result == text_modify_gone) {
        m_rows.remove_by_id(opened.id);
        fill_list(-1);
    }
    // A row saved meanwhile is listed as stored, and the next 修改 is held to it.
    if (!record_to_show(result, project_texts(opened), project_texts(record)))
        return;
    if (result == text_changed_meanwhile) {
        // The fields keep what the user changed; a figure left as listed takes the stored one,
        // so the next 修改 does not undo the other save.
        const jgxiangmu_info entered = typed_over_stored(typed, opened, record);
        m_xuesheng_num = entered.xuesheng_num;
        m_price = entered.price;
        update_data(false);
    }
    // The changed row stays picked: its twin listed alike must not take the next 修改.
    m_rows.set_at(index, record);
    fill_list(index);
    if (result == result_ok)
        tell_modified();
}

void xiangmu_info_view::on_delete()
{
    if (delete_selected<jgxiangmu_info>(
            [this](int i) { return m_rows.get_at(i); },
            [this](jgxiangmu_info& r) { return doc().delete_xiangmu_info(r); },
            [this](const jgxiangmu_info& r) { m_rows.remove_by_id(r.id); }))
        fill_list(-1);
}
