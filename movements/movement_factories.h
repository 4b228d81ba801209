#pragma once

class ClarquentDoc;
class QWidget;

// The views of the movement modules, as the module table makes them: a ui::form_view on the
// given document, parented to parent (null: the child frame takes it over). The caller runs its
// initial update once it is in place.
QWidget* make_shipin_caigou_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_shipin_ruku_view(ClarquentDoc& doc, QWidget* parent);
QWidget* make_shipin_chuku_view(ClarquentDoc& doc, QWidget* parent);
