#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "app/IStudyWindowView.h"

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::workflow {
class StudyAnalyses;
}

namespace zazudi::app {

// A study window as the main window holds it in its workspace: the widget, the study it shows and
// what it tells the main window. The object lives as long as its widget (it is deleted with it);
// closing the widget ends the study, or refuses to close when the study's edits cannot be written.
class IStudyWindow : public IStudyWindowView {
public:
    virtual ~IStudyWindow() = default;

    virtual QWidget& widget() = 0;
    // Once, right after the window was placed: the study and its analyses, which the window owns
    // from then on (null: none). A failure leaves the window open as far as it got.
    virtual void setStudy(study::TZazudiStudy& study, std::unique_ptr<workflow::StudyAnalyses> analyses) = 0;
    // Null before setStudy and once the window has ended the study.
    virtual study::TZazudiStudy* study() const = 0;

    // viewsChanged: the window showed or hid a view by itself. studyClosed: the study has been
    // ended (closed in the database); the window is about to go.
    virtual void setListeners(std::function<void()> viewsChanged, std::function<void()> studyClosed) = 0;

    study::TZazudiStudy& shownStudy() override { return *study(); }
};

// Makes a study window over the database; the main window places its widget.
using StudyWindowFactory = std::function<IStudyWindow*(database::TZazudiDatabase& database)>;

} // namespace zazudi::app
