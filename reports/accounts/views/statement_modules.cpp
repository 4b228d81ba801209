#include "reports/accounts/views/statement_modules.h"

#include "reports/accounts/views/wuzi_mingxizhang_view.h"
#include "reports/accounts/views/wuzi_yuemingxizhang_view.h"

#include "data/settings/app_globals.h"

QWidget* make_wuzi_mingxizhang_view(QWidget* parent) { return new wuzi_mingxizhang_view(*data_doc, parent); }

QWidget* make_wuzi_yuemingxizhang_view(QWidget* parent)
{
    return new wuzi_yuemingxizhang_view(*data_doc, parent);
}
