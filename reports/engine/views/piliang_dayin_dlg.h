#pragma once

#include "platform/ui/template_dialog.h"

// The batch-print dialog "批量打印": asks for the first and last page of a range. The caller sets
// total_pages, runs do_modal(), and on ui::id_ok reads first_page and last_page (first at least
// 1, last at most the total; a last page below the first is an empty range). It is not opened
// on a source without pages (report::on_batch_print says so instead).
class piliang_dayin_dlg : public ui::template_dialog {
    Q_OBJECT
public:
    explicit piliang_dayin_dlg(QWidget* parent = nullptr);

    int total_pages = 0;
    int first_page = 0;
    int last_page = 0;

    static const ui::dialog_template& dialog_template();

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_init_dialog() override;
    void on_ok() override;

private:
    int m_start_page = 1;
    int m_end_page = 0;
};
