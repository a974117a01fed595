/*
 * Builds the main window with its actions, menus, toolbar, home page and study workspace, and
 * keeps them in step with the open studies. A triggered action goes through runAction, which
 * refreshes the states, has commands_ execute the command and refreshes again; runCommand opens
 * the dialogs and starts the study workflows. showStudy puts a study in a subwindow and files it
 * in two maps keyed by that subwindow: studyWindows_ holds the window, watches_ the observer of
 * its study. Both entries have to go when the subwindow does. What the study or its window reports
 * is answered by a queued refresh, so that the operation reporting it can finish first.
 */
#include "app/TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "acquisition/TFormImport.h"
#include "acquisition/TFormImportLegacy.h"
#include "app/ActionIcons.h"
#include "app/MainMenuLayout.h"
#include "app/ManualPage.h"
#include "app/MdiChildStudyWindow.h"
#include "app/StartDialog.h"
#include "app/StudyWatch.h"
#include "app/TAboutBox.h"
#include "app/TFormAnalysisConfig.h"
#include "app/TFormColorCodeConfig.h"
#include "app/TFormFilterConfig.h"
#include "app/TFormGainConfig.h"
#include "app/TFormInstitutionDataConfig.h"
#include "app/TFormLanguageConfig.h"
#include "app/TFormLeadsConfig.h"
#include "dialogs/TFormStudyData.h"
#include "beats/TBeatClassification.h"
#include "components/Guarded.h"
#include "components/Translate.h"
#include "database/PhraseLibrary.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/TFormStudyOrganizer.h"
#include "dialogs/TFrameHome.h"
#include "dialogs/WaitCursor.h"
#include "log/Traza.h"
#include "platform/Folders.h"
#include "platform/IUpdateChecker.h"
#include "platform/Translator.h"
#include "platform/UserMessages.h"
#include "platform/WindowPreferences.h"
#include "study/BeatTypeLabel.h"
#include "study/TZazudiStudy.h"
#include "workflow/RecorderStudyRoad.h"
#include "workflow/RecordingImportRun.h"
#include "workflow/ResultsUpdate.h"
#include "workflow/StoredStudyRoads.h"
#include "workflow/StudyAnalyses.h"
#include "workflow/StudyDataExchange.h"
#include "workflow/StudyWindowCaption.h"

namespace zazudi::app {

namespace {

// Reading and writing share this section, so the flags stored when the window goes are the ones
// found at the next start.
constexpr const char* kPreferencesSection = "MainForm";

// The length is passed along because a string_view need not end in a zero byte. It counts UTF-8
// bytes, not characters: "ó" is two bytes and becomes one QChar.
QString fromText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The two function members hold what the window uses to make a study window and to open a page;
// the values set here are the defaults. updateChecker may be null, which checkForUpdates answers
// with a message.
TMainForm::TMainForm(database::TZazudiDatabase& database, platform::IUpdateChecker* updateChecker, QWidget* parent)
    : QMainWindow(parent), database_(database), updateChecker_(updateChecker),
      makeStudyWindow_([this](database::TZazudiDatabase& database) {
          // Asked again for each study window, so a window opened after a language change gets the
          // library of the new language.
          return MdiChildStudyWindow::make(database, phraseLibrary());
      }),
      openUrl_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    setObjectName(QStringLiteral("MainForm"));
    setBeatLabels();

    // The order matters: the progress panel is a child of the central widget made here, and the
    // menus, the toolbar and the home page all take actions that createActions has to have stored
    // first.
    createClientArea();
    createProgressPanel();
    createActions();
    createMenus();
    createToolbar();
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // The toolbar's own show/hide menu would change it behind the command's back.
    setContextMenuPolicy(Qt::NoContextMenu);
    frHome_->bindActions(action(Command::FileNew), action(Command::FileOpen),
                         action(Command::FileOrganizer), action(Command::FileExit));

