#pragma once

#include "reports/accounts/detail_ledgers/pages/ledger_docs.h"
#include "reports/accounts/detail_ledgers/pages/tongji_yuemingxizhang_doc.h"

// The monthly detail ledger as a book: contents, then nineteen rows of movements and
// settlement-month totals to a page.
class tongji_yuemingxizhang_docs
    : public ledger_docs<tongji_yuemingxizhang_doc, monthly_ledger_book> {};
