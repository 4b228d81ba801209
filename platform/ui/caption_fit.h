#pragma once

#include <QRect>

#include <vector>

class QWidget;

namespace ui {

// The width a control needs to show its caption on one line in its current font, decoration
// included (a button's margins, a check box's box), or 0 for a control whose caption need not
// fit (edits, lists, static texts that wrap).
int caption_width_needed(const QWidget& control);

// The height the control needs for its caption: the face's whole line box as drawn (ascent and
// descent) for a static text (all its lines, for one that wraps), a check box, a radio button or
// a group title; an em for a push button, whose text may reach into its frame; 0 where the
// caption need not fit.
int caption_height_needed(const QWidget& control);

// Whether the caption fits the control: across and in height; a static text that wraps, in
// all its lines.
bool caption_fits(const QWidget& control);

// Where the control draws its caption's text (the line box, as wide as the text where the
// control leaves it room), in its parent's coordinates; empty for a control without a caption
// of its own or one drawn inside its own frame (a push button).
QRect caption_rect(const QWidget& control);

// Draws the caption a pixel smaller at a time, down to 9 pixels, until it fits: the stand-in
// faces are wider than those the templates were drawn with, and a cut caption reads wrong.
void fit_caption(QWidget& control);

// Fits the captions of a dialog's controls. The stand-in faces are wider than those the templates
// were drawn with and their line boxes taller than an em: a static text, check box or radio button
// too small for its caption first grows into the free room around it, never over another of the
// controls nor past the edge of `client`, the dialog's client area (null for a form, which
// scrolls): across away from the side its text is aligned to, in height evenly up and down where
// it can, and `margin` pixels short of the client's right edge where that room is enough
// (moved or narrowed in if the template put it closer). What still does not fit is drawn
// smaller (fit_caption).
void fit_captions(const std::vector<QWidget*>& controls, const QRect& client, int margin = 0);

// Fits a caption the program sets after the dialog was built (a page count, a total) the same
// way, among the controls beside it, starting again from the dialog's font.
void refit_caption(QWidget& control);

} // namespace ui
