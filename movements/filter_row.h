#pragma once

#include "movements/movement_filters.h"
#include "movements/reference_combos.h"

#include "platform/ui/data_exchange.h"

#include <array>

class ClarquentDoc;
class QWidget;

// The filter row of a movement screen or selection dialog over its controls: which control
// holds which condition (0: the row has none), the fills of its boxes, and the 启用 boxes that
// switch their date pickers on and off.
struct filter_row_ids {
    struct range {
        int box = 0, from = 0, to = 0;
    };
    int supplier = 0;
    int status = 0;
    range purchase;
    range expiry; // box and picker (from)
    range stock_in;
    range stock_out;
    int reason = 0;
    int stock = 0;
    // The order in which the supplier, project and category boxes are filled (so the order of
    // the messages when their loads fail).
    std::array<reference_table, 3> fills{reference_table::suppliers, reference_table::projects,
                                         reference_table::categories};
};

class filter_row {
public:
    // The controls are the host's children; the host outlives this object.
    filter_row(QWidget* host, const filter_row_ids& ids);

    // Fills the supplier, project and category boxes with every name of their tables (a failed
    // load shows its text), the status box with the three states and the reason box with the
    // three reasons, none selected; and enables each date picker as its 启用 box is ticked (a
    // picker switched off drops a typed text it refused).
    void set_up(ClarquentDoc& doc, QWidget* owner);
    // Read, a date condition whose 启用 box is not ticked keeps its dates: its pickers are not
    // read, so a refused text in them refuses nothing. The status is the entry whose text the
    // status box shows, none when its text names none (an empty box filters no status).
    void exchange(ui::data_exchange& dx, movement_filter_row& row) const;
    // The status box shows the status with this code, and keeps it.
    void fix_status(int code);

private:
    void sync_pickers() const;

    QWidget* m_host;
    filter_row_ids m_ids;
};
