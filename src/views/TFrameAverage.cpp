#include "views/TFrameAverage.h"

#include "platform/Translator.h"

namespace zazudi::views {

TFrameAverage::TFrameAverage(QWidget* parent) : StudyFrame(parent) {
    addPlaceholder(QString::fromStdString(platform::tr("Vista de latido promediado")));
}

void TFrameAverage::setBeat(int beatId) {
    beatId_ = beatId;
}

} // namespace zazudi::views
