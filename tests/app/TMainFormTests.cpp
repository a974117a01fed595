/*
 * Drives the real main window through its actions and checks what follows: which windows open,
 * which commands are enabled, and what reaches the database, the registry and the screen. Most
 * tests use a fixture that supplies a data folder, a lazily made database and plain study windows;
 * the longer ones run the real windows over a database of their own. Modal dialogs and message
 * boxes are answered from queues, which have to be filled and put in force before the action that
 * needs them is triggered. Language, locale folder and removable drives are state shared by the
 * whole process, so tests that change them rely on a destructor or a closing call to put them
 * back.
 */
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QCommandLinkButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BeatTestSupport.h"
#include "ClusterTestSupport.h"
#include "CommandFakes.h"
#include "BoxPicture.h"
#include "ScriptedModalRunner.h"
#include "acquisition/TFormImport.h"
#include "ScriptedPrompts.h"
#include "ScriptedRoad.h"
#include "WorkflowTestSupport.h"
#include "beats/TBeat.h"
#include "beats/TBeatList.h"
#include "DatabaseTestSupport.h"
#include "acquisition/RecorderQuestionDialog.h"
#include "acquisition/TFormAcquire.h"
#include "acquisition/TFormImportLegacy.h"
#include "app/ManualPage.h"
#include "app/TMainForm.h"
#include "database/TRawFileZazudiDatabase.h"
#include "dialogs/TFormOpenStudy.h"
#include "dialogs/TFormPreProcess.h"
#include "dialogs/TFormProcess.h"
#include "dialogs/TFormStudyData.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/TFrameHome.h"
#include "platform/FileIO.h"
#include "platform/OfflineUpdateChecker.h"
#include "platform/RemovableDrives.h"
#include "platform/Registry.h"
#include "platform/Translator.h"
#include "study/TZazudiStudy.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::app {
namespace {

using enum Command;


// A study window without frames: the views of the command fakes, a study the test owns, and a
// close that can be refused as when the study's edits cannot be written.
class PlainStudyWindow : public QWidget, public IStudyWindow {
public:
    // The list is borrowed and has to outlive the window, because closeEvent appends to it. In
    // these tests it belongs to the fixture, whose members are destroyed after the locals of the
    // test body.
    explicit PlainStudyWindow(std::vector<std::string>* closed) : closed_(closed) {}

    QWidget& widget() override { return *this; }
    // Only the address of the study is kept, so the study must outlive its use here. The unnamed
    // second parameter takes ownership of the analyses and nothing stores them; the tests that
    // call showStudy themselves pass nullptr for it.
    void setStudy(study::TZazudiStudy& study, std::unique_ptr<workflow::StudyAnalyses>) override { study_ = &study; }
    study::TZazudiStudy* study() const override { return study_; }
    void setListeners(std::function<void()> viewsChanged, std::function<void()> studyClosed) override {
        viewsChanged_ = std::move(viewsChanged);
        studyClosed_ = std::move(studyClosed);
    }
    void showView(std::string_view key) override { views.showView(key); }
    void hideView(std::string_view key) override { views.hideView(key); }
    bool isViewVisible(std::string_view key) const override { return views.isViewVisible(key); }
    void executeCommand(std::string_view key) override { views.executeCommand(key); }

    test::FakeStudyWindow views;  // its layout rules; its own study is not used
    bool refuseClose = false;

protected:
    // A refused close returns before anything changes: the study stays set, no caption is recorded
    // and the listener hears nothing. An accepted close records the caption first and clears
    // study_ before telling the listener, so a listener that asks this window for its study
    // already gets null.
    void closeEvent(QCloseEvent* event) override {
        if (refuseClose) {
            event->ignore();
            return;
        }
        closed_->push_back(windowTitle().toStdString());
        study_ = nullptr;
        // Calling an empty std::function throws, so a window closed before setListeners has given
        // it a callback has to skip the call.
        if (studyClosed_) {
            studyClosed_();
        }
        event->accept();
    }

private:
    std::vector<std::string>* closed_;
    // Not owned. Null before setStudy and again once a close has been accepted.
    study::TZazudiStudy* study_ = nullptr;
    std::function<void()> viewsChanged_;
    std::function<void()> studyClosed_;
};

// Counts the results updates in place of running the analyses, and makes the results valid as
// an update does.
class CountingMainForm : public TMainForm {
public:
    using TMainForm::TMainForm;
    // Replaces the analyses, so a study with no signal can go through an update. Setting
    // resultsValid is part of the job: left false, the results would still count as out of date
    // and a later pass of the event loop could ask for another update, which would spoil the
    // count.
    void updateStudyResults(study::TZazudiStudy& study) override {
        ++updates;
        study.resultsValid = true;
    }
    int updates = 0;
};

// Studies that outlive the windows showing them, named by the patient's surname.
struct OpenStudies {
    // Held by pointer so that growth of the vector moves the pointers and not the studies. The
    // references that add() returned earlier, and the addresses kept by open windows, stay good
    // when a second and third study are added.
    std::vector<std::unique_ptr<study::TZazudiStudy>> studies;
    // The surname is what the tests later look for in window captions, so studies open at the same
    // time need different ones.
    study::TZazudiStudy& add(const std::string& surname) {
        auto& study = *studies.emplace_back(std::make_unique<study::TZazudiStudy>());
        study.properties["patient/surname"] = surname;
        return study;
    }
};

// A main window over an empty data folder of its own, with the registry of the test's root.
class MainFormTest : public ::testing::Test {
protected:
    MainFormTest() { folder.create(); }
    // The translator is shared by the whole process, and some tests leave it in another language:
    // the caption test ends on "pt". Going back to Spanish here keeps the next test's Spanish
    // texts valid, even when an ASSERT has left the body early.
    ~MainFormTest() override { platform::translator().setLanguage("es"); }

    // Makes the database on the first call and reuses it afterwards, so several forms in one test
    // see the same studies, and a test may put its own database in place beforehand. The form is
    // shown at once because isVisible() on a child such as the toolbar is false while its window
    // is hidden. The caller's form refers to the fixture's database and must go before the fixture
    // does.
    std::unique_ptr<TMainForm> makeForm() {
        if (!database) {
            database = std::make_unique<database::TRawFileZazudiDatabase>();
        }
        auto form = std::make_unique<TMainForm>(*database);
        form->resize(1024, 700);
        form->show();
        return form;
    }

