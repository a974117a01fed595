#pragma once

#include "app/MainCommands.h"

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::app {

class IStudyWindowView;

// What the main window's command rules need of the window itself.
class IMainWindowSurface {
public:
    // The current study window, null when there is none.
    virtual IStudyWindowView* currentStudyWindow() = 0;
    virtual bool isToolbarVisible() const = 0;
    virtual void setToolbarVisible(bool visible) = 0;
    // A modal dialog or a long run is pumping events.
    virtual bool isBusy() const = 0;
    // Recomputes the study's results under the progress panel; a failure throws, the results
    // staying out of date.
    virtual void updateStudyResults(study::TZazudiStudy& study) = 0;
    // Shows the manual ST dialog over the study; true when a measuring pass was started in it.
    virtual bool measureST(study::TZazudiStudy& study) = 0;
    // Writes the study's events, classes and beats to their files.
    virtual void flushStudy(study::TZazudiStudy& study) = 0;
    // Runs a command whose work lies outside these rules (dialogs, the workflow's roads, closing
    // windows, help). Its log line is written already; its enabled state was checked.
    virtual void runCommand(Command command) = 0;

protected:
    ~IMainWindowSurface() = default;
};

} // namespace zazudi::app
