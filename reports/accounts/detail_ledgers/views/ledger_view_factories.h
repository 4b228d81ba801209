#pragma once

class ClarquentDoc;
class QWidget;

// The two ledger screens as the module table makes them (see shell/module_table.h).
QWidget* make_tongji_mingxizhang_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_tongji_yuemingxizhang_view(ClarquentDoc& doc, QWidget* parent);