    // The default "(missing)" keeps a value that was never written apart from one written as "0"
    // or as an empty string.
    static std::string preference(const char* name) {
        const platform::RegistryIniFile ini(platform::RegistryStore::currentUser(), "Software\\Tobris\\Quenalt Zazudi 3");
        return ini.readString("MainForm", name, "(missing)");
    }
    // Has to run before the form is made for the form to start with the value, as in the restart
    // test.
    static void setPreference(const char* name, const char* value) {
        const platform::RegistryIniFile ini(platform::RegistryStore::currentUser(), "Software\\Tobris\\Quenalt Zazudi 3");
        ini.writeString("MainForm", name, value);
    }

    test::BasicLabels labels;
    test::DatabaseFolder folder;
    // Declared after folder, so it is destroyed before it. Null until makeForm or the test itself
    // fills it, which is why tests reach for it only after one of the two.
    std::unique_ptr<database::TRawFileZazudiDatabase> database;
    std::vector<std::string> closed;  // captions of the study windows closed, in order
    // Plain observers in order of opening, so windows.back() is the newest. They own nothing, and
    // the tests follow a pointer only while its window is still open.
    std::vector<PlainStudyWindow*> windows;
    OpenStudies studies;

    // The factory captures the fixture to record each window it makes, so the form must not be
    // used after the fixture is gone. The database argument is ignored, because these windows show
    // studies that the fixture holds in memory.
    std::unique_ptr<TMainForm> makeFormWithPlainWindows() {
        auto form = makeForm();
        form->setStudyWindowFactory([this](database::TZazudiDatabase&) {
            windows.push_back(new PlainStudyWindow(&closed));
            return windows.back();
        });
        return form;
    }
};

TEST_F(MainFormTest, AStudyWindowTakesTheHomePagesPlaceUntilItCloses) {
    auto form = makeFormWithPlainWindows();
    form->showStudy(studies.add("Pérez"), nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(form->isHomeShown());
    ASSERT_NE(form->activeStudyWindow(), nullptr);
    EXPECT_EQ(form->activeStudy(), studies.studies[0].get());
    EXPECT_TRUE(form->fMain()->currentSubWindow()->windowTitle().contains(QStringLiteral("Pérez")));
    // Goes through the whole command table, so a command added later is covered without touching
    // the test. The study is fresh and has nothing computed, so a command with any enabling other
    // than Always or StudyWindow has to be off; the name in the message tells which one broke the
    // rule.
    for (const CommandInfo& info : commandTable()) {
        const bool enabled = info.enabling == Enabling::Always || info.enabling == Enabling::StudyWindow;
        EXPECT_EQ(form->action(info.command)->isEnabled(), enabled) << info.name;
    }
    // Nothing here triggered ShowECG: its check mark shows that a newly opened window starts with
    // that view visible. The same mark has to be gone once the window is closed.
    EXPECT_TRUE(form->action(ShowECG)->isChecked());

    // Closing by the command reaches closeEvent of the plain window, which adds one caption to the
    // list and tells the form that the study is gone. The form then has to bring back the home
    // page and switch off the commands that need a window.
    form->action(FileClose)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_TRUE(form->isHomeShown());
    EXPECT_FALSE(form->action(FileClose)->isEnabled());
    EXPECT_FALSE(form->action(ShowECG)->isChecked());
}

TEST_F(MainFormTest, ClosingTheMainWindowClosesStudyWindowsLastOpenedFirst) {
    auto form = makeFormWithPlainWindows();
    for (const char* surname : {"Uno", "Dos", "Tres"}) {
        form->showStudy(studies.add(surname), nullptr);
    }
    QApplication::processEvents();
    EXPECT_TRUE(form->close());
    // An ASSERT because the lines below index the list. Opened as Uno, Dos, Tres, the windows have
    // to close as Tres, Dos, Uno. The surname is searched for inside the caption, which may hold
    // other text too.
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_NE(closed[0].find("Tres"), std::string::npos);
    EXPECT_NE(closed[1].find("Dos"), std::string::npos);
    EXPECT_NE(closed[2].find("Uno"), std::string::npos);
}

// F2 hands the active study to the study data dialog; "Cancelar" leaves the study as it was.
TEST_F(MainFormTest, TheStudyDataCommandShowsTheActiveStudyAndCancelLeavesIt) {
    auto form = makeFormWithPlainWindows();
    study::TZazudiStudy& study = studies.add("Pérez");
    study.studyID = 7;
    study.recordingDateTime = "20240311093037";
    study.properties["doctorName"] = "Dra. Gómez";
    form->showStudy(study, nullptr);
    // A copy, taken after the window is shown, so the comparison at the end covers only what the
    // dialog did and not anything that showing the study may have changed.
    const auto before = study.properties;
    auto runner = std::make_shared<test::ScriptedModalRunner>();
    runner->answer([](QDialog& shown) {
        // The cast to a reference throws when a different dialog is shown, so the fields below are
        // read only from the study data dialog.
        auto& dialog = dynamic_cast<dialogs::TFormStudyData&>(shown);
        EXPECT_FALSE(dialog.newStudy);
        EXPECT_EQ(dialog.studyData.id, 7);
        EXPECT_EQ(dialog.studyData.doctorName, "Dra. Gómez");
        // Cancels through the dialog's own reject() and then hands back its result, so whatever
        // the dialog does on cancelling really runs. Returning a bare Rejected would skip it.
        dialog.reject();
        return dialog.result();
    });
    {
        dialogs::ScopedModalRunner scope(runner);
        form->action(StudyData)->trigger();
    }
    ASSERT_EQ(runner->shown().size(), 1u);
    EXPECT_EQ(runner->shown()[0].objectName, "FormStudyData");
    EXPECT_EQ(study.properties, before);
    EXPECT_EQ(study.recordingDateTime, "20240311093037");
}

// A study whose edits could not be written keeps its window, and with it the main window.
TEST_F(MainFormTest, AStudyWindowThatStaysOpenKeepsTheMainWindowOpen) {
    auto form = makeFormWithPlainWindows();
    for (const char* surname : {"Uno", "Dos", "Tres"}) {
        form->showStudy(studies.add(surname), nullptr);
    }
    // Index 1 is "Dos", the middle window. Closing runs from the last opened: "Tres" closes, "Dos"
    // refuses, and the form stops there without asking "Uno". That gives one caption in the list
    // and two windows left.
    windows[1]->refuseClose = true;
    QApplication::processEvents();
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_NE(closed[0].find("Tres"), std::string::npos);
    QApplication::processEvents();
    EXPECT_EQ(form->fMain()->subWindowList().size(), 2);
    EXPECT_TRUE(form->action(FileClose)->isEnabled());
}

// An edit told by the study brings the results of a shown results view up to date once, after the
// edit's own work is over; with the setting off they stay out of date until asked for.
TEST_F(MainFormTest, AnEditUpdatesTheResultsOfAShownResultsViewOnce) {
    // Made by hand because the form here is a CountingMainForm, which makeForm does not build.
    // Both rounds share the database.
    database = std::make_unique<database::TRawFileZazudiDatabase>();
    for (const bool automatic : {true, false}) {
        CountingMainForm form(*database);
        form.setStudyWindowFactory([this](database::TZazudiDatabase&) {
            windows.push_back(new PlainStudyWindow(&closed));
            return windows.back();
        });
        form.show();
        // Triggering toggles the setting, and the setting is written to the registry, so the
        // second round may start with what the first one left. Comparing first makes each round
        // begin in the wanted state, whatever was stored.
        if (form.action(ConfigAutoUpdateResults)->isChecked() != automatic) {
            form.action(ConfigAutoUpdateResults)->trigger();
        }
        study::TZazudiStudy& study = studies.add(automatic ? "Auto" : "Manual");
        form.showStudy(study, nullptr);
        form.action(ShowGraphics)->trigger();
        ASSERT_TRUE(windows.back()->isViewVisible("graphics"));
        // The results view was shown beforehand, since the update on its own is meant for a
        // results view the user can see. The study tells its listeners of the edit from inside
        // this call, so the count checked next must still be zero.
        study.invalidateResults();
        EXPECT_EQ(form.updates, 0);  // not inside the edit
        // Two passes on purpose: the first lets the postponed update run, and the second would
        // bring out a repeated one, which would make the count 2.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(form.updates, automatic ? 1 : 0) << automatic;
        EXPECT_EQ(study.resultsValid, automatic);
        // The manual update command mirrors the state of the results: off when the automatic
        // update has made them valid, on when they were left out of date.
        EXPECT_EQ(form.action(StudyUpdateResults)->isEnabled(), !automatic);
        form.close();
    }
}


TEST_F(MainFormTest, FirstStartShowsTheToolbarAndUpdatesAutomaticallyAndWritesBoth) {
    {
        auto form = makeForm();
        EXPECT_TRUE(form->toolbar()->isVisible());
        EXPECT_TRUE(form->action(ConfigAutoUpdateResults)->isChecked());
        EXPECT_TRUE(form->action(ActionShowToolbar)->isChecked());
    }
    // Read after the block has destroyed the form, so these are the values the next start would
    // find. The user changed nothing, so the defaults themselves must have been written.
    EXPECT_EQ(preference("ShowToolbar"), "1");
    EXPECT_EQ(preference("AutoUpdateResults"), "1");
}

TEST_F(MainFormTest, PreferencesComeBackAfterARestart) {
    // Only the toolbar's value is set; the automatic update starts from its default, which is on.
    // Both are then toggled, the toolbar from 0 to 1 and the update from 1 to 0, so each ends with
    // a value it did not start with and a form that wrote nothing would be noticed.
    setPreference("ShowToolbar", "0");
    {
        auto form = makeForm();
        EXPECT_FALSE(form->toolbar()->isVisible());
        EXPECT_FALSE(form->action(ActionShowToolbar)->isChecked());
        form->action(ActionShowToolbar)->trigger();
        form->action(ConfigAutoUpdateResults)->trigger();
        EXPECT_TRUE(form->toolbar()->isVisible());
        EXPECT_FALSE(form->action(ConfigAutoUpdateResults)->isChecked());
    }
    EXPECT_EQ(preference("ShowToolbar"), "1");
    EXPECT_EQ(preference("AutoUpdateResults"), "0");
}

TEST_F(MainFormTest, WithoutAStudyTheHomePageShowsAndStudyCommandsAreOff) {
    auto form = makeForm();
    EXPECT_TRUE(form->isHomeShown());
    EXPECT_EQ(form->activeStudyWindow(), nullptr);
    for (const CommandInfo& info : commandTable()) {
        EXPECT_EQ(form->action(info.command)->isEnabled(), info.enabling == Enabling::Always) << info.name;
    }
}

TEST_F(MainFormTest, TheHomePageHidesWhileTheProgressPanelShows) {
    auto form = makeForm();
    form->showPanel();
    EXPECT_FALSE(form->isHomeShown());
    EXPECT_TRUE(form->panelAnalysisProgress()->isVisible());
    // In front of the workspace that took the home page's place.
    const QWidget* atCentre =
        form->centralWidget()->childAt(form->panelAnalysisProgress()->geometry().center());
    // childAt returns the innermost widget at the point, which may be the panel itself or a label
    // or bar inside it, so both count as being in front. If nothing is there, the pointer is null
    // and isAncestorOf gives false.
    EXPECT_TRUE(atCentre == form->panelAnalysisProgress() || form->panelAnalysisProgress()->isAncestorOf(atCentre));
    // The range comes before the position because a progress bar ignores a value outside its
    // range: 2000 would be lost against the usual 0 to 100.
    form->setRange(0, 5000);
    form->setPosition(2000);
    EXPECT_EQ(form->analysisProgressBar()->value(), 2000);
    EXPECT_EQ(form->getMaximum(), 5000);
    form->hidePanel();
    EXPECT_TRUE(form->isHomeShown());
    EXPECT_FALSE(form->panelAnalysisProgress()->isVisible());
    // The panel is centred in the client area.
    const QRect panel = form->panelAnalysisProgress()->geometry();
    const QRect client = form->centralWidget()->rect();
    // One pixel of slack for integer rounding. A client area 1024 wide has its centre at 511; a
    // panel 301 wide fits centred at either 361 or 362, which puts its own centre at 511 or 512.
    // The two rectangles can be compared because the client rectangle starts at 0,0 in the panel's
    // parent.
    EXPECT_LE(std::abs(panel.center().x() - client.center().x()), 1);
    EXPECT_LE(std::abs(panel.center().y() - client.center().y()), 1);
}

TEST_F(MainFormTest, HomeLinksFollowTheirActions) {
    auto form = makeForm();
    dialogs::TFrameHome& home = *form->frameHome();
    const std::pair<QCommandLinkButton*, Command> links[] = {
        {home.sButtonNew(), FileNew}, {home.sButtonOpen(), FileOpen},
        {home.sButtonStudyOrganizer(), FileOrganizer}, {home.sButtonExit(), FileExit}};
    for (const auto& [link, command] : links) {
        QAction* action = form->action(command);
        // The link takes iconText, in which Qt leaves out the mnemonic's ampersand, so the next
        // check finds no '&' on the button.
        EXPECT_EQ(link->text(), action->iconText());
        EXPECT_FALSE(link->text().contains(QLatin1Char('&')));
        EXPECT_EQ(link->toolTip(), action->toolTip());
        EXPECT_TRUE(link->isEnabled());
        // Switches the action off and on again to show that the link follows later changes and did
        // not just copy the state it found when it was made.
        action->setEnabled(false);
        EXPECT_FALSE(link->isEnabled()) << action->objectName().toStdString();
        action->setEnabled(true);
        EXPECT_TRUE(link->isEnabled());
    }
    int triggered = 0;
    QObject::connect(form->action(FileOrganizer), &QAction::triggered, [&] { ++triggered; });
    auto runner = std::make_shared<test::ScriptedModalRunner>();
    // The click opens a modal dialog inside click() itself, so its answer has to be queued first.
    // Rejecting it ends the organizer at once and lets the click return.
    runner->reject();
    dialogs::ScopedModalRunner scoped(runner);
    home.sButtonStudyOrganizer()->click();
    EXPECT_EQ(triggered, 1);
    ASSERT_EQ(runner->shown().size(), 1u);
    EXPECT_EQ(runner->shown()[0].objectName, QStringLiteral("FormStudyOrganizer"));
}

TEST_F(MainFormTest, ToolbarButtonsShowTheHintsTooltipAndStatusText) {
    auto form = makeForm();
    const QList<QToolButton*> buttons = form->toolbar()->findChildren<QToolButton*>();
    int pictured = 0;
    for (QAction* qaction : form->toolbar()->actions()) {
        if (qaction->isSeparator()) {
            continue;
        }
        ++pictured;
        EXPECT_FALSE(qaction->icon().isNull()) << qaction->objectName().toStdString();
        // A '|' in a tooltip would mean that a hint holding both the short and the long text was
        // shown whole. The short part belongs in the tooltip and the long part in the status bar,
        // as the ECG texts below show.
        EXPECT_FALSE(qaction->toolTip().contains(QLatin1Char('|')));
        EXPECT_FALSE(qaction->statusTip().isEmpty());
    }
    // Separators are not counted. A button added to the toolbar or taken off it needs this number
    // changed.
    EXPECT_EQ(pictured, 16);
    EXPECT_EQ(form->action(ShowECG)->toolTip(), QStringLiteral("ECG"));
    EXPECT_EQ(form->action(ShowECG)->statusTip(),
              QStringLiteral("Ver el electrocardiograma (24/48 horas en una sola tira)"));
    EXPECT_EQ(form->action(ActionNextView)->statusTip(), QStringLiteral("Vista siguiente"));
    EXPECT_EQ(form->action(StudyRecalcST)->statusTip(),
              QStringLiteral("Recalcular las mediciones de desnivel y pendiente ST manualmente"));
}

// The language is chosen before the window is made; its texts follow it, its caption never does.
TEST_F(MainFormTest, TheCaptionIsTheProductsNameInEveryLanguage) {
    struct Row {
        const char* language;
        const char* exit;
        const char* updating;
    };
    const Row rows[] = {{"en", "Exit", "Analysing..."}, {"es", "Salir", "Analizando..."},
                        {"it", "Esci", "Analisi in corso..."}, {"pt", "Sair", "Analisando..."}};
    for (const Row& row : rows) {
        // Has to come before makeForm, because each round checks the texts that the form took when
        // it was built. The form is made anew for each row.
        platform::translator().setLanguage(row.language);
        auto form = makeForm();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Quenalt Zazudi"));
        EXPECT_EQ(form->action(FileExit)->text(), QString::fromUtf8(row.exit));
        EXPECT_EQ(form->frameHome()->sButtonExit()->text(), QString::fromUtf8(row.exit));
        EXPECT_EQ(form->frameHome()->sLabel1()->text(), QStringLiteral("Quenalt Zazudi"));
        // Found by its object name, so renaming the label gives null here; the ASSERT stops the
        // test before the pointer is used.
        const auto* label = form->panelAnalysisProgress()->findChild<QLabel*>(QStringLiteral("Label1"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(row.updating));
    }
}

// "Abrir estudio" lets the user choose in the open-study dialog; cancelled, it opens nothing.
TEST_F(MainFormTest, OpenStudyCancelledInTheOpenStudyDialogOpensNothing) {
    auto form = makeFormWithPlainWindows();
    database::StudyData data = test::studyRecord(0);
    data.status = database::PROCESSED_STUDY;
    // The database pointer is filled by the form helper above, so the record can only be stored
    // after it. The study is closed again so that, if it is found open at the end, the command
    // must have opened it.
    database->closeStudy(database->createStudy(data));
    const auto runner = std::make_shared<test::ScriptedModalRunner>();
    bool openStudyDialog = false;
    runner->answer([&](QDialog& dialog) {
        // The pointer form of the cast gives null for any other dialog, so the flag stays false
        // and the check below fails. That no answers are left shows that a dialog was asked for at
        // all.
        openStudyDialog = dynamic_cast<dialogs::TFormOpenStudy*>(&dialog) != nullptr;
        return static_cast<int>(QDialog::Rejected);
    });
    {
        const dialogs::ScopedModalRunner scoped(runner);
        form->action(FileOpen)->trigger();
    }
    QApplication::processEvents();
    EXPECT_EQ(runner->answersLeft(), 0u);
    EXPECT_TRUE(openStudyDialog);
    EXPECT_EQ(form->fMain()->subWindowList().size(), 0);
    EXPECT_FALSE(database->isStudyOpen(data.id));
    EXPECT_TRUE(form->isHomeShown());
}

// Both import commands show the one import dialog, each in its own mode.
TEST_F(MainFormTest, TheImportCommandsShowTheOneImportDialogInTheirModes) {
    auto form = makeFormWithPlainWindows();
    const auto runner = std::make_shared<test::ScriptedModalRunner>();
    std::vector<acquisition::TFormImport*> shown;
    std::vector<bool> exported;
    for (int i = 0; i < 2; ++i) {
        // One answer for each command. A dialog of another type is stored as null and counts as
        // false, so the checks after the block report it and nothing is read through a null
        // pointer.
        runner->answer([&](QDialog& dialog) {
            auto* import = dynamic_cast<acquisition::TFormImport*>(&dialog);
            shown.push_back(import);
            exported.push_back(import && import->importExportedStudies);
            return static_cast<int>(QDialog::Rejected);
        });
    }
    {
        const dialogs::ScopedModalRunner scoped(runner);
        form->action(FileImport)->trigger();
        form->action(FileCopyAndLoad)->trigger();
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], nullptr);
    EXPECT_EQ(shown[0], shown[1]);
    // The second command has to switch the mode of the very dialog the first one used, so the flag
    // must be set at each showing and not just when the dialog is made.
    EXPECT_EQ(exported, (std::vector<bool>{false, true}));
}

// While a road runs, its dialogs pump events: no command starts and the results are not updated
// on their own.
TEST_F(MainFormTest, ARoadKeepsEveryCommandBusy) {
    database = std::make_unique<database::TRawFileZazudiDatabase>();
    CountingMainForm form(*database);
    form.setStudyWindowFactory([this](database::TZazudiDatabase&) {
        windows.push_back(new PlainStudyWindow(&closed));
        return windows.back();
    });
    form.show();
    study::TZazudiStudy& shown = studies.add("Pérez");
    form.showStudy(shown, nullptr);
    QApplication::processEvents();
    // Makes a results view visible; without one no automatic update would be expected and the test
    // would prove nothing. This step may itself cause an update, so the count is taken after it
    // and used as the baseline.
    form.action(ShowGraphics)->trigger();
    const int updates = form.updates;
    test::ScriptedRoadDialogs dialogs;
    // Both flags start with the value that fails the test, so a hook that is never called cannot
    // pass unnoticed.
    bool refused = false;
    bool updateDue = true;
    // Runs in the middle of the open command, where the user would be choosing a study. It makes
    // the results stale by setting the flag directly, then tries to start another command, which
    // has to return false, and asks whether an update is due, which has to be denied for now.
    dialogs.onChooseStudy = [&] {
        shown.resultsValid = false;
        refused = !form.commands().execute(FileNew);
        updateDue = form.commands().automaticUpdateDue();
    };
    form.setRoadDialogs(dialogs);
    form.action(FileOpen)->trigger();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(updateDue);
    // Once the road is over, the update it held back runs.
    EXPECT_EQ(form.updates, updates + 1);
    form.close();
}

// The whole road of the command on a stored processed study: opened, analysed, shown in the study
// window with up-to-date results; its close ends the study in the database.
TEST(MainFormOpenStudy, OpensTheChosenProcessedStudyInAStudyWindow) {
    // Two minutes at 250 frames a second, 30000 frames, with a spike at frames 100, 300, 500 and
    // so on. The spikes are 200 frames or 0.8 s apart, a rate of 75 a minute, and the first lies
    // at 100 / 250 = 0.4 s.
    test::WorkflowDatabase db;
    study::TZazudiStudy& stored = db.createStudy(250, 250 * 120, [](int, int frame) {
        return static_cast<signed char>(frame % 200 == 100 ? 60 : 0);
    });
    for (int i = 0; i < 100; ++i) {
        beats::TBeat beat;
        // Puts each beat on a spike of the signal above: 0.4 s, 1.2 s, up to 0.4 + 99 * 0.8 = 79.6
        // s, well inside the 120 s recorded.
        beat.time = 0.4 + i * 0.8;
        stored.beatList->addBeat(beat);
    }
    stored.status = database::PROCESSED_STUDY;
    // Saved with its status and beats before it is closed, because the command reads the study
    // back from the database. The id is copied out first, and the reference is not used after
    // closeStudy.
    db.database().saveStudy(stored);
    const std::int32_t studyId = stored.studyID;
    db.database().closeStudy(&stored);

    TMainForm form(db.database());
    test::ScriptedRoadDialogs dialogs;
    dialogs.chosenStudy = studyId;
    form.setRoadDialogs(dialogs);
    form.show();
    form.action(FileOpen)->trigger();
    QApplication::processEvents();
    ASSERT_NE(form.activeStudy(), nullptr);
    EXPECT_EQ(form.activeStudy()->studyID, studyId);
    EXPECT_TRUE(form.activeStudy()->resultsValid);
    EXPECT_NE(form.activeStudy()->getAnalysis("HEART_RATE"), nullptr);
    EXPECT_FALSE(form.isHomeShown());
    EXPECT_TRUE(db.database().isStudyOpen(studyId));
    EXPECT_TRUE(form.action(StudyReprocess)->isEnabled());

    form.action(FileClose)->trigger();
    QApplication::processEvents();
    // The form opened the study through the database, so closing its window has to release it
    // there too, not just take the window away.
    EXPECT_FALSE(db.database().isStudyOpen(studyId));
    EXPECT_TRUE(form.isHomeShown());
}

// The excerpt of record 101 on a card in the only removable drive, while the object lives.
class CardInDrive {
public:
    // The excerpt is copied before the drive is announced, so nothing that looks at the drives can
    // find a card half written. A failed copy can only be recorded from inside a constructor, so
    // the tests check HasFatalFailure right after making the object.
    CardInDrive() {
        test::copyCardExcerpt("101", cards_ / "card");
        previous_ = platform::setRemovableDrives(
            std::make_shared<platform::FixedRemovableDrives>(std::vector<std::filesystem::path>{cards_ / "card"}));
    }
    // The body runs before cards_ is destroyed, so the drive list stops naming the folder while
    // the folder still exists. Copying is forbidden because each copy would put the old drives
    // back a second time.
    ~CardInDrive() { platform::setRemovableDrives(previous_); }
    CardInDrive(const CardInDrive&) = delete;
    CardInDrive& operator=(const CardInDrive&) = delete;

private:
    test::TempFolder cards_;
    std::shared_ptr<const platform::RemovableDrives> previous_;
};
// "Grabaciones de QUENALT Zazudi 2.xx..." shows the earlier-generation import, whose imports go
// through the main window's road dialogs.
TEST(MainFormImportLegacy, ImportsThroughTheRoadDialogs) {
    test::WorkflowDatabase db;
    const test::TempFolder recordings;
    // A header with its recording start and ten seconds of frames, the shortest the import takes.
    std::string bytes(2700 + 3000, '\0');
    // Both replacements put in as many characters as they take out, so the file keeps its 5700
    // bytes. The date fills bytes 0 to 9, the time bytes 11 to 15, and byte 10 between them stays
    // zero. Day, month and year are turned round when imported: the record has to read
    // 20051225143000.
    bytes.replace(0, 10, "25-12-2005");
    bytes.replace(11, 5, "14:30");
    platform::replaceFileAtomically(recordings / "PAC.DAT", bytes);
    TMainForm form(db.database());
    test::ScriptedRoadDialogs dialogs;
    form.setRoadDialogs(dialogs);
    const auto prompts = std::make_shared<test::ScriptedPrompts>();
    // The import asks one question. Answered No, it leaves the study acquired and not processed,
    // which is the status checked at the end.
    prompts->answer(platform::MessageButton::No);
    const platform::ScopedPrompts scoped(prompts);
    const auto runner = std::make_shared<test::ScriptedModalRunner>();
    // Runs the import while the dialog counts as shown, then rejects to close it. The dialog's
    // result therefore has no say in whether the study was made.
    runner->answer([&](QDialog& shown) {
        if (auto* dialog = dynamic_cast<acquisition::TFormImportLegacy*>(&shown)) {
            dialog->importRecording(recordings / "PAC.DAT");
        }
        return static_cast<int>(QDialog::Rejected);
    });
    {
        const dialogs::ScopedModalRunner scope(runner);
        form.action(FileImportLegacy)->trigger();
    }
    ASSERT_EQ(runner->shown().size(), 1u);
    EXPECT_EQ(runner->shown()[0].objectName, "FormImportLegacy");
    // Counted by the scripted road dialogs, so a count of one shows that the import used the
    // form's own road dialogs and brought none of its own.
    EXPECT_EQ(dialogs.acquisitions, 1);
    EXPECT_EQ(prompts->answersLeft(), 0u);
    database::StudyData record;
    ASSERT_TRUE(db.database().firstStudy(record));
    EXPECT_EQ(record.status, database::ACQUIRED_STUDY);
    EXPECT_EQ(record.recordingDateTime, "20051225143000");
    EXPECT_FALSE(db.database().isStudyOpen(record.id));
}

// "Nuevo estudio" hands the study data dialog what the card says; not accepted, it makes nothing.
TEST_F(MainFormTest, NewStudyShowsTheCardInTheStudyDataDialog) {
    const CardInDrive card;
    if (HasFatalFailure()) return;
    auto form = makeForm();
    const auto prompts = std::make_shared<test::ScriptedPrompts>();
    prompts->answer(platform::MessageButton::Ok);
    const platform::ScopedPrompts scoped(prompts);
    const auto runner = std::make_shared<test::ScriptedModalRunner>();
    bool newStudy = false;
    std::string source;
    std::string length;
    runner->answer([&](QDialog& dialog) {
        auto* studyData = dynamic_cast<dialogs::TFormStudyData*>(&dialog);
        if (!studyData) return static_cast<int>(QDialog::Rejected);
        // The values are copied out because the dialog belongs to the command and may be gone when
        // the checks run after the block.
        newStudy = studyData->newStudy;
        source = studyData->recordingSource;
        length = studyData->recordingLength;
        return static_cast<int>(QDialog::Rejected);
    });
    {
        const dialogs::ScopedModalRunner scopedRunner(runner);
        form->action(FileNew)->trigger();
    }
    EXPECT_EQ(runner->answersLeft(), 0u);
    EXPECT_TRUE(newStudy);
    EXPECT_EQ(source, "Memory card");
    EXPECT_FALSE(length.empty());
    database::StudyData record;
    // firstStudy returns false when the database holds no study, which is how the test sees that
    // rejecting the dialog stored nothing.
    EXPECT_FALSE(database->firstStudy(record));
    EXPECT_TRUE(form->isHomeShown());
}

// The patient typed in before the card was pulled out is there at the next try; cancelling lets it go.
TEST_F(MainFormTest, PatientDataTypedBeforeAMissingCardIsKeptForTheNextTry) {
    const CardInDrive card;
    if (HasFatalFailure()) return;
    auto form = makeForm();
    const auto prompts = std::make_shared<test::ScriptedPrompts>();
    for (int i = 0; i < 4; ++i) prompts->answer(platform::MessageButton::Ok);
    const platform::ScopedPrompts scoped(prompts);
    std::vector<std::string> surnamesShown;
    std::shared_ptr<const platform::RemovableDrives> cardDrive;
    // One go at the new study command, with its own runner and a single answer. The surname is
    // noted before anything is typed, so the list shows what each dialog started with. pullTheCard
    // matters only together with accept, because a cancelled try returns before reaching it.
    const auto tryNewStudy = [&](bool pullTheCard, bool accept) {
        const auto runner = std::make_shared<test::ScriptedModalRunner>();
        runner->answer([&](QDialog& dialog) {
            auto* data = dynamic_cast<dialogs::TFormStudyData*>(&dialog);
            if (!data) return static_cast<int>(QDialog::Rejected);
            data->show();
            surnamesShown.push_back(data->edSurname->text().toStdString());
            if (!accept) return static_cast<int>(QDialog::Rejected);
            data->edSurname->setText(QStringLiteral("Pérez"));
            data->edName->setText(QStringLiteral("Ana"));
            // The drives are emptied while the dialog is open and before it is accepted, so the
            // loss is met only after the patient has been typed in. The call returns the drives it
            // replaces, kept in cardDrive to put the card back for the next try.
            if (pullTheCard)
                cardDrive = platform::setRemovableDrives(
                    std::make_shared<platform::FixedRemovableDrives>(std::vector<std::filesystem::path>{}));
            data->accept();
            return data->result();
        });
        const dialogs::ScopedModalRunner scopedRunner(runner);
        form->action(FileNew)->trigger();
    };
    // The first try starts empty, types Pérez and loses its card. The second, with the card back,
    // starts with Pérez and is cancelled. The third must start empty again, since the cancel
    // dropped the kept data.
    tryNewStudy(true, true);
    database::StudyData record;
    ASSERT_FALSE(database->firstStudy(record)) << "the study was made without its card";
    platform::setRemovableDrives(cardDrive);
    tryNewStudy(false, false);
    tryNewStudy(false, false);
    EXPECT_EQ(surnamesShown, (std::vector<std::string>{"", "Pérez", ""}));
}

// Answers the road's dialogs as a person would: the patient typed in, the acquisition started and
// waited for while the dialog's loop runs, no events, the card kept, the recording kept as it was
// acquired, the processing run.
int answerAsAPerson(QDialog& shown) {
    if (auto* data = dynamic_cast<dialogs::TFormStudyData*>(&shown)) {
        data->show();
        data->edSurname->setText(QStringLiteral("Pérez"));
        data->edName->setText(QStringLiteral("Ana"));
        data->accept();
        return data->result();
    }
    // The start click returns before the copy is over, so events are pumped until the dialog
    // closes itself. The limit of 60 seconds turns a copy that never ends into a failed test
    // instead of a hanging one.
    if (auto* acquire = dynamic_cast<acquisition::TFormAcquire*>(&shown)) {
        acquire->show();
        acquire->btStartClick();
        QElapsedTimer timer;
        timer.start();
        while (acquire->isVisible() && timer.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 10);
        return acquire->result();
    }
    // Serves both questions after the acquisition, the recorder's events and the clearing of the
    // card, and answers No to each.
    if (dynamic_cast<acquisition::RecorderQuestionDialog*>(&shown)) return acquisition::RecorderQuestionDialog::resultNo;
    if (auto* preProcess = dynamic_cast<dialogs::TFormPreProcess*>(&shown)) {
        preProcess->show();
        QApplication::processEvents();
        preProcess->btContinueClick();
        return preProcess->result();
    }
    if (auto* process = dynamic_cast<dialogs::TFormProcess*>(&shown)) {
        process->show();
        QApplication::processEvents();
        process->btStartClick();
        return process->result();
    }
    // An unexpected dialog is reported by name and rejected, so the road goes on to an end and the
    // failure says which dialog it was.
    ADD_FAILURE() << "a dialog the road does not show: " << shown.objectName().toStdString();
    return QDialog::Rejected;
}

// "Nuevo estudio" end to end over a card folder: the workstation's own dialogs, the card copied on
// the acquisition's worker, the study stored processed and shown.
TEST(MainFormNewStudy, AcquiresTheCardAndEndsProcessed) {
    // The RR subtype labels the workstation's start-up would set.
    const test::RRLabels rrLabels;
    test::WorkflowDatabase db;
    const CardInDrive card;
    if (::testing::Test::HasFatalFailure()) return;
    auto form = std::make_unique<TMainForm>(db.database());
    form->resize(1024, 700);
    form->show();
    const auto prompts = std::make_shared<test::ScriptedPrompts>();
    // The card is in; process now.
    prompts->answer(platform::MessageButton::Ok).answer(platform::MessageButton::Yes);
    const platform::ScopedPrompts scoped(prompts);
    const auto runner = std::make_shared<test::ScriptedModalRunner>();
    // Six answers for the study data, the acquisition, the two recorder questions, the
    // pre-processing and the processing. With the rejection queued after them they match the seven
    // names expected below, in the same order.
    for (int shown = 0; shown < 6; ++shown) runner->answer(answerAsAPerson);
    // The manual ST dialog after processing, closed with "Cancelar".
    runner->reject();
    {
        const dialogs::ScopedModalRunner scopedRunner(runner);
        form->action(FileNew)->trigger();
        // Kept inside the block so that a dialog opened from a queued event still meets the
        // scripted runner.
        QApplication::processEvents();
    }
    EXPECT_EQ(runner->answersLeft(), 0u);
    std::vector<QString> titles;
    for (const auto& shown : runner->shown()) titles.push_back(shown.objectName);
    EXPECT_EQ(titles, (std::vector<QString>{"FormStudyData", "FormAcquire", "FormDumpRecorderEvents",
                                            "FormClearRecorder", "FormPreProcess", "FormProcess", "FormUserSTMeasure"}));
    EXPECT_EQ(prompts->answersLeft(), 0u);
    study::TZazudiStudy* study = form->activeStudy();
    ASSERT_NE(study, nullptr);
    // The excerpt's every frame, copied block by block on the worker.
    EXPECT_EQ(study->signal->getSampleCount(), 90077);
    EXPECT_GT(study->beatList->getCount(), 300);
    database::StudyData record;
    ASSERT_TRUE(db.database().firstStudy(record));
    EXPECT_EQ(record.status, database::PROCESSED_STUDY);
    form->close();
}

// ---- Pictures to look at: ZAZUDI_CARD_PNG=<folder> writes the card road's messages in English
// and Spanish on the real windows: "Nuevo estudio" on a card whose ZAZUDI.ECG is cut to 3000
// bytes, and, when ZAZUDI_CARD_360HZ names the folder of a card made at 360 Hz (wfdb2card.py
// --rate 360), "Filtrar señal" ticked on its recording in the pre-processing dialog ----

// The card folder as the only removable drive, for its scope.
class DriveOf {
public:
    // Unlike CardInDrive, this works on a folder it neither makes nor removes, so the card must
    // outlive the object. The drives are swapped in the initializer, which is how previous_ comes
    // to hold the ones to restore.
    explicit DriveOf(const std::filesystem::path& card)
        : previous_(platform::setRemovableDrives(
              std::make_shared<platform::FixedRemovableDrives>(std::vector<std::filesystem::path>{card}))) {}
    ~DriveOf() { platform::setRemovableDrives(previous_); }
    DriveOf(const DriveOf&) = delete;
    DriveOf& operator=(const DriveOf&) = delete;

private:
    std::shared_ptr<const platform::RemovableDrives> previous_;
};

TEST(MainFormCardPictures, TheCardRoadsMessages) {
    const char* folder = std::getenv("ZAZUDI_CARD_PNG");
    // getenv gives null for a variable that is not set, and an empty value is treated the same
    // way. Ordinary test runs therefore skip this test and write no pictures.
    if (!folder || !*folder) GTEST_SKIP() << "ZAZUDI_CARD_PNG names no folder";
    const char* card360 = std::getenv("ZAZUDI_CARD_360HZ");
    const test::RRLabels rrLabels;
    for (const char* language : {"en", "es"}) {
        platform::translator().setLanguage(language);
        // Builds one file name for each message and language, such as card-insert-en.png in the
        // chosen folder, so the second round does not overwrite the first.
        const auto fileOf = [&](const char* name) {
            return QString::fromUtf8(folder) + "/" + QString::fromUtf8(name) + "-" + QString::fromUtf8(language) +
                   ".png";
        };
        {
            test::WorkflowDatabase db;
            const test::TempFolder cards;
            test::copyCardExcerpt("101", cards / "card");
            if (::testing::Test::HasFatalFailure()) return;
            // Cut after the copy and before the drive is announced, so the program only ever sees
            // the shortened recording.
            std::filesystem::resize_file(cards / "card" / "ZAZUDI.ECG", 3000);
            const DriveOf drive(cards / "card");
            TMainForm form(db.database());
            form.resize(1024, 700);
            form.show();
            // The command raises two message boxes one after the other, and the file names are
            // given in that order: the request for the card, then the refusal of the incomplete
            // one.
            test::picturesOfBoxes([&] { form.action(FileNew)->trigger(); },
                                  {fileOf("card-insert"), fileOf("card-incomplete")});
            database::StudyData record;
            EXPECT_FALSE(db.database().firstStudy(record)) << "a study made of the cut card";
        }
        // Leaves out only the 360 Hz part of this round. The loop goes on to the next language,
        // and the reset after it still runs.
        if (!card360 || !*card360) continue;
        test::WorkflowDatabase db;
        const DriveOf drive(card360);
        TMainForm form(db.database());
        form.resize(1024, 700);
        form.show();
        const auto prompts = std::make_shared<test::ScriptedPrompts>();
        prompts->answer(platform::MessageButton::Ok).answer(platform::MessageButton::Yes);
        const platform::ScopedPrompts scoped(prompts);
        const auto runner = std::make_shared<test::ScriptedModalRunner>();
        // Four answers lead through the study data, the acquisition and the two recorder
        // questions. The fifth dialog, the pre-processing, gets its own answer below because the
        // pictures are taken there.
        for (int shown = 0; shown < 4; ++shown) runner->answer(answerAsAPerson);
        runner->answer([&](QDialog& shown) {
            auto& preProcess = dynamic_cast<dialogs::TFormPreProcess&>(shown);
            preProcess.show();
            QApplication::processEvents();
            // Ticking the box is what raises the message, so it is done inside the call that takes
            // the picture. Afterwards the tick has to be gone again: the filter is refused for
            // this recording.
            test::pictureOfBox([&] { preProcess.checkDenoise->setChecked(true); }, fileOf("filter-360hz"));
            EXPECT_FALSE(preProcess.checkDenoise->isChecked());
            QApplication::processEvents();
            EXPECT_TRUE(preProcess.grab().save(fileOf("filter-360hz-dialog")));
            preProcess.btCancelClick();
            return preProcess.result();
        });
        const dialogs::ScopedModalRunner scopedRunner(runner);
        form.action(FileNew)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(runner->answersLeft(), 0u);
    }
    // This test has no fixture to restore the language, so it is set back by hand for the tests
    // that expect Spanish texts.
    platform::translator().setLanguage("es");
}

// The manual opens in the interface language, English where a language has none, and a manual
// that is missing or cannot be shown is said, naming where it was looked for.
TEST_F(MainFormTest, HelpOpensTheManualOfTheInterfaceLanguage) {
    test::TempFolder locale;
    for (const char* language : {"en", "es"}) {
        std::filesystem::create_directories(locale / language / "manual");
        platform::replaceFileAtomically(locale / language / "manual" / "index.html", "<html></html>");
    }
    // Remembers the folder when constructed, so it has to exist before setLocaleFolder is called.
    // Being declared after the temporary folder, it is destroyed first, and the translator stops
    // pointing there before that folder goes, even if an ASSERT ends the test early.
    struct LocaleFolderScope {
        std::filesystem::path previous = platform::translator().localeFolder();
        ~LocaleFolderScope() { platform::translator().setLocaleFolder(previous); }
    } scope;
    platform::translator().setLocaleFolder(locale.path());
    auto form = makeForm();
    std::vector<QUrl> opened;
    bool browserWorks = true;
    form->setUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        // Read by reference at each call, so the test can make the browser fail later without
        // installing another opener.
        return browserWorks;
    });
    const auto prompts = std::make_shared<test::ScriptedPrompts>();
    const platform::ScopedPrompts scoped(prompts);
    // Only "en" and "es" were given a manual. Spanish therefore opens its own page, and Italian
    // has to fall back to the English one.
    for (const char* language : {"es", "it"}) {
        platform::translator().setLanguage(language);
        form->action(HelpContents)->trigger();
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].toLocalFile().toStdString(), (locale / "es" / "manual" / "index.html").string());
    EXPECT_EQ(opened[1].toLocalFile().toStdString(), (locale / "en" / "manual" / "index.html").string());
    EXPECT_TRUE(prompts->messages().empty());

    // The language is still Italian, so the page tried is again the English fallback, and the
    // message has to name that file.
    browserWorks = false;
    form->action(HelpContents)->trigger();
    ASSERT_EQ(prompts->messages().size(), 1u);
    EXPECT_NE(prompts->messages()[0].find((locale / "en" / "manual" / "index.html").string()), std::string::npos);

    // Without the English manual Italian has nothing left to fall back on, so the message names
    // the Italian folder, where the manual was first looked for. No third address is opened. The
    // temporary locale folder holds no catalogues, and the text expected is the Spanish one.
    std::filesystem::remove_all(locale / "en");
    form->action(HelpContents)->trigger();
    ASSERT_EQ(prompts->messages().size(), 2u);
    EXPECT_EQ(prompts->messages()[1], "No se encontró el manual en " + (locale / "it" / "manual").string() +
                                          ". Vuelva a instalar el programa o pida el manual a su proveedor.");
}

