#pragma once

#include "reports/accounts/detail_ledgers/pages/ledger_docs.h"
#include "reports/accounts/detail_ledgers/pages/tongji_mingxizhang_doc.h"

// The detail ledger as a book: contents, then eighteen movements to a page.
class tongji_mingxizhang_docs : public ledger_docs<tongji_mingxizhang_doc, detail_ledger_book> {};
