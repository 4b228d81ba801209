#pragma once

#include "reports/engine/page_setup.h"

// Both ledgers print on landscape A4: the ledger pages with a 7 mm left margin, the contents
// pages with 20 mm; the other margins are 10 mm.
jgpage_setup ledger_page_setup();
jgpage_setup ledger_contents_page_setup();
