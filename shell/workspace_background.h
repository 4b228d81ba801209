#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class dib_image;

// The picture of the workspace: the image stretched over the whole rectangle (each direction
// on its own), or, when the image is empty, two vertical gradients: from the top colour
// lightened by 60 % to the top colour at a third of the height, then to the bottom colour.
void draw_workspace_background(QPainter& painter, const QRect& area, const dib_image& image);

// v + trunc(0.6 v) per channel, at most 255.
QColor lightened_by_60_percent(const QColor& c);
