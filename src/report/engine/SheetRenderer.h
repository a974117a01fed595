#pragma once

#include "report/engine/PreparedReport.h"

class QPainter;

namespace zazudi::report::engine {

// Draws a prepared sheet. The painter's coordinates are report units on the paper (the caller scales
// it to its device); printing is handed to the graphic objects. Nothing is measured again: the text
// is drawn as it was laid out.
void renderSheet(QPainter& painter, const PreparedSheet& sheet, bool printing = false);

} // namespace zazudi::report::engine
