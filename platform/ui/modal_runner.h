#pragma once

#include <functional>

class QDialog;

namespace ui {

// Results of a modal dialog, numbered as the platform's dialog results.
constexpr int id_ok = 1;
constexpr int id_cancel = 2;

// Every modal dialog of the program runs through one runner, so tests can drive the dialog
// (click its buttons, fill its fields) and return a result without entering an event loop.
// The default runner runs the dialog's own modal loop and maps a plain rejection (0) to
// id_cancel; any other result code passes through.
using modal_runner = std::function<int(QDialog&)>;

// An empty runner restores the default.
void set_modal_runner(modal_runner runner);
int run_modal(QDialog& dialog);

// Installs a runner for the lifetime of the guard and restores the previous one after.
class scoped_modal_runner {
public:
    explicit scoped_modal_runner(modal_runner runner);
    ~scoped_modal_runner();
    scoped_modal_runner(const scoped_modal_runner&) = delete;
    scoped_modal_runner& operator=(const scoped_modal_runner&) = delete;

private:
    modal_runner m_previous;
};

} // namespace ui
