/*
 * Adapts a TMDIChild to the IStudyWindow interface by handing each call straight on to the wrapped
 * window. No study or view state is kept here, so answers such as study() and isViewVisible() come
 * from the window at the time of the call.
 */
#include "app/MdiChildStudyWindow.h"

#include "app/TMDIChild.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::app {

MdiChildStudyWindow::MdiChildStudyWindow(TMDIChild& window) : QObject(&window), window_(window) {}

IStudyWindow* MdiChildStudyWindow::make(database::TZazudiDatabase& database,
                                         std::shared_ptr<database::PhraseLibrary> phrases) {
    auto* window = new TMDIChild(database, std::move(phrases));
    // The new object is not the caller's to delete: its constructor makes it a QObject child of
    // the window, which destroys it.
    return new MdiChildStudyWindow(*window);
}

QWidget& MdiChildStudyWindow::widget() {
    return window_;
}

void MdiChildStudyWindow::setStudy(study::TZazudiStudy& study, std::unique_ptr<workflow::StudyAnalyses> analyses) {
    window_.setStudy(study, std::move(analyses));
}

study::TZazudiStudy* MdiChildStudyWindow::study() const {
    return window_.study();
}

void MdiChildStudyWindow::setListeners(std::function<void()> viewsChanged, std::function<void()> studyClosed) {
    // Each call adds connections and replaces none, so a second call would leave both sets of
    // listeners firing.
    connect(&window_, &TMDIChild::viewsChanged, this, std::move(viewsChanged));
    connect(&window_, &TMDIChild::studyClosed, this, std::move(studyClosed));
}

void MdiChildStudyWindow::showView(std::string_view key) {
    window_.showView(key);
}

void MdiChildStudyWindow::hideView(std::string_view key) {
    window_.hideView(key);
}

bool MdiChildStudyWindow::isViewVisible(std::string_view key) const {
    return window_.isViewVisible(key);
}

void MdiChildStudyWindow::executeCommand(std::string_view key) {
    window_.executeCommand(key);
}

} // namespace zazudi::app
