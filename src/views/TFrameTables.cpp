#include "views/TFrameTables.h"

#include "platform/Translator.h"

namespace zazudi::views {

TFrameTables::TFrameTables(QWidget* parent) : TimePickingFrame(parent) {
    addPlaceholder(QString::fromStdString(platform::tr("Vista de tablas")));
}

void TFrameTables::selectHourRow(int row) {
    pickTime(recordingStart() + row / 24.0);
}

} // namespace zazudi::views
