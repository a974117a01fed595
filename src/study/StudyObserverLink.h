#pragma once

namespace zazudi::study {

class IZazudiStudyObserver;
class TZazudiStudy;

// An observer's registration on a study, held as a value: made, it registers the observer; reset
// or destroyed, it takes it off again. Whoever holds a link must reset it before the study is
// closed (the study window lets its frames go first); after that only the destructor of a reset
// link may run.
class StudyObserverLink {
public:
    StudyObserverLink() = default;
    StudyObserverLink(TZazudiStudy& study, IZazudiStudyObserver& observer);
    ~StudyObserverLink();
    StudyObserverLink(StudyObserverLink&& other) noexcept;
    StudyObserverLink& operator=(StudyObserverLink&& other) noexcept;
    StudyObserverLink(const StudyObserverLink&) = delete;
    StudyObserverLink& operator=(const StudyObserverLink&) = delete;

    void reset() noexcept;
    bool linked() const noexcept { return study_ != nullptr; }

private:
    TZazudiStudy* study_ = nullptr;
    IZazudiStudyObserver* observer_ = nullptr;
};

} // namespace zazudi::study