// Every language of the interface has its manual, installed beside its catalogues.
TEST_F(MainFormTest, EveryInterfaceLanguageHasItsManual) {
    for (const char* language : {"en", "es", "it", "pt"}) {
        const auto page = manualPage(platform::translator().localeFolder(), language);
        ASSERT_TRUE(page.has_value()) << language;
        // The page lies at language/manual/index.html, so two steps up from the file's name give
        // the language folder. This catches a language that only gets the English page, which
        // has_value() alone would let through.
        EXPECT_EQ(page->parent_path().parent_path().filename(), language);
    }
}

// The one checker the workstation has reads no release source: asking it must not say the program
// is up to date.
TEST_F(MainFormTest, CheckingForUpdatesWithoutASourceSaysNothingWasChecked) {
    platform::RegistryStore store(folder.path() / "updates");
    platform::OfflineUpdateChecker checker(store);
    // This set-up call is what separates this test from the next one, where the checker is handed
    // over without it and a different message is expected.
    platform::setUpUpdateChecker(checker);
    database = std::make_unique<database::TRawFileZazudiDatabase>();
    TMainForm form(*database, &checker);
    const auto prompts = std::make_shared<test::ScriptedPrompts>();
    const platform::ScopedPrompts scoped(prompts);
    form.checkForUpdatesAction()->trigger();
    ASSERT_EQ(prompts->messages().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // message begins and leaves the rest of its wording free.
    EXPECT_EQ(prompts->messages()[0].rfind("No se ha buscado ninguna actualización", 0), 0u);
}

// A checker that could not start at start-up (or none at all) checked nothing either: the user hears
// that, why, and what to do, in the interface language.
TEST_F(MainFormTest, CheckingForUpdatesWithACheckerThatDidNotStartSaysNothingWasChecked) {
    platform::RegistryStore store(folder.path() / "updates");
    platform::OfflineUpdateChecker unstarted(store);
    database = std::make_unique<database::TRawFileZazudiDatabase>();
    TMainForm form(*database, &unstarted);
    TMainForm withoutChecker(*database);
    const auto prompts = std::make_shared<test::ScriptedPrompts>();
    const platform::ScopedPrompts scoped(prompts);
    // The language changes between the clicks while both forms already exist, so each message must
    // be put together when the action is triggered. The last click goes to the form made without a
    // checker, which has to say the same as one whose checker never started.
    form.checkForUpdatesAction()->trigger();
    platform::translator().setLanguage("en");
    form.checkForUpdatesAction()->trigger();
    platform::translator().setLanguage("es");
    withoutChecker.checkForUpdatesAction()->trigger();
    const std::string spanish =
        "No se ha buscado ninguna actualización: el comprobador de actualizaciones no se pudo iniciar al abrir el "
        "programa (el registro de la aplicación dice por qué). Pida las nuevas versiones a su proveedor.";
    EXPECT_EQ(prompts->messages(),
              (std::vector<std::string>{spanish,
                                        "No update was looked for: the update checker could not be started when the "
                                        "program opened (the application log says why). Ask your supplier for new "
                                        "versions.",
                                        spanish}));
}

} // namespace
} // namespace zazudi::app
