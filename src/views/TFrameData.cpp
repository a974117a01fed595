#include "views/TFrameData.h"

#include "platform/Translator.h"

namespace zazudi::views {

TFrameData::TFrameData(QWidget* parent) : StudyFrame(parent) {
    addPlaceholder(QString::fromStdString(platform::tr("Datos del latido seleccionado")));
}

void TFrameData::setBeat(int beatId) {
    if (beatId == beatId_) return;
    beatId_ = beatId;
}

} // namespace zazudi::views
