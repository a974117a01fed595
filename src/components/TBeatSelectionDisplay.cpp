/*
 * Turns the callbacks of the beat-selection control into repaints and the selectBeat signal, then
 * passes it the initial size.
 */
#include "components/TBeatSelectionDisplay.h"

namespace zazudi::components {

TBeatSelectionDisplay::TBeatSelectionDisplay(QWidget* parent) : CellGridWidget(parent) {
    control_.onRepaint = [this] { gridChanged(); };
    control_.onSelectBeat = [this] { emit selectBeat(); };
    control_.grid().setSize(width(), height());
}

} // namespace zazudi::components
