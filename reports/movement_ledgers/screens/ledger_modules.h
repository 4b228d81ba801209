#pragma once

class QWidget;
class ClarquentDoc;

// The views of the ledger and form modules, made on the data-access document. The caller
// parents them and runs initial_update() once they are in their frame.
QWidget* make_meiri_taizhang_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_caigou_dan_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_caigou_taizhang_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_ruku_taizhang_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_chuku_taizhang_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_caigou_sanlian_dan_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_ruku_sanlian_dan_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_chuku_sanlian_dan_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_yue_ruku_dan_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_yue_chuku_dan_view(ClarquentDoc& doc, QWidget* parent);
