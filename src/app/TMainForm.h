#pragma once

#include <QMainWindow>
#include <QUrl>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "app/IMainWindowSurface.h"
#include "app/IStudyWindow.h"
#include "app/MainCommands.h"
#include "app/MainWindowCommands.h"
#include "app/ShellRoadDialogs.h"
#include "workflow/IAnalysisProgressPanel.h"
#include "workflow/IStudyWindowHost.h"

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QStackedLayout;
class QToolBar;

namespace zazudi::database {
class PhraseLibrary;
class TZazudiDatabase;
}
namespace zazudi::platform {
class IUpdateChecker;
}
namespace zazudi::dialogs {
class TFrameHome;
}

namespace zazudi::app {

class StudyWatch;

// The main window (unit fMain): the menus, the toolbar, the status bar, the home page and, as
// subwindows of its workspace fMain, one study window per open study. It holds the one study
// database of the run, which outlives it, and hands it by reference to whoever needs it.
//
// The interface language is chosen before the window is made. Construction sets the beat model's
// translated labels and reads the two window preferences ("MainForm": "ShowToolbar",
// "AutoUpdateResults"); destruction removes what study windows are left (before the database goes)
// and writes the preferences. Every command refreshes the actions right before it runs and after it
// ran; so do the opening and closing of study windows, their view changes and the study's
// notifications.
class TMainForm : public QMainWindow,
                  public workflow::IStudyWindowHost,
                  public workflow::IAnalysisProgressPanel,
                  private IMainWindowSurface {
    Q_OBJECT

public:
    // "Buscar Actualizaciones" asks the checker, when there is one, to check.
    explicit TMainForm(database::TZazudiDatabase& database, platform::IUpdateChecker* updateChecker = nullptr,
                       QWidget* parent = nullptr);
    ~TMainForm() override;

    database::TZazudiDatabase& database() const noexcept { return database_; }
    // How study windows are made (the study window by default).
    void setStudyWindowFactory(StudyWindowFactory factory) { makeStudyWindow_ = std::move(factory); }
    // The dialogs the roads show (the workstation's by default); they must outlive their use.
    void setRoadDialogs(workflow::IRoadDialogs& dialogs) noexcept { roadDialogs_ = &dialogs; }
    // How the manual reaches the user's browser (the desktop's default opener by default).
    using UrlOpener = std::function<bool(const QUrl&)>;
    void setUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }

    QAction* action(Command command) const { return actions_[static_cast<std::size_t>(command)]; }
    QAction* checkForUpdatesAction() const noexcept { return checkForUpdates_; }
    MainWindowCommands& commands() noexcept { return commands_; }
    // Sets every action's enabled and checked state from the present state, after starting the
    // automatic results update when it is due.
    void updateActions();

    // The current study window (the workspace's current subwindow, also while the main window is
    // not the active one), null when there is none.
    IStudyWindow* activeStudyWindow() const;

    // workflow::IStudyWindowHost
    void showStudy(study::TZazudiStudy& study, std::unique_ptr<workflow::StudyAnalyses> analyses) override;
    study::TZazudiStudy* activeStudy() override;
    void updateStudyResults(study::TZazudiStudy& study) override;
    bool closeStudyWindow(study::TZazudiStudy& study) override;
    void repaintHome() override;
    void setBusy(bool busy) override { busy_ = busy; }

    // workflow::IAnalysisProgressPanel
    void showPanel() override;
    void hidePanel() override;
    void setRange(int minimum, int maximum) override;
    void setPosition(int position) override;
    int getMaximum() const override;

    QMdiArea* fMain() const noexcept { return fMain_; }
    dialogs::TFrameHome* frameHome() const noexcept { return frHome_; }
    QToolBar* toolbar() const noexcept { return sPanel1_; }
    QFrame* panelAnalysisProgress() const noexcept { return panelAnalysisProgress_; }
    QProgressBar* analysisProgressBar() const noexcept { return analysisProgressBar_; }
    bool isHomeShown() const;

protected:
    // Closes every study window, the last opened first; one that stays open (its study could not
    // be written) keeps the main window open too.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setBeatLabels();
    void readPreferences();
    void writePreferences();
    void createActions();
    void createMenus();
    void createToolbar();
    void createClientArea();
    void createProgressPanel();
    void centreProgressPanel();
    void updateHome();
    void runAction(Command command);
    void checkForUpdates();
    void showHelp();
    void showAboutBox();
    void watchStudyWindow(IStudyWindow& window, QMdiSubWindow& subWindow, study::TZazudiStudy& study);
    IStudyWindow* studyWindowOf(const QMdiSubWindow* subWindow) const;

    // IMainWindowSurface
    IStudyWindowView* currentStudyWindow() override;
    bool isToolbarVisible() const override;
    void setToolbarVisible(bool visible) override;
    bool isBusy() const override;
    void flushStudy(study::TZazudiStudy& study) override;
    bool measureST(study::TZazudiStudy& study) override { return roadDialogs_->measureST(study); }
    void runCommand(Command command) override;

    database::TZazudiDatabase& database_;
    platform::IUpdateChecker* updateChecker_ = nullptr;
    StudyWindowFactory makeStudyWindow_;
    UrlOpener openUrl_;
    // The phrase library every study window shares, made and read when the first window needs it;
    // a window keeps the one it was given when the language changes meanwhile.
    std::shared_ptr<database::PhraseLibrary> phraseLibrary();
    std::shared_ptr<database::PhraseLibrary> phraseLibrary_;
    ShellRoadDialogs shellRoadDialogs_{*this, database_};
    workflow::IRoadDialogs* roadDialogs_ = &shellRoadDialogs_;
    bool busy_ = false;
    MainWindowCommands commands_{*this};
    std::array<QAction*, kCommandCount> actions_{};
    QAction* checkForUpdates_ = nullptr;
    QToolBar* sPanel1_ = nullptr;
    QStackedLayout* clientStack_ = nullptr;
    QMdiArea* fMain_ = nullptr;
    dialogs::TFrameHome* frHome_ = nullptr;
    QFrame* panelAnalysisProgress_ = nullptr;
    QLabel* Label1_ = nullptr;
    QProgressBar* analysisProgressBar_ = nullptr;
    std::map<const QMdiSubWindow*, IStudyWindow*> studyWindows_;
    std::map<const QMdiSubWindow*, std::unique_ptr<StudyWatch>> watches_;
    bool updatingActions_ = false;
};

} // namespace zazudi::app
