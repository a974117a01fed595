#include "views/TFrameData.h"

#include "components/Translate.h"


namespace zazudi::views {

TFrameData::TFrameData(QWidget* parent) : StudyFrame(parent) {
    addPlaceholder(_("Datos del latido seleccionado"));
}

void TFrameData::setBeat(int beatId) {
    if (beatId == beatId_) return;
    beatId_ = beatId;
}

} // namespace zazudi::views
