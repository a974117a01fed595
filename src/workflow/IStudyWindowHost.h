#pragma once

#include <memory>

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::workflow {

class StudyAnalyses;

// What the roads of the workflow need of the main window, which opens and holds the study windows.
// The shell implements it; the roads below it never name a window.
class IStudyWindowHost {
public:
    // Opens a study window for a study that is open in the database and hands the study to it
    // (caption: studyWindowCaption). From then on the window holds the study, and closing the window
    // closes the study. The window also owns the study's analyses, made by the caller, so that they
    // go with the window and before the study; without them the window shows the study but no
    // results. The busy cursor shows while the window takes the study; an error raised meanwhile
    // reaches the caller with the window left open as far as it got.
    virtual void showStudy(study::TZazudiStudy& study, std::unique_ptr<StudyAnalyses> analyses) = 0;
    // The study of the current study window, or none.
    virtual study::TZazudiStudy* activeStudy() = 0;
    // Recomputes the study's results under the main window's progress panel.
    virtual void updateStudyResults(study::TZazudiStudy& study) = 0;
    // Closes the window that holds the study, which closes the study; false when the window stayed
    // open (its study could not be written).
    virtual bool closeStudyWindow(study::TZazudiStudy& study) = 0;
    // Paints the home page at once: a road goes on without letting the event loop run.
    virtual void repaintHome() = 0;
    // While a road runs (its dialogs pump events) no command starts and no automatic results update.
    virtual void setBusy(bool busy) = 0;

protected:
    ~IStudyWindowHost() = default;
};

} // namespace zazudi::workflow
