#pragma once

#include <QObject>
#include <memory>

#include "app/IStudyWindow.h"

namespace zazudi::database {
class PhraseLibrary;
}

namespace zazudi::app {

class TMDIChild;

// The study window TMDIChild as the main window holds it. It lives as a child of the window and
// goes with it.
class MdiChildStudyWindow : public QObject, public IStudyWindow {
public:
    explicit MdiChildStudyWindow(TMDIChild& window);

    // A new TMDIChild over the database and the shared phrase library, with its holder.
    static IStudyWindow* make(database::TZazudiDatabase& database, std::shared_ptr<database::PhraseLibrary> phrases);

    QWidget& widget() override;
    void setStudy(study::TZazudiStudy& study, std::unique_ptr<workflow::StudyAnalyses> analyses) override;
    study::TZazudiStudy* study() const override;
    void setListeners(std::function<void()> viewsChanged, std::function<void()> studyClosed) override;
    void showView(std::string_view key) override;
    void hideView(std::string_view key) override;
    bool isViewVisible(std::string_view key) const override;
    void executeCommand(std::string_view key) override;

private:
    TMDIChild& window_;
};

} // namespace zazudi::app
