#pragma once

class ClarquentDoc;
class QWidget;

// The views of the reference-data modules, as the module table makes them: a ui::form_view on
// the given document, parented to parent (null: the child frame takes it over). The caller runs
// its initial update once it is in place.
QWidget* make_wuzhi_leibie_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_shipin_info_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_jiliang_danwei_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_xiangmu_info_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_chuku_xiangmu_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_gonghuoshang_info_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_guige_info_view(ClarquentDoc& doc, QWidget* parent);
