#include "views/TFrameClassification.h"

#include "beats/TBeat.h"
#include "beats/TBeatList.h"
#include "components/Translate.h"
#include "study/TZazudiStudy.h"

namespace zazudi::views {

TFrameClassification::TFrameClassification(QWidget* parent) : BeatPickingFrame(parent) {
    addPlaceholder(_("Vista de morfologías"));
}

void TFrameClassification::showBeat(int beatId) {
    beats::TBeat beat;
    if (!study() || !study()->beatList || !study()->beatList->getBeat(beatId, beat)) return;
    shownBeatId_ = beatId;
}

} // namespace zazudi::views
