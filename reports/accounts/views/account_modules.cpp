/*
 * Creates each account report screen on the data-access document under the given parent. Each
 * function returns the new widget as a plain QWidget pointer, so callers need none of the view
 * headers.
 */
#include "reports/accounts/views/account_modules.h"

#include "reports/accounts/views/chaoshi_pandian_view.h"
#include "reports/accounts/views/kucun_mingxi_view.h"
#include "reports/accounts/views/tongji_zongzhang_view.h"
#include "reports/accounts/views/wuzi_mingxizhang_view.h"
#include "reports/accounts/views/wuzi_yuemingxizhang_view.h"

QWidget* make_chaoshi_pandian_view(ClarquentDoc& doc, QWidget* parent)
{
    return new chaoshi_pandian_view(doc, parent);
}

QWidget* make_kucun_mingxi_view(ClarquentDoc& doc, QWidget* parent)
{
    return new kucun_mingxi_view(doc, parent);
}

QWidget* make_tongji_zongzhang_view(ClarquentDoc& doc, QWidget* parent)
{
    return new tongji_zongzhang_view(doc, parent);
}

QWidget* make_tongji_zongzhang_mingxi_view(ClarquentDoc& doc, QWidget* parent)
{
    return new tongji_zongzhang_mingxi_view(doc, parent);
}

QWidget* make_wuzi_mingxizhang_view(ClarquentDoc& doc, QWidget* parent)
{
    return new wuzi_mingxizhang_view(doc, parent);
}

QWidget* make_wuzi_yuemingxizhang_view(ClarquentDoc& doc, QWidget* parent)
{
    return new wuzi_yuemingxizhang_view(doc, parent);
}
