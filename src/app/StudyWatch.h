#pragma once

#include <functional>

#include "study/IZazudiStudyObserver.h"

namespace zazudi::app {

// The main window's ear on one open study: an edit lets the automatic results update try again
// and, like new results, changes what the commands may do. The callbacks run inside the study's
// notification, so they should only schedule work.
class StudyWatch : public study::IZazudiStudyObserver {
public:
    using Callback = std::function<void(study::TZazudiStudy&)>;

    // Registers on the study at once.
    StudyWatch(study::TZazudiStudy& study, Callback edited, Callback updated);
    StudyWatch(const StudyWatch&) = delete;
    StudyWatch& operator=(const StudyWatch&) = delete;
    // Leaves the study alone: it may be closed already. A watch that goes while its study stays
    // open must be detached first.
    ~StudyWatch() = default;

    // Takes this watch off the study's list; the study must still be open.
    void detach();
    // The study watched; after it closed, only its address may be used.
    study::TZazudiStudy& study() const noexcept { return study_; }

    void studyChanged(study::TZazudiStudy& study) override;
    void resultsUpdated(study::TZazudiStudy& study) override;

private:
    study::TZazudiStudy& study_;
    Callback edited_;
    Callback updated_;
};

} // namespace zazudi::app
