/*
 * Ties an observer's registration to the life of one object; move construction hands it over
 * without touching the study's observer list and leaves the source unlinked.
 */
#include "study/StudyObserverLink.h"

#include <utility>

#include "study/TZazudiStudy.h"

namespace zazudi::study {

StudyObserverLink::StudyObserverLink(TZazudiStudy& study, IZazudiStudyObserver& observer)
    : study_(&study), observer_(&observer) {
    study.addObserver(&observer);
}

StudyObserverLink::~StudyObserverLink() {
    reset();
}

StudyObserverLink::StudyObserverLink(StudyObserverLink&& other) noexcept
    : study_(std::exchange(other.study_, nullptr)), observer_(std::exchange(other.observer_, nullptr)) {}

StudyObserverLink& StudyObserverLink::operator=(StudyObserverLink&& other) noexcept {
    if (this != &other) {
        // The registration held so far must go first: overwriting the pointers would leave that
        // observer on its study.
        reset();
        study_ = std::exchange(other.study_, nullptr);
        observer_ = std::exchange(other.observer_, nullptr);
    }
    return *this;
}

void StudyObserverLink::reset() noexcept {
    // study_ is emptied before the call, so a second reset, or the destructor after one, does
    // nothing.
    if (TZazudiStudy* study = std::exchange(study_, nullptr)) study->removeObserver(observer_);
    observer_ = nullptr;
}

} // namespace zazudi::study
