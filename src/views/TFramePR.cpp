#include "views/TFramePR.h"

#include "platform/Translator.h"

namespace zazudi::views {

TFramePR::TFramePR(QWidget* parent) : TimePickingFrame(parent) {
    addPlaceholder(QString::fromStdString(platform::tr("Vista de análisis PR")));
}

} // namespace zazudi::views
