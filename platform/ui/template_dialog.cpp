#include "platform/ui/template_dialog.h"

#include "platform/ui/modal_runner.h"
#include "platform/ui/screen_area.h"
#include "platform/ui/template_fit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace ui {
namespace {

bool takes_input(const QWidget* w)
{
    if (!w->isEnabled() || w->isHidden())
        return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly() && !qobject_cast<const QComboBox*>(w->parentWidget())
               && !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return !text->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return !spin->isReadOnly();
    return qobject_cast<const QComboBox*>(w) != nullptr;
}

// The window the dialog belongs to: its parent's, else the window the user works in.
const QWidget* owner_of(const QDialog& dialog)
{
    if (const QWidget* parent = dialog.parentWidget())
        return parent->window();
    if (const QWidget* active = QApplication::activeWindow(); active && active != &dialog)
        return active;
    return nullptr;
}

// Room the window frame takes around the dialog: known once shown, a usual frame before.
QMargins frame_margins(const QDialog& dialog)
{
    const QRect frame = dialog.frameGeometry();
    const QRect client = dialog.geometry();
    if (frame != client)
        return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                        frame.right() - client.right(), frame.bottom() - client.bottom());
    return QMargins(8, 32, 8, 8);
}

// The room the dialog's client area has on the screen its owner is on.
QSize client_room(const QDialog& dialog)
{
    const QWidget* owner = owner_of(dialog);
    return available_screen_area(owner ? owner : &dialog)
        .marginsRemoved(frame_margins(dialog))
        .size();
}

} // namespace

void fit_on_screen(QDialog& dialog)
{
    if (dialog.findChild<QScrollArea*>(QStringLiteral("fit_on_screen"),
                                       Qt::FindDirectChildrenOnly))
        return;
    const QSize room = client_room(dialog);
    if (room.isEmpty())
        return;
    const QSize full = dialog.size();
    if (full.width() <= room.width() && full.height() <= room.height())
        return;
    // A template can come out larger than a small screen even in the smallest readable size:
    // the controls move onto a page that scrolls, so that every one of them can still be
    // reached.
    auto* page = new QWidget;
    page->setFixedSize(full);
    for (QWidget* w : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool shown = !w->isHidden();
        w->setParent(page);
        w->setVisible(shown);
    }
    auto* scroll = new QScrollArea(&dialog);
    scroll->setObjectName(QStringLiteral("fit_on_screen"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // the controls are the Tab stops, not their page
    scroll->setWidget(page);
    const int bar_w = scroll->verticalScrollBar()->sizeHint().width();
    const int bar_h = scroll->horizontalScrollBar()->sizeHint().height();
    QSize fitted = full.boundedTo(room);
    if (fitted.width() < full.width())
        fitted.rheight() = std::min(room.height(), fitted.height() + bar_h);
    if (fitted.height() < full.height())
        fitted.rwidth() = std::min(room.width(), fitted.width() + bar_w);
    dialog.setFixedSize(fitted);
    scroll->setGeometry(QRect(QPoint(0, 0), fitted));
    scroll->show();
}

QWidget* first_input_field(const QWidget& dialog)
{
    // Children come in creation order, which is the template's order, the tab order.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (takes_input(w))
            return w;
    }
    return nullptr;
}

void centre_on_owner(QDialog& dialog)
{
    const QWidget* owner = owner_of(dialog);
    const QRect avail = available_screen_area(owner ? owner : &dialog);
    const QRect area = owner ? owner->frameGeometry() : avail;
    if (area.isEmpty())
        return;
    QRect frame(QPoint(0, 0), dialog.frameGeometry().size().expandedTo(dialog.size()));
    frame.moveCenter(area.center());
    // Keep the title bar on the screen.
    if (!avail.isEmpty()) {
        frame.moveLeft(std::max(avail.left(), std::min(frame.left(), avail.right() - frame.width())));
        frame.moveTop(std::max(avail.top(), std::min(frame.top(), avail.bottom() - frame.height())));
    }
    dialog.move(frame.topLeft());
}

template_dialog::template_dialog(const dialog_template& t, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(t.caption);
    // Laid out smaller on a screen too small for the template, down to a readable size.
    m_units = build_dialog_controls(*this, t, dialog_fitting_points(t, client_room(*this)));
    if (auto* ok = control<QPushButton>(id_ok))
        connect(ok, &QPushButton::clicked, this, [this] { on_ok(); });
    if (auto* cancel = control<QPushButton>(id_cancel))
        connect(cancel, &QPushButton::clicked, this, [this] { on_cancel(); });
}

int template_dialog::do_modal()
{
    setResult(0);
    // Before the focus is set: moving a control onto the scrolling page takes the focus away.
    fit_on_screen(*this);
    // A dialog opened again starts afresh, not in the field it was left in.
    if (QWidget* last = focusWidget())
        last->clearFocus();
    on_init_dialog();
    if (!focusWidget()) {
        if (QWidget* field = first_input_field(*this))
            field->setFocus(Qt::OtherFocusReason);
    }
    // At every opening, also of a dialog object that was shown before and kept its place.
    centre_on_owner(*this);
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
        close_saved();
}

void template_dialog::close_saved()
{
    if (m_save && !m_save())
        return;
    done(id_ok);
}

} // namespace ui