    // Needs the toolbar, whose visibility it sets, and comes before updateActions so that the
    // first check marks already follow the stored flags.
    readPreferences();
    // The product's name is never translated.
    setWindowTitle(QStringLiteral("Quenalt Zazudi"));
    updateActions();
    updateHome();
}

TMainForm::~TMainForm() {
    // Study windows left open still hold studies of the database, which goes after this window;
    // closed ones may still wait for their deletion. All go while this window's members live.
    for (QMdiSubWindow* subWindow : fMain_->findChildren<QMdiSubWindow*>()) {
        // Each deletion emits destroyed, and the handler connected in watchStudyWindow then works
        // on studyWindows_, watches_ and commands_. Left to the base class destructor, it would
        // run after those members are gone.
        delete subWindow;
    }
    watches_.clear();
    // Reads the toolbar's state, so it has to run here, while the toolbar still exists.
    writePreferences();
}

// ---- creation -------------------------------------------------------------------------------

void TMainForm::setBeatLabels() {
    // A catalogue that gives two basic types the same letter is refused by the beat model; the
    // window still comes up, with the labels set so far.
    try {
        // The codes are set one by one and a refusal ends the whole block. If code 3 is refused,
        // codes 0 to 2 have their new labels, while 4, 5 and the four RR texts below keep what
        // they had.
        for (int code = 0; code <= 5; ++code) {
            beats::TBeatClassification::setBasicTypeLabel(code, study::getBeatTypeLabel(code));
        }
        beats::TBeatClassification::rrUndeterminedLabel = platform::tr("RR indeterminado");
        beats::TBeatClassification::rrPrematureLabel = platform::tr("RR prematuro");
        beats::TBeatClassification::rrCompensatoryLabel = platform::tr("RR compensatorio");
        beats::TBeatClassification::rrNormalLabel = platform::tr("RR normal");
    } catch (const std::exception& error) {
        log::Traza::getInstance().print(log::modules::GUI, "Etiquetas de latidos: %s", error.what());
        platform::userMessages().showError(error.what());
    }
}

void TMainForm::readPreferences() {
    // A damaged registry file gives the defaults; the store has kept the file aside.
    bool toolbar = true;
    // Both flags start at their defaults and are replaced one at a time, so if the second read
    // throws, the toolbar flag already read still counts. They are applied after the try block,
    // and so after a failure too.
    bool autoUpdate = true;
    try {
        const platform::WindowPreferences preferences(kPreferencesSection);
        toolbar = preferences.readFlag("ShowToolbar", true);
        autoUpdate = preferences.readFlag("AutoUpdateResults", true);
    } catch (const std::exception& error) {
        log::Traza::getInstance().print(log::modules::GUI, "Preferencias de la ventana principal: %s",
                                        error.what());
    }
    sPanel1_->setVisible(toolbar);
    commands_.setAutoUpdateResults(autoUpdate);
}

void TMainForm::writePreferences() {
    try {
        const platform::WindowPreferences preferences(kPreferencesSection);
        // isHidden looks only at the toolbar's own state. isVisible would also be false when the
        // window around it is closed, as it usually is by now, and would store a hidden toolbar
        // the user never chose.
        preferences.writeFlag("ShowToolbar", !sPanel1_->isHidden());
        preferences.writeFlag("AutoUpdateResults", commands_.autoUpdateResults());
    } catch (const std::exception& error) {
        log::Traza::getInstance().print(log::modules::GUI, "Preferencias de la ventana principal: %s",
                                        error.what());
    }
}

// Makes one QAction for each row of the command table and stores it under the command's numeric
// value, so the order of the rows does not matter. The menus, the toolbar and the home page share
// these objects, and one setEnabled or setChecked reaches them all.
void TMainForm::createActions() {
    for (const CommandInfo& info : commandTable()) {
        auto* qaction = new QAction(this);
        qaction->setObjectName(fromText(info.name));
        const QString caption = _(std::string(info.caption).c_str());
        // A row may carry a separate wording for the menu; without one, the menu shows the
        // caption.
        qaction->setText(info.menuCaption.empty() ? caption : _(std::string(info.menuCaption).c_str()));
        // The toolbar and the home page show the caption itself, without an accelerator.
        qaction->setIconText(QString(caption).remove(QLatin1Char('&')));
        if (!info.hint.empty()) {
            const std::string hint = platform::tr(info.hint);
            const HintParts parts = splitHint(hint);
            qaction->setToolTip(fromText(parts.tooltip));
            qaction->setStatusTip(fromText(parts.statusTip));
        }
        if (!info.shortcut.empty()) {
            // PortableText reads the key names in their fixed English form, so a shortcut in the
            // table means the same on a system in another language.
            qaction->setShortcut(QKeySequence(fromText(info.shortcut), QKeySequence::PortableText));
        }
        qaction->setCheckable(info.checkable);
        qaction->setIcon(commandIcon(info.command));
        // A copy of the value, so that the connected lambda does not depend on the loop's
        // reference.
        const Command command = info.command;
        connect(qaction, &QAction::triggered, this, [this, command] { runAction(command); });
        // Adding the action to the window as well keeps its shortcut working while the toolbar
        // that shows it is hidden.
        addAction(qaction);
        actions_[static_cast<std::size_t>(command)] = qaction;
    }
}

void TMainForm::createMenus() {
    // A lambda cannot name itself, so it receives itself as the first argument to descend into
    // submenus of any depth. The written return type is needed too: the inner call comes before
    // the compiler could have deduced one.
    const auto fill = [this](auto& self, QMenu& menu, std::span<const MenuNode> nodes) -> void {
        for (const MenuNode& node : nodes) {
            switch (node.kind) {
            case MenuNode::Kind::Item:
                menu.addAction(action(node.command));
                break;
            case MenuNode::Kind::Separator:
                menu.addSeparator();
                break;
            case MenuNode::Kind::Submenu: {
                QMenu* submenu = menu.addMenu(_(std::string(node.title).c_str()));
                submenu->setObjectName(fromText(node.name));
                const HintParts parts = splitHint(platform::tr(node.hint));
                submenu->menuAction()->setToolTip(fromText(parts.tooltip));
                submenu->menuAction()->setStatusTip(fromText(parts.statusTip));
                connect(submenu, &QMenu::aboutToShow, this, &TMainForm::updateActions);
                self(self, *submenu, node.items);
                break;
            }
            // This entry is not taken from the command table: its action is made here, goes
            // straight to checkForUpdates instead of through commands_, and is not among those
            // updateActions switches on and off.
            case MenuNode::Kind::CheckForUpdates: {
                checkForUpdates_ = menu.addAction(_(std::string(node.title).c_str()));
                checkForUpdates_->setObjectName(fromText(node.name));
                const std::string hint = platform::tr(node.hint);
                checkForUpdates_->setToolTip(fromText(splitHint(hint).tooltip));
                checkForUpdates_->setStatusTip(fromText(splitHint(hint).statusTip));
                connect(checkForUpdates_, &QAction::triggered, this,
                        [this] { components::guarded([this] { checkForUpdates(); }); });
                break;
            }
            }
        }
    };
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuLayout& layout : mainMenus()) {
        QMenu* menu = menuBar()->addMenu(_(std::string(layout.title).c_str()));
        // A menu that opens shows the commands as they stand now.
        connect(menu, &QMenu::aboutToShow, this, &TMainForm::updateActions);
        fill(fill, *menu, layout.items);
    }
}

