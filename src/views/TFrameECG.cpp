#include "views/TFrameECG.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

#include "beats/TBeat.h"
#include "beats/TBeatList.h"
#include "components/TLinearEcgDisplay.h"
#include "platform/Translator.h"
#include "study/TZazudiStudy.h"

namespace zazudi::views {

TFrameECG::TFrameECG(QWidget* parent) : StudyFrame(parent), display_(new components::TLinearEcgDisplay(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(display_);
    components::LinearEcgControl& control = display_->control();
    control.setSelectionMode(1);
    control.setUnitLabels(platform::tr("seg."), platform::tr("mV."), platform::tr("mm."));
    connect(display_, &components::TLinearEcgDisplay::selectBeat, this, [this] {
        const int current = display_->state().selectedBeatId;
        if (current < 0) return;
        selectedBeatId_ = current;
        emit selectBeat();
    });
    display_->installEventFilter(this);
}

TFrameECG::~TFrameECG() {
    display_->control().detach();
}

void TFrameECG::setStudy(study::TZazudiStudy* study) {
    StudyFrame::setStudy(study);
    components::LinearEcgControl& control = display_->control();
    if (!study) {
        control.detach();
        return;
    }
    control.setSignal(study->signal);
    control.setBeatList(study->beatList);
    control.setBeatClassification(study->beatClassification);
    control.setSignalStart(recordingStart());
}

void TFrameECG::setColorGroup(const database::EcgColorData* group) {
    if (group) display_->control().setColorGroup(*group);
}

void TFrameECG::showBeat(int beatId) {
    beats::TBeat beat;
    if (!study() || !study()->beatList || !study()->beatList->getBeat(beatId, beat)) return;
    components::LinearEcgControl& control = display_->control();
    control.setSelectedBeatId(beatId);
    control.setStartTime(beat.time - 0.5 * control.state().visibleTime);
}

// The strip selects the beat under a double click as under a single press; the frame asks for the
// beat's class once the strip has handled the click.
bool TFrameECG::eventFilter(QObject* watched, QEvent* event) {
    if (watched != display_ || event->type() != QEvent::MouseButtonDblClick || !study())
        return StudyFrame::eventFilter(watched, event);
    display_->removeEventFilter(this);
    QCoreApplication::sendEvent(display_, event);
    display_->installEventFilter(this);
    emit showBeatClass();
    return true;
}

} // namespace zazudi::views
