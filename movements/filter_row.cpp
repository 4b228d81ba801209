/*
 * Binds a movement screen's filter row to its controls through the ids in filter_row_ids, where an
 * id of 0 leaves a condition out. The constructor ties each 启用 box to sync_pickers, and set_up
 * fills the boxes and then syncs the pickers. exchange moves the conditions between the controls
 * and a movement_filter_row in either direction, and fix_status pins the status box.
 */
#include "movements/filter_row.h"

#include "movements/movement_templates.h"
#include "movements/reference_combos.h"

#include "data/convert.h"

#include "platform/ui/date_field.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/sorted_combo_box.h"

#include <QCheckBox>
#include <QDateTimeEdit>

namespace {

using namespace movement_ids;

// A picker switched off drops a text it refused: the filter no longer reads it, and the user
// cannot reach it to mend it.
void enable(QWidget* host, int id, bool on)
{
    auto* picker = ui::find_control<QDateTimeEdit>(host, id);
    // A range with no such picker on the host is skipped.
    if (!picker)
        return;
    if (!on)
        ui::drop_typed_date(*picker);
    picker->setEnabled(on);
}

// The status the box shows: the entry its text names. Its selection is not enough: an editable
// box keeps the entry picked under a text typed over or cleared since, which would hold a
// condition the row no longer shows.
int status_shown(const ui::sorted_combo_box& box)
{
    // The text is trimmed before matching, so a trailing blank still names its entry; the item
    // data holds the status code.
    const QString shown = box.currentText().trimmed();
    for (int i = 0; i < box.count(); ++i) {
        if (box.itemText(i) == shown)
            return int(box.item_data(i));
    }
    // Gives -1 when the text names no entry, an empty box included.
    return -1;
}

void exchange_range(ui::data_exchange& dx, const filter_row_ids::range& ids, date_range_field& f)
{
    if (!ids.box)
        return;
    // The tick goes through an int because dx.check exchanges one: on a load it shows f.on, and on
    // a save it sets it.
    int ticked = f.on ? 1 : 0;
    dx.check(ids.box, ticked);
    f.on = ticked == 1;
    // A condition that is off is not read: its dates stay as they were.
    if (dx.saving() && !f.on)
        return;
    dx.date(ids.from, f.from);
    if (ids.to)
        dx.date(ids.to, f.to);
}

} // namespace

filter_row::filter_row(QWidget* host, const filter_row_ids& ids) : m_host(host), m_ids(ids)
{
    // Each range whose 启用 box exists re-syncs every picker when that box is toggled.
    for (const filter_row_ids::range& r : {ids.purchase, ids.expiry, ids.stock_in, ids.stock_out}) {
        if (auto* box = ui::find_control<QCheckBox>(host, r.box))
            QObject::connect(box, &QCheckBox::toggled, host, [this] { sync_pickers(); });
    }
}

void filter_row::set_up(ClarquentDoc& doc, QWidget* owner)
{
    const auto combo = [this](int id) { return ui::find_control<ui::sorted_combo_box>(m_host, id); };
    for (const reference_table table : m_ids.fills) {
        // Each table fills its own box: suppliers go to the row's supplier id, while projects and
        // categories go to the fixed project and category combos.
        const int id = table == reference_table::suppliers ? m_ids.supplier
                       : table == reference_table::projects ? project_combo
                                                            : category_combo;
        fill_reference_combo(doc, table, *combo(id), owner, false);
    }
    if (auto* status = combo(m_ids.status)) {
        status->set_sort_key(&get_pinyin_text);
        status->reset_content();
        // Codes 0 to 2 go in as item data, so status_shown and fix_status read codes rather than
        // texts, whatever the sort order.
        for (int code = 0; code <= 2; ++code)
            status->set_item_data(status->add_string(get_caigou_status_name(code)), quintptr(code));
        status->setCurrentIndex(-1);
    }
    if (auto* reason = combo(m_ids.reason)) {
        reason->set_sort_key(&get_pinyin_text);
        reason->reset_content();
        // The reasons carry no item data: exchange reads the reason as text.
        for (const char16_t* r : {u"正常", u"过期", u"损坏"})
            reason->add_string(QString::fromUtf16(r));
        reason->setCurrentIndex(-1);
    }
    // The pickers follow the boxes' ticks from the start, before any toggle.
    sync_pickers();
}

void filter_row::fix_status(int code)
{
    // A code that no entry carries leaves the box as it was.
    if (auto* status = ui::find_control<ui::sorted_combo_box>(m_host, m_ids.status)) {
        for (int i = 0; i < status->count(); ++i)
            if (status->item_data(i) == quintptr(code))
                status->setCurrentIndex(i);
    }
}

void filter_row::exchange(ui::data_exchange& dx, movement_filter_row& row) const
{
    dx.text(name_edit, row.name);
    dx.text(producer_edit, row.producer);
    dx.text(m_ids.supplier, row.supplier);
    dx.text(project_combo, row.project);
    exchange_range(dx, m_ids.purchase, row.purchase);
    // Expiry lives in two separate fields of the row, so it goes through a date_range_field and
    // back; its third member starts empty.
    date_range_field expiry{row.expiry_on, row.expiry, {}};
    exchange_range(dx, m_ids.expiry, expiry);
    row.expiry_on = expiry.on;
    row.expiry = expiry.from;
    dx.text(category_combo, row.category);
    exchange_range(dx, m_ids.stock_in, row.stock_in);
    exchange_range(dx, m_ids.stock_out, row.stock_out);
    if (m_ids.reason)
        dx.text(m_ids.reason, row.reason);
    if (m_ids.stock)
        dx.text(m_ids.stock, row.stock);
    // The status is read on a save only; a load leaves the box showing what it already shows.
    if (auto* status = ui::find_control<ui::sorted_combo_box>(m_host, m_ids.status); status && dx.saving())
        row.status = status_shown(*status);
}

void filter_row::sync_pickers() const
{
    for (const filter_row_ids::range& r : {m_ids.purchase, m_ids.expiry, m_ids.stock_in, m_ids.stock_out}) {
        auto* box = ui::find_control<QCheckBox>(m_host, r.box);
        if (!box)
            continue;
        enable(m_host, r.from, box->isChecked());
        if (r.to)
            enable(m_host, r.to, box->isChecked());
    }
}
