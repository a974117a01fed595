#pragma once

#include <QCursor>

#include "components/ChartPanelLayout.h"

namespace zazudi::components {

// The pointer of a chart for a shape: the arrow, Qt's open hand for panning, and a magnifying glass
// for zooming. The magnifier is drawn here once per program run (the platform has none), its hot
// spot the centre of the lens.
QCursor chartCursor(ChartCursor shape);

} // namespace zazudi::components
