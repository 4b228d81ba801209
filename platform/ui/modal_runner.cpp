/*
 * Routes every modal dialog through one replaceable function kept in a function-local static.
 * set_modal_runner swaps that function, run_modal calls a copy of it, and scoped_modal_runner
 * saves the current one and puts it back when it is destroyed.
 */
#include "platform/ui/modal_runner.h"

#include <QDialog>

namespace ui {
namespace {

int default_runner(QDialog& dialog)
{
    const int result = dialog.exec();
    // Only Rejected (0) is mapped to id_cancel; Accepted (1) already equals id_ok.
    return result == QDialog::Rejected ? id_cancel : result;
}

modal_runner& current_runner()
{
    static modal_runner runner = default_runner;
    return runner;
}

} // namespace

void set_modal_runner(modal_runner runner)
{
    current_runner() = runner ? std::move(runner) : modal_runner(default_runner);
}

int run_modal(QDialog& dialog)
{
    // Copy first: a runner may install another runner while it runs.
    const modal_runner runner = current_runner();
    return runner(dialog);
}

scoped_modal_runner::scoped_modal_runner(modal_runner runner) : m_previous(current_runner())
{
    set_modal_runner(std::move(runner));
}

scoped_modal_runner::~scoped_modal_runner() { set_modal_runner(std::move(m_previous)); }

} // namespace ui
