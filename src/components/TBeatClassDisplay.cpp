/*
 * Turns the callbacks of the beat-class control into repaints and the selectClass signal, then
 * passes it the initial size.
 */
#include "components/TBeatClassDisplay.h"

namespace zazudi::components {

TBeatClassDisplay::TBeatClassDisplay(QWidget* parent) : CellGridWidget(parent) {
    control_.onRepaint = [this] { gridChanged(); };
    control_.onSelectClass = [this] { emit selectClass(); };
    control_.grid().setSize(width(), height());
}

} // namespace zazudi::components
