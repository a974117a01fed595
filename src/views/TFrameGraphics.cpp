#include "views/TFrameGraphics.h"

#include "platform/Translator.h"

namespace zazudi::views {

TFrameGraphics::TFrameGraphics(QWidget* parent) : TimePickingFrame(parent) {
    addPlaceholder(QString::fromStdString(platform::tr("Vista de gráficos")));
}

} // namespace zazudi::views
