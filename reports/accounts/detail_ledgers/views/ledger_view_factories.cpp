/*
 * Creates each ledger screen on the heap. When parent is non-null, Qt deletes the view with its
 * parent; otherwise the caller owns it.
 */
#include "reports/accounts/detail_ledgers/views/ledger_view_factories.h"

#include "reports/accounts/detail_ledgers/views/tongji_mingxizhang_view.h"
#include "reports/accounts/detail_ledgers/views/tongji_yuemingxizhang_view.h"

QWidget* make_tongji_mingxizhang_view(ClarquentDoc& doc, QWidget* parent)
{
    return new tongji_mingxizhang_view(doc, parent);
}

QWidget* make_tongji_yuemingxizhang_view(ClarquentDoc& doc, QWidget* parent)
{
    return new tongji_yuemingxizhang_view(doc, parent);
}
