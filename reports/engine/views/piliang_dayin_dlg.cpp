#include "reports/engine/views/piliang_dayin_dlg.h"

#include "platform/ui/template_helpers.h"

#include <QLineEdit>
#include <QToolButton>

namespace {

// Arrow buttons beside an edit that step the whole number it holds.
void attach_spin(QWidget& dialog, QLineEdit* edit, QRect place)
{
    if (!edit)
        return;
    const int half = place.height() / 2;
    const auto make = [&](Qt::ArrowType arrow, int top, int step) {
        auto* b = new QToolButton(&dialog);
        b->setArrowType(arrow);
        b->setAutoRepeat(true);
        b->setGeometry(place.x(), place.y() + top, place.width(), half);
        QObject::connect(b, &QToolButton::clicked, edit, [edit, step] {
            edit->setText(QString::number(edit->text().trimmed().toInt() + step));
        });
    };
    make(Qt::UpArrow, 0, 1);
    make(Qt::DownArrow, half, -1);
}

} // namespace

const ui::dialog_template& piliang_dayin_dlg::dialog_template()
{
    using namespace ui::kinds;
    static const ui::dialog_template t = ui::make_template(
        338, QStringLiteral("批量打印"), 172, 63, QStringLiteral("宋体"), 14,
        {
            {-1, label, QStringLiteral("起始页"), 4, 10, 25, 8},
            {1000, edit, {}, 31, 7, 33, 14},
            {-1, label, QStringLiteral("结束页"), 82, 9, 28, 8},
            {1001, edit, {}, 110, 6, 33, 14},
            {1025, label, QStringLiteral("共    页"), 111, 24, 32, 8},
            {-1, line, {}, 7, 37, 158, 1},
            {1, button, QStringLiteral("确定"), 44, 41, 32, 14, ui::style_default_button},
            {2, button, QStringLiteral("取消"), 106, 41, 32, 14},
        });
    return t;
}

piliang_dayin_dlg::piliang_dayin_dlg(QWidget* parent)
    : ui::template_dialog(dialog_template(), parent)
{
    // The spin controls (1023, 1024) sit at the right end of their edits, which give them room.
    const ui::dialog_base_units& u = base_units();
    attach_spin(*this, control<QLineEdit>(1000),
                QRect(ui::dialog_x_to_pixels(64, u), ui::dialog_y_to_pixels(7, u),
                      ui::dialog_x_to_pixels(7, u), ui::dialog_y_to_pixels(14, u)));
    attach_spin(*this, control<QLineEdit>(1001),
                QRect(ui::dialog_x_to_pixels(143, u), ui::dialog_y_to_pixels(6, u),
                      ui::dialog_x_to_pixels(7, u), ui::dialog_y_to_pixels(14, u)));
}

void piliang_dayin_dlg::do_data_exchange(ui::data_exchange& dx)
{
    dx.integer(1000, m_start_page);
    dx.integer(1001, m_end_page);
}

void piliang_dayin_dlg::on_init_dialog()
{
    if (auto* total = control<QWidget>(1025))
        total->setProperty("text", QStringLiteral("共 %1 页").arg(total_pages));
    m_end_page = total_pages;
    update_data(false);
}

void piliang_dayin_dlg::on_ok()
{
    if (!update_data(true))
        return;
    first_page = m_start_page <= 0 ? 1 : m_start_page;
    last_page = m_end_page > total_pages ? total_pages : m_end_page;
    done(ui::id_ok);
}
