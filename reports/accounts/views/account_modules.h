#pragma once

class ClarquentDoc;
class QWidget;

// The account report screens on the data-access document, for the module table.
QWidget* make_chaoshi_pandian_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_kucun_mingxi_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_tongji_zongzhang_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_tongji_zongzhang_mingxi_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_wuzi_mingxizhang_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_wuzi_yuemingxizhang_view(ClarquentDoc& doc, QWidget* parent);
