/*
 * Keeps a frame's observer registered with its current study, whichever of the two arrives first:
 * setStudy and listenWith each drop the old link, store their part and link again once both are
 * present.
 */
#include "views/StudyFrame.h"

#include "study/TZazudiStudy.h"
#include "views/ViewKit.h"

namespace zazudi::views {

StudyFrame::StudyFrame(QWidget* parent) : QWidget(parent) {}

StudyFrame::~StudyFrame() = default;

void StudyFrame::setStudy(study::TZazudiStudy* study) {
    link_.reset();
    study_ = study;
    recordingStart_ = study ? recordingStartOf(*study) : 0.0;
    if (study && observer_) link_ = study::StudyObserverLink(*study, *observer_);
}

void StudyFrame::setColours(const database::EcgColorData&) {}

bool StudyFrame::editKey(EditKey) {
    return false;
}

void StudyFrame::listenWith(std::unique_ptr<FrameStudyObserver> observer) {
    // Before the assignment below destroys the observer that the link refers to.
    link_.reset();
    observer_ = std::move(observer);
    if (study_ && observer_) link_ = study::StudyObserverLink(*study_, *observer_);
}

} // namespace zazudi::views
