#pragma once

namespace zazudi::study {

class TZazudiStudy;

// Hears one open study: each view registers an adapter that forwards to it. Called synchronously
// on the GUI thread by the operation that changed the study, in the order of registration.
class IZazudiStudyObserver {
public:
    // Beats, classes or events of the study were edited; its results are out of date.
    virtual void studyChanged(TZazudiStudy& study) = 0;
    // Every analysis of the study ran again over the current beats.
    virtual void resultsUpdated(TZazudiStudy& study) = 0;

protected:
    // The study never deletes an observer; its view does.
    ~IZazudiStudyObserver() = default;
};

} // namespace zazudi::study
