#pragma once

#include "report/engine/PreparedReport.h"

#include <QImage>
#include <QPageSize>

class QPainter;

namespace zazudi::report::engine {

// Draws a prepared sheet on any device: a widget, an image, a printer or a PDF. The painter's
// coordinates times `scale` are report units on the paper (a 96-dpi screen at 100 % has 1, a
// 1200-dpi printer 12.5); printing is handed to the graphic objects. Each item draws its fill, then
// its content clipped to its rectangle, then its frame. Nothing is measured again: the text is
// drawn as it was laid out.
void renderSheet(QPainter& painter, const PreparedSheet& sheet, double scale = 1.0, bool printing = false);

// The paper of the sheet, for a printer or a PDF page.
QPageSize sheetPageSize(const PreparedSheet& sheet);

// The sheet drawn into a white image of its paper at the scale (device pixels per report unit).
QImage sheetImage(const PreparedSheet& sheet, double scale);

} // namespace zazudi::report::engine
