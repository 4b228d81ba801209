#include "movements/shipin_caigou_dlg.h"

#include "movements/confirm_steps.h"
#include "movements/movement_exchange.h"
#include "movements/movement_templates.h"
#include "movements/reference_combos.h"

#include "screen_kit/rights.h"
#include "maintenance/select_shipin_dlg.h"

#include "data/moment.h"
#include "data/settings/app_globals.h"

#include "platform/ui/date_field.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/message_sink.h"
#include "platform/ui/sorted_combo_box.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int pick_button = 1004;
constexpr int confirm_button = 1005;
constexpr int project_combo = 1006;
constexpr int category_combo = 1017;
constexpr int unit_combo = 1018;
constexpr int guige_combo = 1023;
constexpr int production_picker = 1020;
constexpr int batch_edit = 1021;
constexpr int purchase_picker = 1012;
constexpr int expiry_picker = 1013;
constexpr int auto_box = 1022;

} // namespace

shipin_caigou_dlg::shipin_caigou_dlg(ClarquentDoc& doc, QWidget* parent)
    : ui::template_dialog(shipin_caigou_dlg_form(), parent), m_doc(doc)
{
    connect(control<QPushButton>(confirm_button), &QPushButton::clicked, this, [this] { on_ok(); });
    connect(control<QPushButton>(pick_button), &QPushButton::clicked, this,
            [this] { on_pick_material(); });
    // A production date the user finished, never each day the calendar's arrows go through.
    if (ui::date_entry* production = ui::entry_of(*control<QDateTimeEdit>(production_picker)))
        connect(production, &ui::date_entry::date_finished, this, [this] { on_production_date_changed(); });
    connect(control<QCheckBox>(auto_box), &QCheckBox::clicked, this,
            [this] { on_auto_stock_in_clicked(); });
}

void shipin_caigou_dlg::exchange_material(ui::data_exchange& dx)
{
    dx.text(1000, m_record.name);
    exchange_stored_text(dx, this, unit_combo, m_record.danwei);
    exchange_stored_text(dx, this, guige_combo, m_record.guige);
    dx.text(1001, m_record.qiye_name);
    dx.text(1007, m_record.gonghuoshang);
    dx.text(1008, m_record.ghs_zhizhao);
    dx.text(1009, m_record.ghs_xukezheng);
    dx.text(1010, m_record.ghs_other_zheng);
    dx.text(1011, m_record.ghs_lianxi);
    dx.text(1003, m_record.cunfangdi);
    exchange_stored_text(dx, this, category_combo, m_record.type);
}

void shipin_caigou_dlg::do_data_exchange(ui::data_exchange& dx)
{
    exchange_material(dx);
    dx.date(production_picker, m_record.shengchan_riqi);
    dx.text(batch_edit, m_record.shengchan_pihao);
    dx.date(purchase_picker, m_record.caigou_riqi);
    dx.date(expiry_picker, m_record.baozhi_riqi);
    exchange_stored_text(dx, this, project_combo, m_record.xiangmu, m_mode == mode_change);
    dx.number(1014, m_record.num);
    dx.number(1015, m_record.price);
    dx.text(1019, m_record.caigou_user);
    dx.text(1016, m_record.danjuhao);
    limit_purchase_part(dx, m_record);
    limit_texts<jgshipin_caigou>(dx, m_record,
                                 {{guige_combo, &jgshipin_caigou::guige},
                                  {batch_edit, &jgshipin_caigou::shengchan_pihao},
                                  {1019, &jgshipin_caigou::caigou_user}});
}

void shipin_caigou_dlg::show_record()
{
    // The production date's change handler must not run for values the dialog puts there.
    m_showing = true;
    update_data(false);
    m_showing = false;
}

void shipin_caigou_dlg::show_record(const jgshipin_caigou& record)
{
    m_record = record;
    show_record();
}

