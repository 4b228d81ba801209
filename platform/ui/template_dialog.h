#pragma once

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/modal_runner.h"

#include <QDialog>

#include <functional>

namespace ui {

// The first control, in tab order, that the user types in or chooses from: an enabled, shown
// edit that is not read-only, a combo box or a date picker; nullptr when there is none.
QWidget* first_input_field(const QWidget& dialog);

// Moves the dialog so that it is centred on its owner window (its parent's window, else the
// active window, else the screen), kept on the screen.
void centre_on_owner(QDialog& dialog);

// A dialog larger than the screen it opens on gets its controls on a scrolling page and is made
// as large as the screen allows; a dialog that fits is left alone.
void fit_on_screen(QDialog& dialog);

// Base of the program's dialogs: built from a template (in a smaller point size of its face on a
// screen too small for it, template_fit.h), with the platform dialog's flow.
// do_modal() runs on_init_dialog(), gives the focus to the first input field unless
// on_init_dialog chose one (at every opening, not the field the dialog was left in), fits it on
// the screen, centres the dialog on its owner and runs it through the modal runner. The buttons with ids id_ok
// and id_cancel, Enter on an id_ok default button, Esc and the close box run on_ok() /
// on_cancel(). Subclasses list their fields in do_data_exchange().
class template_dialog : public QDialog {
    Q_OBJECT
public:
    explicit template_dialog(const dialog_template& t, QWidget* parent = nullptr);

    // id_ok, id_cancel or whatever code the dialog ended with.
    int do_modal();

    // Runs do_data_exchange in the given direction; false when a field was refused.
    bool update_data(bool save_and_validate = true);

    template <typename T>
    T* control(int id) const { return find_control<T>(this, id); }
    const dialog_base_units& base_units() const { return m_units; }

    void accept() override { on_ok(); }
    void reject() override { on_cancel(); }

    // The save a confirm runs once the dialog's own checks passed, before the dialog closes:
    // true when what the dialog hands back is stored (the dialog closes with id_ok); false when
    // the save was refused and has said why: the dialog stays open with every typed value, so
    // 确认 can be pressed again. Without one a confirm closes the dialog.
    using save_step = std::function<bool()>;
    void set_save(save_step save) { m_save = std::move(save); }

protected:
    // Ends a confirm whose checks passed: the save, then id_ok unless it was refused.
    void close_saved();

    virtual void do_data_exchange(data_exchange& dx) { (void)dx; }
    // Writes the members into the controls.
    virtual void on_init_dialog() { update_data(false); }
    // Reads the controls and closes with id_ok unless a field was refused.
    virtual void on_ok();
    virtual void on_cancel() { done(id_cancel); }

private:
    dialog_base_units m_units;
    save_step m_save;
};

} // namespace ui