void TMainForm::createToolbar() {
    sPanel1_ = new QToolBar(this);
    sPanel1_->setObjectName(QStringLiteral("sPanel1"));
    sPanel1_->setMovable(false);
    sPanel1_->setFloatable(false);
    sPanel1_->setIconSize(QSize(32, 32));
    sPanel1_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bool first = true;
    for (const ToolbarButton& button : toolbarButtons()) {
        // A separator goes before each group except a leading one. Three buttons with startsGroup
        // true, false, true get a single separator, before the third.
        if (button.startsGroup && !first) {
            sPanel1_->addSeparator();
        }
        first = false;
        sPanel1_->addAction(action(button.command));
        // The minimum leaves room around the 32 by 32 icon: 12 pixels more in width and 8 in
        // height.
        if (QWidget* widget = sPanel1_->widgetForAction(action(button.command))) {
            widget->setMinimumSize(44, 40);
        }
    }
    addToolBar(Qt::TopToolBarArea, sPanel1_);
}

// The home page and the workspace are two pages of one stack, so one hides the other; updateHome
// chooses which.
void TMainForm::createClientArea() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    clientStack_ = new QStackedLayout(client);
    frHome_ = new dialogs::TFrameHome(client);
    fMain_ = new QMdiArea(client);
    fMain_->setObjectName(QStringLiteral("fMain"));
    clientStack_->addWidget(frHome_);
    clientStack_->addWidget(fMain_);
    setCentralWidget(client);
    // The signal also comes with no window at all, when the active one goes. The lambda therefore
    // ignores the argument, and both methods ask the workspace for its current state.
    connect(fMain_, &QMdiArea::subWindowActivated, this, [this] {
        updateHome();
        updateActions();
    });
}

