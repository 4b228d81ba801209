/*
 * Runs the batch-print dialog from a fixed template: two edits for the first and last page and a
 * label with the total. Each edit gets a pair of arrow buttons and an up/down key filter, and both
 * step its number by one. on_init_dialog writes the total and puts it in the end page. Data
 * exchange moves the edits to and from the members, and on_ok clamps them into first_page and
 * last_page.
 */
#include "reports/engine/views/piliang_dayin_dlg.h"

#include "platform/ui/caption_fit.h"
#include "platform/ui/template_helpers.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

void step(QLineEdit* edit, int by)
{
    // Text that does not read as a number counts as 0, so an empty edit steps to 1 or -1.
    edit->setText(QString::number(edit->text().trimmed().toInt() + by));
}

// The up and down arrow keys in the edit step its number, as its arrow buttons do.
class arrow_keys : public QObject {
public:
    // Parented to the edit, so the filter goes away with it.
    explicit arrow_keys(QLineEdit* edit) : QObject(edit), m_edit(edit)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_edit && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                step(m_edit, key == Qt::Key_Up ? 1 : -1);
                // Returning true consumes the key, so the edit does not also move its cursor.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_edit;
};

// The spin control `id`: arrow buttons beside an edit that step the whole number it holds.
void attach_spin(QWidget& dialog, int id, QLineEdit* edit, QRect place)
{
    if (!edit)
        return;
    auto* spin = new QWidget(&dialog);
    spin->setObjectName(QString::number(id));
    spin->setGeometry(place);
    // The lower button takes the odd pixel: a 21-pixel control gives 10 above and 11 below.
    const int half = place.height() / 2;
    const auto make = [&](Qt::ArrowType arrow, int top, int height, int by) {
        auto* b = new QToolButton(spin);
        b->setArrowType(arrow);
        b->setAutoRepeat(true);
        // The buttons take no focus, so the edit keeps it while they are clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(0, top, place.width(), height);
        // The edit is the connection's context, so a click stops stepping once the edit is gone.
        QObject::connect(b, &QToolButton::clicked, edit, [edit, by] { step(edit, by); });
    };
    make(Qt::UpArrow, 0, half, 1);
    make(Qt::DownArrow, half, place.height() - half, -1);
    new arrow_keys(edit);
}

} // namespace

const ui::dialog_template& piliang_dayin_dlg::dialog_template()
{
    using namespace ui::kinds;
    // Built once and shared by every dialog; the ids 1000, 1001 and 1025 are the ones the code
    // below looks up.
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
    attach_spin(*this, 1023, control<QLineEdit>(1000),
                QRect(ui::dialog_x_to_pixels(64, u), ui::dialog_y_to_pixels(7, u),
                      ui::dialog_x_to_pixels(7, u), ui::dialog_y_to_pixels(14, u)));
    attach_spin(*this, 1024, control<QLineEdit>(1001),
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
    if (auto* total = control<QWidget>(1025)) {
        total->setProperty("text", QStringLiteral("共 %1 页").arg(total_pages));
        ui::refit_caption(*total);
    }
    // The end page defaults to the total before update_data(false) writes the members into the
    // edits.
    m_end_page = total_pages;
    update_data(false);
}

void piliang_dayin_dlg::on_ok()
{
    // On false the edits did not read and the dialog stays open.
    if (!update_data(true))
        return;
    // A start of 0 or below becomes 1, and an end above the total becomes the total: with total
    // 12, entries -2 and 20 give 1 to 12.
    first_page = m_start_page <= 0 ? 1 : m_start_page;
    last_page = m_end_page > total_pages ? total_pages : m_end_page;
    done(ui::id_ok);
}
