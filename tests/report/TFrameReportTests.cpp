/*
 * Drives the report frame from the outside, with the actions, buttons and key presses a user would
 * give it, and checks what it shows, saves, prints and mails. A fixture owns a study database,
 * scripted answers for the prompts, a mail launcher that starts nothing and a builder that notes
 * how each build was asked for. Calls to updateView reach that builder, whose small three-sheet
 * report then lands in the preview; flags in the fixture make the next build fail or ask for
 * another. Tests compare counters, logged lines and the global wait cursor before and after a
 * step, so each step must leave those as it found them or change them by a known amount.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "BoxPicture.h"
#include "ScriptedPrompts.h"
#include "SmallReport.h"
#include "TestLog.h"
#include "WorkflowTestSupport.h"
#include "components/Guarded.h"
#include "components/QtPrompts.h"
#include "platform/FileIO.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "report/ReportPageView.h"
#include "report/ReportMail.h"
#include "report/ReportPrinting.h"
#include "report/TFrameReport.h"
#include "report/form/TFormReportProgress.h"

namespace zazudi::report {
namespace {

using Action = TFrameReport::Action;
using zazudi::test::pictureOfBox;

// The study database, noting every setting written, in order.
class NotingDatabase : public database::TRawFileZazudiDatabase {
public:
    // Notes the pair before passing it on, so the base class still stores it and later reads see
    // the new value. Repeated writes of one key stay separate entries, since the tests compare the
    // whole sequence.
    void setConfigValue(std::string_view key, std::string_view value) override {
        written.emplace_back(key, value);
        TRawFileZazudiDatabase::setConfigValue(key, value);
    }
    std::vector<std::pair<std::string, std::string>> written;
};

class CountingLauncher : public IMailLauncher {
public:
    // Takes the last argument as the attached file, so the list must not be empty. Returning 0
    // reports success without starting a mail program.
    int run(const std::string&, const std::vector<std::string>& arguments) override {
        attachments.push_back(arguments.back());
        return 0;
    }
    std::vector<std::string> attachments;
};

// Members are built in the order they are declared and destroyed in reverse: the study lives in
// the database, the frame is built on that database, and the frame goes before both.
class TFrameReportTest : public testing::Test {
protected:
    TFrameReportTest()
        : db_([] { return std::make_unique<NotingDatabase>(); }),
          study_(db_.createStudy(250, 250 * 60, [](int, int) { return static_cast<signed char>(0); })),
          prompts_(std::make_shared<zazudi::test::ScriptedPrompts>()),
          scopedPrompts_(prompts_) {
        frame_.setStudy(&study_);
        // The arguments are noted before the build can fail, so a failing build is still counted.
        // The lambda holds this fixture's address and runs inside updateView.
        frame_.setReportBuilder([this](study::TZazudiStudy* study, const views::EcgStripSettings& ecg,
                                       form::IReportProgress* progress) {
            ++builds_;
            builtFor_ = study;
            builtWith_ = ecg;
            counted_ = progress;
            if (failNext_) throw platform::ZazudiError("fecha no válida");
            // Calls updateView from within updateView. The flag stays set, so the frame itself
            // must refuse the inner call, or the two would call each other without end.
            if (reenter_) frame_.updateView();
            auto built = test::smallReport(3, progress);
            // Taken after the new report exists and before the frame receives it, the moment when
            // the old and new reports are both alive.
            mostLive_ = std::max(mostLive_, test::liveCountedGraphics());
            return built;
        });
        frame_.setMailLauncher(launcher_);
        frame_.resize(900, 700);
        frame_.show();
        QApplication::processEvents();
    }
    // Takes the study away from the frame while both are still alive; the members are destroyed
    // after this body has run.
    ~TFrameReportTest() override { frame_.setStudy(nullptr); }

    // The cast holds because the factory given to db_ in the constructor makes a NotingDatabase.
    NotingDatabase& database() { return static_cast<NotingDatabase&>(db_.database()); }

    zazudi::test::WorkflowDatabase db_;
    study::TZazudiStudy& study_;
    std::shared_ptr<zazudi::test::ScriptedPrompts> prompts_;
    platform::ScopedPrompts scopedPrompts_;
    std::shared_ptr<CountingLauncher> launcher_ = std::make_shared<CountingLauncher>();
    TFrameReport frame_{db_.database()};
    int builds_ = 0;
    bool failNext_ = false;
    bool reenter_ = false;  // the build asks for another, as an event pumped by the page counter may
    // The page counter handed to the last build; null when the frame built without one.
    form::IReportProgress* counted_ = nullptr;
    int mostLive_ = 0;  // graphics alive while a build ends: three per report
    study::TZazudiStudy* builtFor_ = nullptr;
    views::EcgStripSettings builtWith_;
};

TEST_F(TFrameReportTest, ActionsFollowVisibilityAndTheMailButtonStaysOn) {
    for (std::size_t i = 0; i < TFrameReport::kActionCount; ++i)
        EXPECT_TRUE(frame_.action(static_cast<Action>(i)).isEnabled()) << i;
    // Hiding the frame is enough to turn its actions off; no focus change or new study is
    // involved.
    frame_.hide();
    for (std::size_t i = 0; i < TFrameReport::kActionCount; ++i)
        EXPECT_FALSE(frame_.action(static_cast<Action>(i)).isEnabled()) << i;
    // The mail button is checked apart because the loop over the actions does not reach it, and it
    // stays enabled even while the frame is hidden.
    EXPECT_TRUE(frame_.mailButton().isEnabled());
    frame_.show();
    EXPECT_TRUE(frame_.action(Action::Save).isEnabled());
}

TEST_F(TFrameReportTest, ZoomActionsClimbTheLadderAndModesFit) {
    // Zoom and page actions need pages to work on, so a report is built first.
    frame_.updateView();
    ReportPageView& view = frame_.preview();
    // A zoom between two rungs goes to the nearest rung in the direction asked: 1.2 climbs to 1.5
    // and falls to 1.0. Below the ladder 0.05 climbs to its foot, 0.1, and the ends 2.0 and 0.1
    // stay where they are.
    const struct {
        double from;
        Action action;
        double to;
    } steps[] = {{0.05, Action::ZoomIn, 0.1}, {1.2, Action::ZoomIn, 1.5}, {2.0, Action::ZoomIn, 2.0},
                 {1.2, Action::ZoomOut, 1.0}, {0.1, Action::ZoomOut, 0.1}};
    for (const auto& step : steps) {
        // Sets the starting zoom afresh, so a step does not depend on where the one before it
        // ended.
        view.setZoom(step.from);
        frame_.action(step.action).trigger();
        EXPECT_DOUBLE_EQ(view.zoom(), step.to) << step.from;
    }
    frame_.action(Action::OnePage).trigger();
    EXPECT_EQ(view.zoomMode(), ZoomMode::WholePage);
    frame_.action(Action::ZoomOriginal).trigger();
    EXPECT_EQ(view.zoomMode(), ZoomMode::Default);
    EXPECT_DOUBLE_EQ(view.zoom(), 1.0);
    frame_.action(Action::TwoPages).trigger();
    EXPECT_EQ(view.zoomMode(), ZoomMode::ManyPages);
    // Pages count from 0 here, so the last of the three sheets is page 2.
    frame_.action(Action::Last).trigger();
    EXPECT_EQ(view.currentPage(), 2);
    frame_.action(Action::First).trigger();
    EXPECT_EQ(view.currentPage(), 0);
}

TEST_F(TFrameReportTest, KeypadZoomKeysBelongToTheFrameOnlyWhileItHasTheFocus) {
    // A second window to hold the focus; without it the frame could not be seen losing the keys.
    QLineEdit elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    elsewhere.setFocus();
    // Lets Qt deliver the pending window and focus changes before the shortcuts are read.
    QApplication::processEvents();
    EXPECT_TRUE(frame_.action(Action::ZoomIn).shortcut().isEmpty());
    EXPECT_TRUE(frame_.action(Action::ZoomOut).shortcut().isEmpty());
    QApplication::setActiveWindow(&frame_);
    // The focus goes to the preview, a widget inside the frame, and the frame's actions still gain
    // their keys.
    frame_.preview().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(frame_.action(Action::ZoomIn).shortcut(), QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key_Plus)));
    EXPECT_EQ(frame_.action(Action::ZoomOut).shortcut(), QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key_Minus)));
    // The keys themselves, through the window system as a keyboard sends them.
    const double before = frame_.preview().zoom();
    // Plus, then minus, in that order: one rung up and the same rung down, which is why the zoom
    // must end exactly where it began.
    for (const auto& [key, larger] : {std::pair{Qt::Key_Plus, true}, std::pair{Qt::Key_Minus, false}}) {
        const double was = frame_.preview().zoom();
        QTest::keyClick(&frame_.preview(), key, Qt::KeypadModifier);
        EXPECT_EQ(frame_.preview().zoom() > was, larger) << "keypad " << (larger ? "+" : "-");
        EXPECT_NE(frame_.preview().zoom(), was);
    }
    EXPECT_EQ(frame_.preview().zoom(), before);
    QApplication::setActiveWindow(&elsewhere);
    elsewhere.setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(frame_.action(Action::ZoomIn).shortcut().isEmpty());
}

// As the study window switches views: the report frame shown in place of a view that had the focus.
TEST_F(TFrameReportTest, KeypadZoomWorksAsSoonAsTheReportViewIsShown) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(other);
    // Hidden before it enters the layout, so that showing the window does not show the frame along
    // with it.
    frame_.hide();
    layout->addWidget(&frame_);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    QApplication::processEvents();
    // Hiding the focused field before the frame appears leaves the window without its former focus
    // holder, as a switch of views does.
    other->hide();
    frame_.show();
    QApplication::processEvents();
    const double was = frame_.preview().zoom();
    // The key goes to whichever widget has the focus by now. The test never gives the focus to the
    // preview itself, so the zoom grows only if showing the frame brought it there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_GT(frame_.preview().zoom(), was);
    layout->removeWidget(&frame_);
    // The layout made the frame a child of the local window, and a QWidget deletes its children.
    // The frame is a member of the fixture, so it must be detached before the window goes out of
    // scope.
    frame_.setParent(nullptr);
}

TEST_F(TFrameReportTest, RebuildsFreeTheOldReportAndAFailedBuildKeepsIt) {
    frame_.setEcgSettings({"20", true});
    // The count covers graphics outside this fixture too, so it must start at zero for the totals
    // below to mean anything. It also shows that changing the settings builds nothing.
    ASSERT_EQ(test::liveCountedGraphics(), 0);
    for (int i = 0; i < 10; ++i) frame_.updateView();
    EXPECT_EQ(builds_, 10);
    EXPECT_EQ(builtFor_, &study_);
    EXPECT_EQ(builtWith_.amplitudeText, "20");
    EXPECT_TRUE(builtWith_.filteredEcg);
    // The shown report and the one just built, never more; one once the build is over.
    EXPECT_EQ(mostLive_, 6);
    EXPECT_EQ(test::liveCountedGraphics(), 3);
    // Kept as an address: the failed build below must leave this very report in place, not an
    // equal copy.
    const engine::PreparedReport* shown = frame_.currentReport();
    // Leaves the first page, so that keeping the page can be told apart from going back to page 0.
    frame_.preview().last();

    failNext_ = true;
    // The log may already hold this line from an earlier test, so the test looks for a rise of one
    // rather than a total. The title and the reason stand in it with no separator.
    const int logged = zazudi::test::countLogged("updateView.Error durante generacion del informefecha no válida");
    frame_.updateView();
    EXPECT_EQ(frame_.currentReport(), shown);
    EXPECT_EQ(frame_.preview().report(), shown);
    EXPECT_EQ(frame_.preview().currentPage(), 2);
    // An override cursor left behind would cover the whole application, so it must be gone after a
    // failure as well as after success.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(zazudi::test::countLogged("updateView.Error durante generacion del informefecha no válida"), logged + 1);
    ASSERT_FALSE(prompts_->messages().empty());
    EXPECT_NE(prompts_->messages().back().find("fecha no válida"), std::string::npos);
}

// The start-up table's page counter, handed to each build by the shell; the test notes what it
// shows after each call and presses its Cancel at a sheet.
class WatchedCounter : public form::IReportProgress {
public:
    // Keeps a reference, so the dialog must outlive this counter.
    explicit WatchedCounter(form::TFormReportProgress& dialog) : dialog_(dialog) {}
    void start(int sheet) override {
        dialog_.start(sheet);
        note();
    }
    bool progress(int sheet) override {
        // The click comes before the sheet is passed on, so the dialog already knows of the cancel
        // when it answers for this sheet and the same call can return false.
        if (sheet == cancelAt) dialog_.cancelButton().click();
        const bool go = dialog_.progress(sheet);
        note();
        return go;
    }
    void stop() override {
        dialog_.stop();
        note();
    }
    // The default 0 cancels nothing, as sheets are numbered from 1.
    int cancelAt = 0;
    std::vector<std::string> shown;  // the page number, " hidden" when the counter is not up

private:
    // Reads the label and the visibility after the dialog has acted, so each entry is what a user
    // would see once that call is over.
    void note() { shown.push_back(dialog_.lbPage().text().toStdString() + (dialog_.isVisible() ? "" : " hidden")); }
    form::TFormReportProgress& dialog_;
};

TEST_F(TFrameReportTest, TheShellsPageCounterCountsTheSheetsAndItsCancelKeepsTheOldPages) {
    form::TFormReportProgress dialog;
    WatchedCounter counter(dialog);
    int commands = 0;
    // The frame hands over its build as a function, and the command decides which counter to run
    // it with. What the build returns goes back to the frame unchanged.
    frame_.setProgressCommand([&](const TFrameReport::CountedBuild& build) {
        ++commands;
        return build(counter);
    });
    frame_.updateView();
    // Five calls: the start at sheet 1, progress for sheets 1, 2 and 3, and the stop, which hides
    // the dialog but leaves its last number.
    EXPECT_EQ(counter.shown, (std::vector<std::string>{"1", "1", "2", "3", "3 hidden"}));
    const engine::PreparedReport* shown = frame_.currentReport();
    ASSERT_NE(shown, nullptr);
    frame_.preview().last();
    // Taken here so that the cancelled build can be shown to add no message.
    const std::size_t messages = prompts_->messages().size();

    counter.shown.clear();
    counter.cancelAt = 2;
    frame_.updateView();
    // The cancel at sheet 2 ends the build there: sheet 3 is not announced, yet the stop still
    // comes and hides the dialog.
    EXPECT_EQ(counter.shown, (std::vector<std::string>{"1", "1", "2", "2 hidden"}));
    EXPECT_EQ(frame_.currentReport(), shown);
    EXPECT_EQ(frame_.preview().report(), shown);
    EXPECT_EQ(frame_.preview().currentPage(), 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(test::liveCountedGraphics(), 3);  // the stopped build's sheets are freed
    EXPECT_EQ(prompts_->messages().size(), messages);  // the user's own stop is no error

    // The next build counts afresh and replaces the report.
    counter.shown.clear();
    counter.cancelAt = 0;
    frame_.updateView();
    EXPECT_EQ(counter.shown, (std::vector<std::string>{"1", "1", "2", "3", "3 hidden"}));
    // Comparing addresses is sound because the old report is still held while the new one is
    // built, so its memory cannot have been reused.
    EXPECT_NE(frame_.currentReport(), shown);
    // The cancelled build went through the command too, which makes three.
    EXPECT_EQ(commands, 3);
}

// The page counter belongs to the shell: a frame without it builds uncounted and makes no dialog.
TEST_F(TFrameReportTest, WithoutTheShellsCounterBuildsRunUncounted) {
    frame_.updateView();
    EXPECT_EQ(builds_, 1);
    EXPECT_EQ(counted_, nullptr);
    // Looks through the frame's children for a dialog, so one that was made but never shown would
    // be found as well.
    EXPECT_TRUE(frame_.findChildren<QDialog*>().isEmpty());
}

TEST_F(TFrameReportTest, ABuildAskedForWhileOneRunsBuildsNothing) {
    reenter_ = true;
    frame_.updateView();
    EXPECT_EQ(builds_, 1);
    EXPECT_NE(frame_.currentReport(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    reenter_ = false;
    // The refusal of an inner call must end with the outer build; were it to stay in force, this
    // second request would be ignored.
    frame_.updateView();
    EXPECT_EQ(builds_, 2);
}

TEST_F(TFrameReportTest, HeadingsListTheDatabaseAndAChoiceWritesItsSevenSettingsThenRebuilds) {
    // Eight values, of which seven reach the settings when the heading is chosen. The last one,
    // "true" here, is not written.
    database::HeadingData north{"Hospital Norte", "Cardiología", "", "", "1", "Calle 1", "Tel 2", "true"};
    database::HeadingData south{"Hospital Sur", "Urgencias", "/logo.png", "/sign.png", "0", "Av. 3", "", ""};
    database().headings = {north, south};
    // The stored institution name picks the row: it matches the second heading, hence index 1 once
    // the list is filled.
    database().setConfigValue("institution/name", "Hospital Sur");
    frame_.updateHeadings();
    ASSERT_EQ(frame_.headings().count(), 2);
    EXPECT_EQ(frame_.headings().currentIndex(), 1);
    // Drops the write made by the setup above, so the next comparison sees only what the choice
    // writes.
    database().written.clear();
    EXPECT_EQ(builds_, 0);

    frame_.headingChosen(0);
    // The order of the writes is checked along with the values. The empty logo and sign are
    // written as well, so a former heading's pictures do not stay behind.
    EXPECT_EQ(database().written, (std::vector<std::pair<std::string, std::string>>{
                                      {"institution/name", "Hospital Norte"},
                                      {"institution/department", "Cardiología"},
                                      {"institution/data[0]", "Calle 1"},
                                      {"institution/data[1]", "Tel 2"},
                                      {"institution/logo", ""},
                                      {"institution/sign", ""},
                                      {"institution/printSign", "1"}}));
    EXPECT_EQ(builds_, 1);

    // The list changed after it was filled: the index past it only fills it again.
    database().written.clear();
    database().headings.pop_back();
    frame_.headingChosen(1);
    EXPECT_TRUE(database().written.empty());
    EXPECT_EQ(builds_, 1);
    EXPECT_EQ(frame_.headings().count(), 1);

    // A name that no heading bears leaves the box without a choice, instead of falling back to the
    // first row.
    database().setConfigValue("institution/name", "Otro");
    frame_.updateHeadings();
    EXPECT_EQ(frame_.headings().currentIndex(), -1);
}

TEST_F(TFrameReportTest, SaveProposesASafeNameAndWritesThePdf) {
    frame_.updateView();
    // The slashes and the leading dots are dropped and letters with accents kept, so "../Gómez"
    // and "Luis/Mª" become "Gómez LuisMª". The names are set after the build, so the proposal
    // reads the study as it is now.
    study_.properties["patient/surname"] = "../Gómez";
    study_.properties["patient/name"] = "Luis/Mª";
    zazudi::test::TempFolder folder;
    // No answer stands for a cancelled file dialog: saveReport returns quietly and can be called
    // again.
    prompts_->answerFile(std::nullopt);
    frame_.saveReport();
    // The answer has no extension; the file is then looked for as informe.pdf.
    prompts_->answerFile(folder / "informe");
    frame_.saveReport();
    EXPECT_EQ(frame_.proposedFileName(), "Gómez LuisMª - Informe Zazudi");
    EXPECT_EQ(platform::readWholeFile(folder / "informe.pdf").substr(0, 5), "%PDF-");
}

TEST_F(TFrameReportTest, EmptyNamesProposeTwoBlanksAndAddTheKeys) {
    study_.properties.erase("patient/surname");
    study_.properties.erase("patient/name");
    // One blank joins the two empty names and the other opens the " - Informe Zazudi" ending.
    EXPECT_EQ(frame_.proposedFileName(), "  - Informe Zazudi");
    // Proposing a name changes the study: both missing keys exist afterwards.
    EXPECT_EQ(study_.properties.count("patient/surname"), 1u);
    EXPECT_EQ(study_.properties.count("patient/name"), 1u);
}

TEST_F(TFrameReportTest, PrintAsksThePrinterAndPrintsTheChosenSheets) {
    frame_.updateView();
    zazudi::test::TempFolder folder;
    prompts_->answerPrint(std::nullopt);
    frame_.printReport();
    EXPECT_FALSE(std::filesystem::exists(folder / "printed.pdf"));
    platform::PrintChoice choice;
    // Printing into a file lets the test run without a printer.
    choice.outputFile = folder / "printed.pdf";
    choice.fromPage = 2;
    choice.toPage = 2;
    prompts_->answerPrint(choice);
    frame_.printReport();
    EXPECT_TRUE(std::filesystem::exists(folder / "printed.pdf"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Printing that cannot start tells the user, in their language, which printer and why, through the
// action's guard; the wait cursor is gone.
TEST_F(TFrameReportTest, AFailedPrintNamesThePrinterAndWhy) {
    frame_.updateView();
    platform::PrintChoice choice;
    choice.printerName = "Zazudi sin instalar";
    prompts_->answerPrint(choice);
    // Triggered through the action, which turns the failure into a message. A direct call of
    // printReport lets its exception out to the caller.
    frame_.action(Action::Print).trigger();
    ASSERT_FALSE(prompts_->messages().empty());
    EXPECT_EQ(prompts_->messages().back(),
              "No se pudo imprimir el informe en la impresora Zazudi sin instalar: no está instalada.\n"
              "Elija una impresora instalada, o guarde el informe como PDF con «Guardar».");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- Pictures to look at: ZAZUDI_MESSAGE_PNG=<folder> writes the boxes of a failed print and of a
// mail whose folder cannot be made, in Spanish and English, shown by the real prompts ----

TEST_F(TFrameReportTest, PicturesOfTheFailureMessages) {
    const char* folder = std::getenv("ZAZUDI_MESSAGE_PNG");
    // An unset variable and an empty one count the same; these pictures are made only on request.
    if (!folder || !*folder) GTEST_SKIP() << "ZAZUDI_MESSAGE_PNG names no folder";
    frame_.updateView();
    const auto report = test::smallReport(2);
    zazudi::test::TempFolder files;
    // Three ways to fail: neither printer nor file, a printer that is not installed, and a file in
    // a folder that was never created.
    const std::pair<const char*, platform::PrintChoice> choices[] = {
        {"print-no-printer", platform::PrintChoice{}},
        {"print-printer-missing", platform::PrintChoice{"Sala 3 (HP LaserJet)", {}, 0, 0, 1}},
        {"print-file-missing-folder", platform::PrintChoice{{}, files / "informes" / "García Ana.pdf", 0, 0, 1}},
    };
    for (const char* language : {"es", "en"}) {
        // The language belongs to the one shared translator, so it is set back to Spanish after
        // the loop; other tests compare Spanish texts.
        platform::translator().setLanguage(language);
        const auto fileOf = [&](const char* name) {
            return QString::fromUtf8(folder) + "/" + QString::fromUtf8(name) + "-" + QString::fromUtf8(language) +
                   ".png";
        };
        // The printer dialog is left out (it would wait for a user): the print starts with the choice.
        for (const auto& [name, choice] : choices)
            pictureOfBox([&] { components::guarded([&] { printSheets(*report, choice); }); }, fileOf(name));
        // The mail's folder taken by a file.
        std::filesystem::remove_all(mailFolder());
        // The folder above must exist for the file to be written, and it may not be there before
        // the first mail.
        std::filesystem::create_directories(mailFolder().parent_path());
        platform::replaceFileAtomically(mailFolder(), "x");
        pictureOfBox([&] { frame_.mailButton().click(); }, fileOf("mail-folder"));
        // Clears the path again, so that the next language and later mails can make their folder
        // there.
        std::filesystem::remove(mailFolder());
    }
    platform::translator().setLanguage("es");
}

TEST_F(TFrameReportTest, MailWritesTheReportAndHandsItOver) {
    frame_.updateView();
    study_.properties["patient/surname"] = "Ruiz";
    study_.properties["patient/name"] = "Eva";
    frame_.mailButton().click();
    ASSERT_EQ(launcher_->attachments.size(), 1u);
    const std::filesystem::path attachment = launcher_->attachments[0];
    // The file is named after the patient's number, surname and name, read when the button is
    // clicked, after the report was built.
    EXPECT_EQ(attachment.filename(), std::to_string(study_.patientID) + " Ruiz Eva.pdf");
    EXPECT_EQ(platform::readWholeFile(attachment).substr(0, 5), "%PDF-");
}

TEST_F(TFrameReportTest, NothingToSaveBeforeAReportIsBuilt) {
    // An empty builder takes the place of the fixture's, so updateView ends without a report.
    // Saving and printing then throw to a direct caller rather than doing nothing.
    frame_.setReportBuilder({});
    frame_.updateView();
    EXPECT_EQ(frame_.currentReport(), nullptr);
    EXPECT_THROW(frame_.saveReport(), platform::ZazudiError);
    EXPECT_THROW(frame_.printReport(), platform::ZazudiError);
}

TEST_F(TFrameReportTest, DialogCommandsRebuildOnlyAfterOk) {
    int shown = 0;
    // Starts at a value that the frame's own recordingStart should not equal, so a command called
    // without it would show.
    double start = -1;
    bool ok = false;
    frame_.setOptionsCommand([&](study::TZazudiStudy& study, double recordingStart) {
        EXPECT_EQ(&study, &study_);
        ++shown;
        start = recordingStart;
        return ok;
    });
    // The comma counts the call first and then returns the answer, in step with the other
    // command's counter.
    frame_.setEditCommand([&](study::TZazudiStudy&, double) { return ++shown, ok; });
    frame_.action(Action::Options).trigger();
    frame_.action(Action::Edit).trigger();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(builds_, 0);
    EXPECT_DOUBLE_EQ(start, frame_.recordingStart());
    // Both commands captured this flag by reference, so from here on each answers as if OK had
    // been pressed, and each causes one build.
    ok = true;
    frame_.action(Action::Options).trigger();
    frame_.action(Action::Edit).trigger();
    EXPECT_EQ(builds_, 2);
}

TEST_F(TFrameReportTest, WheelScrollsThePreview) {
    frame_.updateView();
    // The sign turns round: a wheel delta of -120 moves the bar down by 120. A scroll bar clamps
    // its value to its range, so the report must be built first.
    frame_.scrollPreview(-120);
    EXPECT_EQ(frame_.preview().verticalScrollBar()->value(), 120);
}

} // namespace
} // namespace zazudi::report

namespace zazudi::report {
namespace {

TEST(TFrameReport, TheFormsBuildWithoutAStudyFailsAndIsReported) {
    zazudi::test::WorkflowDatabase db;
    auto prompts = std::make_shared<zazudi::test::ScriptedPrompts>();
    const platform::ScopedPrompts scoped(prompts);
    // No builder is set, so the frame uses its own, which refuses to build without a study.
    TFrameReport frame(db.database());
    const std::string line = "updateView.Error durante generacion del informeNo hay ningún estudio abierto.";
    const int before = zazudi::test::countLogged(line);
    frame.updateView();
    EXPECT_EQ(zazudi::test::countLogged(line), before + 1);
    // The user's message separates title and reason with a colon, unlike the logged line, so the
    // two are compared on their own.
    EXPECT_EQ(prompts->messages(), std::vector<std::string>{"Error durante generación del informe: No hay ningún estudio abierto."});
    EXPECT_EQ(frame.currentReport(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace zazudi::report