// The panel is a child of the central widget but not a page of its stack, so it floats above
// whichever page is shown. No layout places it: centreProgressPanel moves it and showPanel raises
// it.
void TMainForm::createProgressPanel() {
    panelAnalysisProgress_ = new QFrame(centralWidget());
    panelAnalysisProgress_->setObjectName(QStringLiteral("panelAnalysisProgress"));
    panelAnalysisProgress_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panelAnalysisProgress_->setAutoFillBackground(true);
    Label1_ = new QLabel(_("Analizando..."), panelAnalysisProgress_);
    Label1_->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1_->font();
    bold.setBold(true);
    Label1_->setFont(bold);
    analysisProgressBar_ = new QProgressBar(panelAnalysisProgress_);
    analysisProgressBar_->setObjectName(QStringLiteral("analysisProgressBar"));
    analysisProgressBar_->setTextVisible(false);
    analysisProgressBar_->setMinimumSize(185, 16);
    // With minimum and maximum both 0 the bar shows a busy indicator rather than a share, until
    // setRange gives it real limits.
    analysisProgressBar_->setRange(0, 0);
    auto* layout = new QVBoxLayout(panelAnalysisProgress_);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(4);
    layout->addWidget(Label1_);
    layout->addWidget(analysisProgressBar_);
    panelAnalysisProgress_->setMinimumSize(201, 47);
    // Settles the size now, since centreProgressPanel computes the position from it.
    panelAnalysisProgress_->adjustSize();
    panelAnalysisProgress_->hide();
}

// ---- state ----------------------------------------------------------------------------------

void TMainForm::updateActions() {
    // The automatic results update tells the study's observers, and with them this window, while it
    // still runs: the states are set once it is over.
    if (updatingActions_) {
        // A nested call has nothing to do: the outer one goes on to set every state after its
        // refresh.
        return;
    }
    updatingActions_ = true;
    // The refresh reports a failed results update itself; nothing else may leave this slot.
    try {
        commands_.refresh();
    } catch (const std::exception& error) {
        log::Traza::getInstance().print(log::modules::GUI, "Actualizacion de acciones: %s", error.what());
    } catch (...) {
        log::Traza::getInstance().print(log::modules::GUI, "Actualizacion de acciones: error no especificado");
    }
    // Reached after a failure as well, since both handlers fall through to here. Were the flag
    // left set, each later call would return at the top and the actions would stay frozen.
    updatingActions_ = false;
    for (const CommandInfo& info : commandTable()) {
        const ActionState state = commands_.actionState(info.command);
        QAction* qaction = action(info.command);
        qaction->setEnabled(state.enabled);
        // setChecked does not emit triggered, so setting a check mark here does not run the
        // command behind it.
        qaction->setChecked(state.checked);
    }
}

bool TMainForm::isHomeShown() const {
    return clientStack_->currentWidget() == frHome_;
}

// The home page shows only when no study window is left and no progress panel is up. With no study
// open, an analysis that shows its panel therefore brings the workspace forward, and hidePanel
// brings the home page back.
void TMainForm::updateHome() {
    const bool show = fMain_->currentSubWindow() == nullptr && fMain_->subWindowList().isEmpty() &&
                      panelAnalysisProgress_->isHidden();
    clientStack_->setCurrentWidget(show ? static_cast<QWidget*>(frHome_) : fMain_);
}

// currentSubWindow still gives the last active window while another application has the focus, so
// a refresh that runs in the background does not take the study for closed.
IStudyWindow* TMainForm::activeStudyWindow() const {
    return studyWindowOf(fMain_->currentSubWindow());
}

// The pointer is only compared, not followed, so null and subwindows already dropped from the map
// both give null.
IStudyWindow* TMainForm::studyWindowOf(const QMdiSubWindow* subWindow) const {
    const auto found = studyWindows_.find(subWindow);
    return found == studyWindows_.end() ? nullptr : found->second;
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    centreProgressPanel();
}

// Coordinates are relative to the central widget, the panel's parent. A panel of 201 by 47 in a
// client area of 1001 by 647 goes to (1001 - 201) / 2 = 400 and (647 - 47) / 2 = 300. In an area
// smaller than the panel they turn negative and the panel overhangs evenly.
void TMainForm::centreProgressPanel() {
    const QWidget* client = centralWidget();
    const QSize size = panelAnalysisProgress_->size();
    panelAnalysisProgress_->move((client->width() - size.width()) / 2, (client->height() - size.height()) / 2);
}

