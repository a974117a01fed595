/*
 * Forwards a study's two notifications to callbacks, from registration in the constructor until
 * detach.
 */
#include "app/StudyWatch.h"

#include "study/TZazudiStudy.h"

namespace zazudi::app {

StudyWatch::StudyWatch(study::TZazudiStudy& study, Callback edited, Callback updated)
    : study_(study), edited_(std::move(edited)), updated_(std::move(updated)) {
    study_.addObserver(this);
}

void StudyWatch::detach() {
    study_.removeObserver(this);
}

void StudyWatch::studyChanged(study::TZazudiStudy& study) {
    // An empty std::function throws when called, so a missing callback is skipped.
    if (edited_) {
        edited_(study);
    }
}

void StudyWatch::resultsUpdated(study::TZazudiStudy& study) {
    if (updated_) {
        updated_(study);
    }
}

} // namespace zazudi::app
