#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/IMainWindowSurface.h"
#include "app/IStudyWindowView.h"
#include "app/StudyViews.h"
#include "platform/UserMessages.h"
#include "study/TZazudiStudy.h"

// Stand-ins for the study window and the main window, so that the command rules run without a
// widget. The study window keeps the layout of the real one: the ECG strip and the beat data pane
// shown and hidden on their own, one view of the view area at a time, the report hiding both.
namespace zazudi::test {

class FakeStudyWindow : public app::IStudyWindowView {
public:
    study::TZazudiStudy study;
    bool ecgShown = true;
    bool dataShown = true;
    bool areaShown = false;
    std::optional<app::View> areaView;
    std::vector<std::string> commands;  // executeCommand keys, in order

    study::TZazudiStudy& shownStudy() override { return study; }
    void showView(std::string_view key) override;
    void hideView(std::string_view key) override;
    bool isViewVisible(std::string_view key) const override;
    void executeCommand(std::string_view key) override { commands.emplace_back(key); }

    // The views shown, by key, in the order of app::View ("ecg data graphics").
    std::string shownKeys() const;
};

class FakeMainWindow : public app::IMainWindowSurface {
public:
    FakeStudyWindow* window = nullptr;
    bool toolbar = true;
    bool busy = false;
    bool failUpdates = false;
    int updates = 0;        // results updates started
    int flushes = 0;
    int stDialogs = 0;            // manual ST dialogs shown
    bool stPassStarted = false;   // what the manual ST dialog answers
    std::vector<app::Command> ranCommands;
    // Runs inside each results update, as a study notification would (a refresh of the actions).
    std::function<void()> duringUpdate;

    app::IStudyWindowView* currentStudyWindow() override { return window; }
    bool isToolbarVisible() const override { return toolbar; }
    void setToolbarVisible(bool visible) override { toolbar = visible; }
    bool isBusy() const override { return busy; }
    void updateStudyResults(study::TZazudiStudy& study) override;
    void flushStudy(study::TZazudiStudy&) override { ++flushes; }
    bool measureST(study::TZazudiStudy&) override {
        ++stDialogs;
        return stPassStarted;
    }
    void runCommand(app::Command command) override { ranCommands.push_back(command); }
};

// Notes the errors shown to the user while it lives.
class ShownErrors {
public:
    ShownErrors();
    ~ShownErrors();
    ShownErrors(const ShownErrors&) = delete;
    ShownErrors& operator=(const ShownErrors&) = delete;

    const std::vector<std::string>& errors() const;

private:
    class Recorder;
    std::shared_ptr<Recorder> recorder_;
    std::shared_ptr<platform::IUserMessages> previous_;
};

} // namespace zazudi::test