// The first refresh is needed because a shortcut or a toolbar button opens no menu, so the states
// may date from before the last change. The refresh after it shows what the command changed, and
// updateHome covers commands that opened or closed a window.
void TMainForm::runAction(Command command) {
    components::guarded([this, command] {
        updateActions();
        commands_.execute(command);
    });
    updateActions();
    updateHome();
}

// Closes the study windows from the newest to the oldest, and the application goes only if all of
// them agree. With three open, if the third closes and the second refuses, the first and second
// stay open, the main window stays too, and the third is not brought back. The loop runs over its
// own copy of the list, which closing windows does not disturb.
void TMainForm::closeEvent(QCloseEvent* event) {
    log::Traza::getInstance().print(log::modules::GUI, "Click en fMain.Cierra Estudio");
    const QList<QMdiSubWindow*> windows = fMain_->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (!(*it)->close()) {
            event->ignore();
            updateActions();
            return;
        }
    }
    event->accept();
}

// ---- study windows --------------------------------------------------------------------------

std::shared_ptr<database::PhraseLibrary> TMainForm::phraseLibrary() {
    const std::string code =
        database::PhraseLibrary::languageCodeOf(database_.getConfigValue("language/application"));
    // Windows opened under the same language get the same object, so a phrase edited in one is
    // there for the others. A new library is made only when the configured language no longer
    // matches the one held.
    if (!phraseLibrary_ || phraseLibrary_->languageCode() != code) {
        auto library = std::make_shared<database::PhraseLibrary>(platform::dataFolder(), code);
        library->load();
        // Replaced only after load has succeeded: if it throws, the library held so far stays.
        // Windows still using the old one keep it alive through their own shared pointer.
        phraseLibrary_ = std::move(library);
    }
    return phraseLibrary_;
}

// Opens a window for the study and takes over the analyses, which pass on to the window; the study
// is only referred to. The window is registered and shown first and filled last. An exception from
// setStudy goes on to the caller once the cursor and the actions are restored.
void TMainForm::showStudy(study::TZazudiStudy& study, std::unique_ptr<workflow::StudyAnalyses> analyses) {
    if (!makeStudyWindow_) {
        throw std::runtime_error("TMainForm : no hay ventana de estudio");
    }
    IStudyWindow* window = makeStudyWindow_(database_);
    QWidget& widget = window->widget();
    widget.setAttribute(Qt::WA_DeleteOnClose);
    // The workspace takes the place of the home page before the window comes, so that the window is
    // made current as it is shown.
    clientStack_->setCurrentWidget(fMain_);
    QMdiSubWindow* subWindow = fMain_->addSubWindow(&widget);
    // The clean-up in watchStudyWindow hangs on destroyed, so closing has to delete. A subwindow
    // that was merely hidden would also stay in the workspace's list and keep the home page from
    // returning.
    subWindow->setAttribute(Qt::WA_DeleteOnClose);
    const QString caption = fromText(workflow::studyWindowCaption(study));
    subWindow->setWindowTitle(caption);
    widget.setWindowTitle(caption);
    // Registered before the window is shown, because showing and activating it emit
    // subWindowActivated, and the refresh that follows looks it up in this map. At that point it
    // has no study yet, which currentStudyWindow treats as no window.
    studyWindows_[subWindow] = window;
    watchStudyWindow(*window, *subWindow, study);
    subWindow->showMaximized();
    fMain_->setActiveSubWindow(subWindow);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        window->setStudy(study, std::move(analyses));
    } catch (...) {
        // Override cursors stack, so the one set above has to be taken off on this path too, or
        // the wait cursor would stay.
        QApplication::restoreOverrideCursor();
        updateActions();
        throw;
    }
    QApplication::restoreOverrideCursor();
    updateActions();
}

