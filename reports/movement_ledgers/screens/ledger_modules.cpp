/*
 * Factories for the ledger and form module views. Each wraps a new ledger_screen around the static
 * kind row of its module. The daily ledger is the exception and has a view class of its own. The
 * new widget is given the parent passed in.
 */
#include "reports/movement_ledgers/screens/ledger_modules.h"

#include "reports/movement_ledgers/screens/ledger_screen.h"
#include "reports/movement_ledgers/screens/meiri_taizhang_view.h"

QWidget* make_meiri_taizhang_view(ClarquentDoc& doc, QWidget* parent)
{
    // The only view here that is not driven by a ledger_screen_kind.
    return new meiri_taizhang_view(doc, parent);
}
QWidget* make_caigou_dan_view(ClarquentDoc& doc, QWidget* parent)
{
    return new ledger_screen(caigou_dan_screen(), doc, parent);
}
QWidget* make_caigou_taizhang_view(ClarquentDoc& doc, QWidget* parent)
{
    return new ledger_screen(caigou_taizhang_screen(), doc, parent);
}
QWidget* make_ruku_taizhang_view(ClarquentDoc& doc, QWidget* parent)
{
    return new ledger_screen(ruku_taizhang_screen(), doc, parent);
}
QWidget* make_chuku_taizhang_view(ClarquentDoc& doc, QWidget* parent)
{
    return new ledger_screen(chuku_taizhang_screen(), doc, parent);
}
QWidget* make_caigou_sanlian_dan_view(ClarquentDoc& doc, QWidget* parent)
{
    return new ledger_screen(caigou_sanlian_dan_screen(), doc, parent);
}
QWidget* make_ruku_sanlian_dan_view(ClarquentDoc& doc, QWidget* parent)
{
    return new ledger_screen(ruku_sanlian_dan_screen(), doc, parent);
}
QWidget* make_chuku_sanlian_dan_view(ClarquentDoc& doc, QWidget* parent)
{
    return new ledger_screen(chuku_sanlian_dan_screen(), doc, parent);
}
QWidget* make_yue_ruku_dan_view(ClarquentDoc& doc, QWidget* parent)
{
    return new ledger_screen(yue_ruku_dan_screen(), doc, parent);
}
QWidget* make_yue_chuku_dan_view(ClarquentDoc& doc, QWidget* parent)
{
    return new ledger_screen(yue_chuku_dan_screen(), doc, parent);
}
