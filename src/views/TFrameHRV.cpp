#include "views/TFrameHRV.h"

#include "platform/Translator.h"

namespace zazudi::views {

TFrameHRV::TFrameHRV(QWidget* parent) : TimePickingFrame(parent) {
    addPlaceholder(QString::fromStdString(platform::tr("Vista de análisis HRV")));
}

} // namespace zazudi::views
