#include "reports/accounts/views/account_modules.h"

#include "reports/accounts/views/chaoshi_pandian_view.h"
#include "reports/accounts/views/kucun_mingxi_view.h"
#include "reports/accounts/views/tongji_zongzhang_view.h"

#include "data/settings/app_globals.h"

QWidget* make_chaoshi_pandian_view(QWidget* parent) { return new chaoshi_pandian_view(*data_doc, parent); }

QWidget* make_kucun_mingxi_view(QWidget* parent) { return new kucun_mingxi_view(*data_doc, parent); }

QWidget* make_tongji_zongzhang_view(QWidget* parent)
{
    return new tongji_zongzhang_view(*data_doc, parent);
}

QWidget* make_tongji_zongzhang_mingxi_view(QWidget* parent)
{
    return new tongji_zongzhang_mingxi_view(*data_doc, parent);
}
