#pragma once

class QWidget;

namespace ui {

// The width a control needs to show its caption on one line in its current font, decoration
// included (a button's margins, a check box's box), or 0 for a control whose caption need not
// fit (edits, lists, static texts that wrap).
int caption_width_needed(const QWidget& control);

// Whether the caption fits the control: across, and an em high; a static text that wraps, in
// all its lines.
bool caption_fits(const QWidget& control);

// Draws the caption a pixel smaller at a time, down to 9 pixels, until it fits: the stand-in
// faces are wider than those the templates were drawn with, and a cut caption reads wrong.
void fit_caption(QWidget& control);

} // namespace ui
