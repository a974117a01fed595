#include "views/TFrameTables.h"

#include "components/Translate.h"


namespace zazudi::views {

TFrameTables::TFrameTables(QWidget* parent) : TimePickingFrame(parent) {
    addPlaceholder(_("Vista de tablas"));
}

void TFrameTables::selectHourRow(int row) {
    pickTime(recordingStart() + row / 24.0);
}

} // namespace zazudi::views
