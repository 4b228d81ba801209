/*
 * Lists the reference-data modules in a function-local static built on the first call. Each entry
 * pairs a ribbon command id and a frame title with make<View>, which creates the view under the
 * given parent and returns it as a form_view.
 */
#include "shell/maintenance/maintenance_modules.h"

#include "shell/maintenance/gonghuoshang_info_view.h"
#include "shell/maintenance/name_list_view.h"
#include "shell/maintenance/shipin_info_view.h"
#include "shell/maintenance/xiangmu_info_view.h"

namespace {

template <typename View>
ui::form_view* make(QWidget* parent)
{
    return new View(parent);
}

} // namespace

const std::vector<maintenance_module>& maintenance_modules()
{
    static const std::vector<maintenance_module> modules{
        {32789, QStringLiteral("物质类别"), &make<wuzhi_leibie_view>},
        {32775, QStringLiteral("物资基本信息"), &make<shipin_info_view>},
        {32790, QStringLiteral("计量单位"), &make<jiliang_danwei_view>},
        {32793, QStringLiteral("项目信息"), &make<xiangmu_info_view>},
        {32877, QStringLiteral("出库项目信息"), &make<chuku_xiangmu_view>},
        {32878, QStringLiteral("供货商基本信息"), &make<gonghuoshang_info_view>},
        {32881, QStringLiteral("规格信息管理"), &make<guige_info_view>},
    };
    return modules;
}
