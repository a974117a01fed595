#include "views/TFrameAverage.h"

#include "components/Translate.h"


namespace zazudi::views {

TFrameAverage::TFrameAverage(QWidget* parent) : StudyFrame(parent) {
    addPlaceholder(_("Vista de latido promediado"));
}

void TFrameAverage::setBeat(int beatId) {
    beatId_ = beatId;
}

} // namespace zazudi::views
