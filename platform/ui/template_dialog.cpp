#include "platform/ui/template_dialog.h"

#include "platform/ui/modal_runner.h"

#include <QPushButton>

namespace ui {

template_dialog::template_dialog(const dialog_template& t, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(t.caption);
    m_units = build_controls(*this, t);
    setFixedSize(dialog_x_to_pixels(t.cx, m_units), dialog_y_to_pixels(t.cy, m_units));
    if (auto* ok = control<QPushButton>(id_ok))
        connect(ok, &QPushButton::clicked, this, [this] { on_ok(); });
    if (auto* cancel = control<QPushButton>(id_cancel))
        connect(cancel, &QPushButton::clicked, this, [this] { on_cancel(); });
}

int template_dialog::do_modal()
{
    setResult(0);
    on_init_dialog();
    return run_modal(*this);
}

bool template_dialog::update_data(bool save_and_validate)
{
    data_exchange dx(this, save_and_validate ? data_exchange::from_controls
                                             : data_exchange::to_controls);
    do_data_exchange(dx);
    return !dx.failed();
}

void template_dialog::on_ok()
{
    if (update_data(true))
        done(id_ok);
}

} // namespace ui
