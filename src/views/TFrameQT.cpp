#include "views/TFrameQT.h"

#include "platform/Translator.h"

namespace zazudi::views {

TFrameQT::TFrameQT(QWidget* parent) : TimePickingFrame(parent) {
    addPlaceholder(QString::fromStdString(platform::tr("Vista de análisis QT")));
}

} // namespace zazudi::views
