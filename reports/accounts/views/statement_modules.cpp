/*
 * Factory functions for the module table, each creating one material screen on the given document
 * with the given parent.
 */
#include "reports/accounts/views/statement_modules.h"

#include "reports/accounts/views/wuzi_mingxizhang_view.h"
#include "reports/accounts/views/wuzi_yuemingxizhang_view.h"


QWidget* make_wuzi_mingxizhang_view(ClarquentDoc& doc, QWidget* parent) { return new wuzi_mingxizhang_view(doc, parent); }

QWidget* make_wuzi_yuemingxizhang_view(ClarquentDoc& doc, QWidget* parent)
{
    return new wuzi_yuemingxizhang_view(doc, parent);
}