// Ties together the lifetimes of a study, its window and its subwindow. An entry in watches_ ends
// in one of two ways: the window reports that it has ended its study, or the subwindow is
// destroyed without that report. Whichever comes first tells commands_ and erases the entry, so
// commands_ hears of it once for each window.
void TMainForm::watchStudyWindow(IStudyWindow& window, QMdiSubWindow& subWindow, study::TZazudiStudy& study) {
    // Kept as a plain key: when destroyed is emitted the subwindow part of the object is already
    // gone, so the handlers may compare this pointer but not use what it points to.
    const QMdiSubWindow* key = &subWindow;
    // Notifications come inside the study's own operations: the refresh waits for them to end.
    watches_[key] = std::make_unique<StudyWatch>(
        study,
        [this](study::TZazudiStudy& edited) {
            // commands_ is told at once, inside the notification; only the refresh waits. The
            // timer has this window as its context, so a refresh still pending when the window
            // goes is dropped.
            commands_.studyEdited(edited);
            QTimer::singleShot(0, this, &TMainForm::updateActions);
        },
        [this](study::TZazudiStudy&) { QTimer::singleShot(0, this, &TMainForm::updateActions); });
    window.setListeners([this] { QTimer::singleShot(0, this, &TMainForm::updateActions); },
                        [this, key] {
                            const auto found = watches_.find(key);
                            if (found != watches_.end()) {
                                // The study's address comes from the watch, so commands_ has to be
                                // told before the entry is erased.
                                commands_.studyClosed(&found->second->study());
                                watches_.erase(found);
                            }
                        });
    connect(&subWindow, &QObject::destroyed, this, [this, key] {
        studyWindows_.erase(key);
        // A window that went without ending its study leaves the study open: stop listening.
        const auto found = watches_.find(key);
        // After an ordinary close the entry is already gone and this does nothing.
        if (found != watches_.end()) {
            found->second->detach();
            commands_.studyClosed(&found->second->study());
            watches_.erase(found);
        }
        // The workspace drops the subwindow from its list after this signal.
        QTimer::singleShot(0, this, [this] {
            updateHome();
            updateActions();
        });
    });
}

// Null without a current study window, and also for a window that has not been given its study yet
// or has already ended it. Callers have to check.
study::TZazudiStudy* TMainForm::activeStudy() {
    IStudyWindow* window = activeStudyWindow();
    return window ? window->study() : nullptr;
}

void TMainForm::updateStudyResults(study::TZazudiStudy& study) {
    workflow::updateStudyResults(study, *this);
}

// Finds the window by the study's address. False means either that no window shows the study or
// that its window refused to close, so the study may still be open.
bool TMainForm::closeStudyWindow(study::TZazudiStudy& study) {
    for (QMdiSubWindow* subWindow : fMain_->subWindowList()) {
        const IStudyWindow* window = studyWindowOf(subWindow);
        if (window && window->study() == &study) return subWindow->close();
    }
    return false;
}

// repaint draws at once, where update would wait for the event loop.
void TMainForm::repaintHome() {
    updateHome();
    centralWidget()->repaint();
}

// ---- progress panel -------------------------------------------------------------------------

void TMainForm::showPanel() {
    // Override cursors stack, so each showPanel needs exactly one hidePanel to take this one off
    // again.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    centreProgressPanel();
    // Has to come before updateHome, which keeps the home page in front as long as the panel is
    // hidden and no study is open.
    panelAnalysisProgress_->show();
    // After the home page gives way: the workspace that takes its place comes to the front.
    updateHome();
    panelAnalysisProgress_->raise();
    // The update does not let the event loop run: paint now.
    panelAnalysisProgress_->repaint();
}

// Hiding comes first, since updateHome may return to the home page only once the panel is hidden.
void TMainForm::hidePanel() {
    panelAnalysisProgress_->hide();
    updateHome();
    centralWidget()->repaint();
    QApplication::restoreOverrideCursor();
}

void TMainForm::setRange(int minimum, int maximum) {
    analysisProgressBar_->setRange(minimum, maximum);
}

// The range has to be set beforehand: with 0 to 100, a position of 120 is ignored and the bar
// stays where it was. The repaint makes each step visible although the event loop does not run
// meanwhile.
void TMainForm::setPosition(int position) {
    analysisProgressBar_->setValue(position);
    analysisProgressBar_->repaint();
}

// 0 until setRange has been called, because the bar starts with the range 0 to 0.
int TMainForm::getMaximum() const {
    return analysisProgressBar_->maximum();
}

// ---- the command rules' view of the window --------------------------------------------------

IStudyWindowView* TMainForm::currentStudyWindow() {
    IStudyWindow* window = activeStudyWindow();
    // A window without a study counts as none, so whoever gets a window from here can rely on its
    // having a study at that moment.
    return window && window->study() ? window : nullptr;
}

// Looks at the toolbar's own state, so the answer is already right in the constructor, before the
// main window is on screen.
bool TMainForm::isToolbarVisible() const {
    return !sPanel1_->isHidden();
}

void TMainForm::setToolbarVisible(bool visible) {
    sPanel1_->setVisible(visible);
}

