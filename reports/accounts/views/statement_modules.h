#pragma once

class ClarquentDoc;
class QWidget;

// The material statement and the monthly consumption screens, on the one data-access document,
// for the module table.
QWidget* make_wuzi_mingxizhang_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_wuzi_yuemingxizhang_view(ClarquentDoc& doc, QWidget* parent);
