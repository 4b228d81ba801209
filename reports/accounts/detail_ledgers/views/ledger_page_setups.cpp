/*
 * Ledger pages get a 7 mm left margin; the contents setup copies that setup and changes only the
 * left margin, to 20 mm.
 */
#include "reports/accounts/detail_ledgers/views/ledger_page_setups.h"

jgpage_setup ledger_page_setup()
{
    jgpage_setup s;
    s.left_mm = 7.0;
    s.orientation = 2;
    return s;
}

jgpage_setup ledger_contents_page_setup()
{
    jgpage_setup s = ledger_page_setup();
    s.left_mm = 20.0;
    return s;
}
