/*
 * Creates each reference-data screen with new and returns it as a QWidget. The four name screens
 * are the name_table_view classes from name_list_view.h, and the others have their own view
 * classes.
 */
#include "maintenance/maintenance_factories.h"

#include "maintenance/gonghuoshang_info_view.h"
#include "maintenance/name_list_view.h"
#include "maintenance/shipin_info_view.h"
#include "maintenance/xiangmu_info_view.h"

QWidget* make_wuzhi_leibie_view(ClarquentDoc& doc, QWidget* parent)
{
    // No pointer is kept here: parent owns the widget, or the caller does when parent is null.
    return new wuzhi_leibie_view(doc, parent);
}

QWidget* make_shipin_info_view(ClarquentDoc& doc, QWidget* parent)
{
    return new shipin_info_view(doc, parent);
}

QWidget* make_jiliang_danwei_view(ClarquentDoc& doc, QWidget* parent)
{
    return new jiliang_danwei_view(doc, parent);
}

QWidget* make_xiangmu_info_view(ClarquentDoc& doc, QWidget* parent)
{
    return new xiangmu_info_view(doc, parent);
}

QWidget* make_chuku_xiangmu_view(ClarquentDoc& doc, QWidget* parent)
{
    return new chuku_xiangmu_view(doc, parent);
}

QWidget* make_gonghuoshang_info_view(ClarquentDoc& doc, QWidget* parent)
{
    return new gonghuoshang_info_view(doc, parent);
}

QWidget* make_guige_info_view(ClarquentDoc& doc, QWidget* parent)
{
    return new guige_info_view(doc, parent);
}