// The last test also catches modal widgets that were not opened through dialogs::runModal.
bool TMainForm::isBusy() const {
    return busy_ || dialogs::isModalRunning() || QApplication::activeModalWidget() != nullptr;
}

void TMainForm::flushStudy(study::TZazudiStudy& study) {
    database_.flushStudy(study);
}

// ---- commands outside the rules -------------------------------------------------------------

namespace {

// Passes on a way to make the dialog instead of a finished one. Dialog needs a constructor taking
// the parent and the database, and show receives the dialog by reference, so it must not keep it.
template <typename Dialog, typename Show>
void withSettingsDialog(QWidget& owner, database::TZazudiDatabase& database, Show show) {
    withStartDialog<Dialog>(owner, [&] { return std::make_unique<Dialog>(&owner, database); }, show);
}

} // namespace

// Runs the commands that need a dialog, a workflow or the window itself. Workflow objects are made
// for a single run and get this window as their last or next-to-last argument; a command without a
// case does nothing here.
void TMainForm::runCommand(Command command) {
    switch (command) {
    case Command::ConfigAnalysis:
        // activeStudy is read when the dialog is about to be used, not when the command starts,
        // and it is null when no study is open: the settings can be changed without one.
        withSettingsDialog<TFormAnalysisConfig>(
            *this, database_, [this](TFormAnalysisConfig& dialog) { configAnalysis(dialog, database_, activeStudy()); });
        return;
    case Command::ConfigECGGain:
        withSettingsDialog<TFormGainConfig>(
            *this, database_, [this](TFormGainConfig& dialog) { configECGGain(dialog, database_, activeStudy()); });
        return;
    case Command::ConfigECGLeads:
        withSettingsDialog<TFormLeadsConfig>(
            *this, database_, [this](TFormLeadsConfig& dialog) { configECGLeads(dialog, database_, activeStudy()); });
        return;
    case Command::ConfigInstitutionData:
        withSettingsDialog<TFormInstitutionDataConfig>(
            *this, database_, [](TFormInstitutionDataConfig& dialog) { configInstitutionData(dialog); });
        return;
    case Command::ConfigFilter:
        withSettingsDialog<TFormFilterConfig>(*this, database_, [](TFormFilterConfig& dialog) { configFilter(dialog); });
        return;
    case Command::ConfigLanguage:
        withSettingsDialog<TFormLanguageConfig>(*this, database_,
                                                [](TFormLanguageConfig& dialog) { configLanguage(dialog); });
        return;
    case Command::ConfigColorCode:
        withSettingsDialog<TFormColorCodeConfig>(*this, database_,
                                                 [](TFormColorCodeConfig& dialog) { configColorCode(dialog); });
        return;
    case Command::FileNew:
        workflow::RecorderStudyRoad(database_, *roadDialogs_, *this).run();
        return;
    case Command::StudyData:
        withSettingsDialog<dialogs::TFormStudyData>(*this, database_, [this](dialogs::TFormStudyData& dialog) {
            // Without an active study the dialog is made but not shown. Otherwise editStudyData
            // decides when to show it, through the callback, which gives true only when the user
            // accepted.
            if (study::TZazudiStudy* study = activeStudy()) {
                workflow::editStudyData(database_, *study, dialog,
                                        [&dialog] { return dialogs::runModal(dialog) == QDialog::Accepted; });
            }
        });
        return;
    case Command::FileOpen:
        workflow::StoredStudyRoads(database_, *roadDialogs_, *this).open();
        return;
    case Command::StudyReprocess:
        workflow::StoredStudyRoads(database_, *roadDialogs_, *this).reprocess();
        return;
    case Command::FileOrganizer:
        withSettingsDialog<dialogs::TFormStudyOrganizer>(*this, database_,
                                                         [](dialogs::TFormStudyOrganizer& dialog) { dialogs::runModal(dialog); });
        return;
    case Command::FileClose:
        // The result of close is not needed: a study window that refuses simply stays open.
        if (QMdiSubWindow* subWindow = fMain_->currentSubWindow()) {
            subWindow->close();
        }
        return;
    case Command::FileExit:
        // Goes through closeEvent, so a study window that refuses to close also stops the exit.
        close();
        return;
    case Command::FileImport:
    case Command::FileCopyAndLoad: {
        // Made once, on first use, and kept with the main window.
        auto* dialog = findChild<acquisition::TFormImport*>(QString(), Qt::FindDirectChildrenOnly);
        if (!dialog) {
            dialog = new acquisition::TFormImport(this, database_, [this](const std::filesystem::path& file) {
                return workflow::RecordingImportRun(database_, *roadDialogs_, *this, "Importar Estudio")
                    .importRecording(file);
            });
        }
        // Set on each run because both commands share the one dialog; otherwise it would keep the
        // mode of the command used before.
        dialog->importExportedStudies = command == Command::FileCopyAndLoad;
        dialogs::runModal(*dialog);
        return;
    }
    case Command::FileImportLegacy:
        withSettingsDialog<acquisition::TFormImportLegacy>(*this, database_, [this](acquisition::TFormImportLegacy& dialog) {
            dialog.setRoad(*roadDialogs_, *this);
            dialogs::runModal(dialog);
        });
        return;
    case Command::UtilClearRecorder:
        roadDialogs_->clearRecorder();
        return;
    case Command::UtilDumpRecorderEvents:
        if (IStudyWindow* window = activeStudyWindow(); window && window->study()) {
            // The window is touched only when events were downloaded: its events are updated
            // first, then their view is brought up.
            if (roadDialogs_->downloadEvents(*window->study())) {
                window->executeCommand("updateEvents");
                window->showView("events");
            }
        }
        return;
    case Command::HelpContents:
    case Command::HelpIndex:
        showHelp();
        return;
    case Command::HelpAbout:
        showAboutBox();
        return;
    default:
        // The dialogs and roads of these commands come with their own windows; until then the
        // command's log line is all it does.
        return;
    }
}

