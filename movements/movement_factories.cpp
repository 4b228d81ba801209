/*
 * Each factory creates its movement screen's view with new on the given document and returns it as
 * a plain QWidget, so callers need no view header; Qt ownership follows parent.
 */
#include "movements/movement_factories.h"

#include "movements/shipin_caigou_view.h"
#include "movements/shipin_chuku_view.h"
#include "movements/shipin_ruku_view.h"

QWidget* make_shipin_caigou_view(ClarquentDoc& doc, QWidget* parent)
{
    return new shipin_caigou_view(doc, parent);
}

QWidget* make_shipin_ruku_view(ClarquentDoc& doc, QWidget* parent)
{
    return new shipin_ruku_view(doc, parent);
}

QWidget* make_shipin_chuku_view(ClarquentDoc& doc, QWidget* parent)
{
    return new shipin_chuku_view(doc, parent);
}