void shipin_caigou_dlg::on_init_dialog()
{
    for (const auto& [id, table] : {std::pair{project_combo, reference_table::projects},
                                    std::pair{category_combo, reference_table::categories},
                                    std::pair{unit_combo, reference_table::units},
                                    std::pair{guige_combo, reference_table::guige}})
        fill_reference_combo(m_doc, table, *control<ui::sorted_combo_box>(id), this, true);

    m_auto_ruku = load_auto_ruku(m_auto_ruku);
    auto* confirm = control<QPushButton>(confirm_button);
    auto* box = control<QCheckBox>(auto_box);
    if (m_mode == mode_add) {
        confirm->setText(QStringLiteral("确认增加"));
        setWindowTitle(QStringLiteral("增加采购信息"));
        m_record.caigou_user = current_user.name;
        const bool may_stock_in = user_holds(right_stock_in);
        box->setEnabled(may_stock_in);
        box->setVisible(may_stock_in);
        if (!may_stock_in)
            m_auto_ruku = 0;
    } else if (m_mode == mode_change) {
        control<QLineEdit>(1000)->setEnabled(false);
        control<QPushButton>(pick_button)->setEnabled(false);
        confirm->setText(QStringLiteral("确认修改"));
        setWindowTitle(QStringLiteral("修改采购信息"));
        box->setVisible(false);
    }
    box->setChecked(m_auto_ruku != 0);
    show_record();
    // A new purchase starts with its material; the unit box the first field would be takes a
    // stray key as a unit.
    if (m_mode == mode_add)
        control<QPushButton>(pick_button)->setFocus(Qt::OtherFocusReason);
}

void shipin_caigou_dlg::on_auto_stock_in_clicked()
{
    m_auto_ruku = control<QCheckBox>(auto_box)->isChecked() ? 1 : 0;
    // The choice holds for this dialog either way; only keeping it for later ones can fail.
    if (!save_auto_ruku(m_auto_ruku))
        ui::show_message(QStringLiteral("无法保存“增加采购记录后自动入库”的设置到 ") +
                             settings_file_path() + QStringLiteral("，下次打开时不会保留。"),
                         QString(), ui::icon_exclamation, ui::buttons_ok, this);
}

// Picking a material and changing the production date write only the fields they set: the
// others keep what the user typed, and a field that does not read is refused at the confirm,
// not here.
void shipin_caigou_dlg::on_pick_material()
{
    select_shipin_dlg picker(m_doc, this);
    if (picker.do_modal() != ui::id_ok)
        return;
    const jgshipin_info& m = picker.picked();
    m_picked = m;
    const ado::ole_date production = m_record.shengchan_riqi;
    static_cast<jgshipin_info&>(m_record) = m;
    m_record.shengchan_riqi = production;
    ui::data_exchange dx(this, ui::data_exchange::to_controls);
    exchange_material(dx);
    dx.text(batch_edit, m_record.shengchan_pihao);
    limit_purchase_part(dx, m_record);
    // The expiry follows the production date the field shows; a text it refused gives none.
    auto* production_field = control<QDateTimeEdit>(production_picker);
    if (!ui::finish_typed_date(*production_field))
        return;
    const ado::ole_date shown = ui::picker_value(*production_field);
    if (!shown.is_valid())
        return;
    const ado::ole_date expiry = moment::days_later(shown, m.baozhi_days);
    if (!expiry.is_valid()) {
        // A picker cannot hold that day, and the one it shows is another purchase's.
        ui::show_message(QStringLiteral("按保质天数%1天算出的保质日期超出了日期所能表示的范围"
                                        "(0100-01-01至9999-12-31),无法自动设置,请手动设置保质日期.")
                             .arg(m.baozhi_days),
                         QString(), ui::icon_exclamation, ui::buttons_ok, this);
        control<QDateTimeEdit>(expiry_picker)->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_record.baozhi_riqi = expiry;
    dx.date(expiry_picker, m_record.baozhi_riqi);
}

void shipin_caigou_dlg::on_production_date_changed()
{
    if (m_showing)
        return;
    // The purchase date takes the production date, time of day and all.
    ui::set_picker_value(*control<QDateTimeEdit>(purchase_picker),
                         ui::picker_value(*control<QDateTimeEdit>(production_picker)));
}

jgshipin_caigou shipin_caigou_dlg::opened() const
{
    jgshipin_caigou out = m_result;
    static_cast<jgshipin_info&>(out) = m_picked;
    // The production date and batch have no place in a material: they are the purchase's own.
    out.shengchan_riqi = m_result.shengchan_riqi;
    out.shengchan_pihao = m_result.shengchan_pihao;
    return out;
}

void shipin_caigou_dlg::on_ok()
{
    // A field that does not read stops the confirm: nothing is checked or handed back on
    // values the user no longer sees.
    if (!update_data(true))
        return;
    if (!confirm_steps(purchase_checks(m_record), this))
        return;
    m_result = with_whole_days(m_record);
    close_saved();
}