void TMainForm::showAboutBox() {
    // Start-up makes the one about box with this window as its parent.
    if (auto* box = findChild<TAboutBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        dialogs::runModal(*box);
        return;
    }
    // A local box may have this window as its parent: its destructor takes it off the parent's
    // list of children, so it is not deleted a second time.
    TAboutBox box(this);
    dialogs::runModal(box);
}

void TMainForm::showHelp() {
    const std::filesystem::path folder = platform::translator().localeFolder();
    const std::optional<std::filesystem::path> page = manualPage(folder, platform::translator().language());
    if (!page) {
        platform::userMessages().showInformation(
            platform::trWith("No se encontró el manual en %s. Vuelva a instalar el programa o pida el manual a su proveedor.",
                             {(folder / platform::translator().language() / "manual").string()}));
        return;
    }
    // Made only once there is a page to open, so the message about a missing manual appears
    // without the wait cursor.
    const dialogs::WaitCursor busy;
    // fromLocalFile turns the path into a file URL. When opening fails, the message gives the path
    // so that the user can open it by hand.
    if (!openUrl_(QUrl::fromLocalFile(QString::fromStdString(page->string()))))
        platform::userMessages().showInformation(
            platform::trWith("No se pudo abrir el manual en el navegador. Ábralo usted mismo: %s", {page->string()}));
}

void TMainForm::checkForUpdates() {
    // Start-up logged why the checker could not start; the user hears that nothing was looked for.
    const std::string notStarted = platform::tr(
        "No se ha buscado ninguna actualización: el comprobador de actualizaciones no se pudo iniciar al abrir el "
        "programa (el registro de la aplicación dice por qué). Pida las nuevas versiones a su proveedor.");
    // A checker that was not supplied and one that reports NotStarted give the same message.
    if (!updateChecker_) {
        platform::userMessages().showInformation(notStarted);
        return;
    }
    // There is no default case, so a result added to the enumeration needs its own case here, or
    // the user would get no answer.
    switch (updateChecker_->checkNow()) {
    case platform::UpdateCheckResult::NoUpdate:
        platform::userMessages().showInformation(platform::tr("Quenalt Zazudi está actualizado."));
        return;
    case platform::UpdateCheckResult::UpdateAvailable:
        platform::userMessages().showInformation(platform::tr("Hay una nueva versión de Quenalt Zazudi."));
        return;
    case platform::UpdateCheckResult::NotStarted:
        platform::userMessages().showInformation(notStarted);
        return;
    case platform::UpdateCheckResult::NoSource:
        platform::userMessages().showInformation(
            platform::tr("No se ha buscado ninguna actualización: este equipo no tiene configurada ninguna fuente de actualizaciones. Pida las nuevas versiones a su proveedor."));
        return;
    }
}

} // namespace zazudi::app
