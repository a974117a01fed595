/*
 * Checks the dialog for opening a study over three stored ones: searching, selecting, sorting,
 * refusing a study already open, visiting the organizer and rebuilding the indexes. The fixture
 * stores the studies, installs scripted prompts and calls FormShow(), which fills the list. Tests
 * then call the dialog's handlers and widgets directly and read back the listed ids, the result
 * and the prompts. Ids follow the order of storing, 1 to 3, and the list opens with the highest
 * first, so row 0 is study 3. Only the organizer test needs a modal runner.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <filesystem>
#include <memory>

#include "ScriptedModalRunner.h"
#include "ScriptedPrompts.h"
#include "StoredStudies.h"
#include "dialogs/StudyListWidget.h"
#include "dialogs/TFormOpenStudy.h"
#include "dialogs/TFormStudyOrganizer.h"
#include "platform/ZazudiError.h"
#include "study/TZazudiStudy.h"

using zazudi::dialogs::TFormOpenStudy;
using zazudi::dialogs::TFormStudyOrganizer;
using zazudi::test::ScriptedModalRunner;
using zazudi::test::ScriptedPrompts;
using zazudi::test::StoredStudies;
using Ids = std::vector<std::int32_t>;
namespace dialogs = zazudi::dialogs;
namespace platform = zazudi::platform;

namespace {

// The order of the members matters: the dialog takes the database of stored_ and so comes after
// it, and the prompts are in place before the dialog exists. Destruction runs the other way, so
// the dialog goes while both are still alive.
class OpenStudyTest : public ::testing::Test {
protected:
    OpenStudyTest()
        : stored_({{"García", "Ana"}, {"Álvarez", "Luis"}, {"Zapata", "Eva"}}),
          prompts_(std::make_shared<ScriptedPrompts>()),
          scopedPrompts_(prompts_),
          dialog_(nullptr, stored_.database()) {
        dialog_.FormShow();
    }

    Ids listed() { return zazudi::test::listedIds(dialog_.studies().list()); }
    // Replaces the whole search text. The conversion from UTF-8 keeps the accented letters of the
    // literals.
    void type(const char* text) { dialog_.studies().edSearchFilter->setText(QString::fromUtf8(text)); }

    StoredStudies stored_;
    std::shared_ptr<ScriptedPrompts> prompts_;
    platform::ScopedPrompts scopedPrompts_;
    TFormOpenStudy dialog_;
};

TEST_F(OpenStudyTest, OneRowLeftBySearchingIsSelectedAndAcceptTakesIt) {
    EXPECT_EQ(listed(), (Ids{3, 2, 1}));
    EXPECT_FALSE(dialog_.btOK->isEnabled()) << "no row selected";
    // A leading blank, capitals and a missing accent still find Álvarez. Only study 2 is left, so
    // it is selected without a click and OK becomes enabled.
    type(" ALVAREZ");
    EXPECT_EQ(listed(), Ids{2});
    EXPECT_EQ(dialog_.studies().selectedIds(), Ids{2});
    EXPECT_TRUE(dialog_.btOK->isEnabled());
    dialog_.ActionOKExecute();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_EQ(dialog_.selectedStudyID, 2);
    EXPECT_TRUE(prompts_->messages().empty());
}

TEST_F(OpenStudyTest, AStudyOpenInAWindowIsRefusedAndTheDialogStays) {
    zazudi::study::TZazudiStudy* open = stored_.database().openStudy(1);
    // The rows run 3, 2, 1, so row 2 is study 1, the one just opened.
    dialog_.studies().selectRow(2);
    dialog_.ActionOKExecute();
    EXPECT_NE(dialog_.result(), QDialog::Accepted);
    EXPECT_EQ(prompts_->messages(), std::vector<std::string>{"El estudio seleccionado ya se encuentra abierto en edición"});
    EXPECT_EQ(dialog_.studies().selectedIds(), Ids{1}) << "the row stays selected";
    // The test opened this study itself, so it gives it back before the fixture takes the database
    // down.
    stored_.database().closeStudy(open);
}

TEST_F(OpenStudyTest, TheArrowKeysMoveFromTheSearchBoxToTheFirstRow) {
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        // Without this the row selected by the Down key would still be selected, and the pass for
        // the Up key would prove nothing.
        dialog_.studies().listStudies->clearSelection();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog_.studies().edSearchFilter, &press);
        EXPECT_EQ(dialog_.studies().selectedIds(), Ids{3});
    }
    // No study matches, so there is no first row to go to and the key must leave the selection
    // empty.
    type("nadie");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog_.studies().edSearchFilter, &press);
    EXPECT_TRUE(dialog_.studies().selectedIds().empty()) << "an empty list";
}

// Fusion on Linux draws Qt's descending order as the arrow pointing up.
TEST_F(OpenStudyTest, TheSortArrowPointsUpOverRowsThatRunFromTheLowest) {
    QHeaderView* header = dialog_.studies().listStudies->header();
    EXPECT_EQ(listed(), (Ids{3, 2, 1}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder) << "down: highest number first";
    // Emitting the header's signal stands for a click on the column. A click on the column already
    // sorted by turns the direction round: 3, 2, 1 becomes 1, 2, 3, and the indicator's order
    // flips with it, always opposite to that of the rows.
    emit header->sectionClicked(dialogs::ColumnNumber);
    EXPECT_EQ(listed(), (Ids{1, 2, 3}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder) << "up: lowest number first";
    // Another column keeps the direction: the surnames from Z.
    emit header->sectionClicked(dialogs::ColumnSurname);
    EXPECT_EQ(listed(), (Ids{3, 1, 2})) << "Zapata, García, Álvarez";
    EXPECT_EQ(header->sortIndicatorSection(), dialogs::ColumnSurname);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder) << "down: Z to A";
    emit header->sectionClicked(dialogs::ColumnSurname);
    // Álvarez comes before García, so the accented capital sorts with the A and not after Z, where
    // its character code would put it.
    EXPECT_EQ(listed(), (Ids{2, 1, 3}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder) << "up: A to Z";
}

TEST_F(OpenStudyTest, SeeAllEmptiesTheSearchAndEachShowingStartsAfreshButKeepsTheOrder) {
    type("eva");
    dialog_.studies().btClearSearch->click();
    EXPECT_TRUE(dialog_.studies().edSearchFilter->text().isEmpty());
    EXPECT_EQ(listed(), (Ids{3, 2, 1}));

    // Turns the opening order into lowest first. It is the one choice that has to outlive the next
    // FormShow(), which drops the search text and the accepted study.
    dialog_.studies().list().clickColumn(dialogs::ColumnNumber);
    type("a");
    dialog_.studies().selectRow(0);
    dialog_.ActionOKExecute();
    // Stored after the list was filled, so id 4 can appear only if FormShow() reads the database
    // again.
    stored_.add({"Nuevo", "Paciente"});
    dialog_.FormShow();
    EXPECT_EQ(dialog_.selectedStudyID, 0);
    EXPECT_TRUE(dialog_.studies().edSearchFilter->text().isEmpty());
    EXPECT_EQ(listed(), (Ids{1, 2, 3, 4})) << "read again, lowest first as chosen before";
}

TEST_F(OpenStudyTest, TheOrganizerIsShownAndTheStudiesAreReadAgain) {
    TFormStudyOrganizer organizer(nullptr, stored_.database());
    // The fixture's own dialog was built without an organizer, so this test makes a second one on
    // the same database.
    TFormOpenStudy dialog(nullptr, stored_.database(), &organizer);
    dialog.FormShow();
    auto runner = std::make_shared<ScriptedModalRunner>();
    // The script plays the organizer's user and deletes study 2. It answers Rejected, so the list
    // must be read again whatever the organizer's result is.
    runner->answer([&](QDialog& shown) {
        EXPECT_EQ(&shown, &organizer);
        stored_.database().deleteStudy(2);
        return static_cast<int>(QDialog::Rejected);
    });
    dialogs::ScopedModalRunner scoped(runner);
    dialog.ActionOrganizerExecute();
    // No answer left means the organizer really went through the modal runner; otherwise the
    // checks inside the script would never have run.
    EXPECT_EQ(runner->answersLeft(), 0u);
    EXPECT_EQ(zazudi::test::listedIds(dialog.studies().list()), (Ids{3, 1}));
}

TEST_F(OpenStudyTest, RestoringTheDataRebuildsTheIndexesAndKeepsTheSearch) {
    type("garcía");
    // With the index file gone, the button has to build it again from the study files. The search
    // stays in force, so only García is listed although all three studies are back in the index.
    std::filesystem::remove(zazudi::platform::dataFolder() / "STUDIES");
    dialog_.Button1Click();
    EXPECT_EQ(listed(), Ids{1});
    EXPECT_EQ(dialog_.studies().edSearchFilter->text(), QStringLiteral("garcía"));
    EXPECT_TRUE(std::filesystem::exists(zazudi::platform::dataFolder() / "STUDIES"));
    // Qt returns null here only when every override cursor set has been restored, so a wait cursor
    // left behind would show up.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A study file that cannot be read leaves its study out of the list; the user is told which file,
// and that it is still on disk.
TEST_F(OpenStudyTest, RestoringTheDataNamesTheStudyFilesItCouldNotRead) {
    const std::filesystem::path damaged = zazudi::platform::dataFolder() / "00000002.study";
    // Makes sure the name built by hand is that of a real file, before it is cut to zero bytes. An
    // empty file is still on disk but holds no study to read.
    ASSERT_TRUE(std::filesystem::exists(damaged));
    std::filesystem::resize_file(damaged, 0);
    dialog_.Button1Click();
    EXPECT_EQ(listed(), (Ids{3, 1}));
    // Stops the test here if no prompt came, since the next lines take the first element.
    ASSERT_EQ(prompts_->messages().size(), 1u);
    EXPECT_EQ(prompts_->asked().front().messageKind, platform::MessageKind::Warning);
    EXPECT_EQ(prompts_->messages()[0], "No se pudieron leer 1 archivos de estudio: sus estudios no se listan, y sus "
                                       "archivos siguen en la carpeta de datos.\n" + damaged.string());
    EXPECT_TRUE(std::filesystem::exists(damaged));
}

// A database whose patient index cannot be rebuilt.
class FailingRebuild : public zazudi::database::TRawFileZazudiDatabase {
public:
    // Fails in the middle of the restore, as a write error on the index would.
    void rebuildPatientIndex() override { throw platform::ZazudiError("error writing file", "PATIENTS"); }
};

TEST_F(OpenStudyTest, AFailedRebuildIsShownWithTheStudiesTheIndexHoldsAndTheCursorBack) {
    // A second database object over the same data folder: it lists the three studies the fixture
    // stored, though its rebuild fails.
    FailingRebuild failing;
    TFormOpenStudy dialog(nullptr, failing);
    dialog.FormShow();
    // The handler must catch the error itself and turn it into a prompt, then still fill the list
    // and restore the cursor.
    EXPECT_NO_THROW(dialog.Button1Click());
    ASSERT_EQ(prompts_->messages().size(), 1u);
    EXPECT_EQ(prompts_->asked().front().messageKind, platform::MessageKind::Error);
    EXPECT_EQ(dialog.studies().list().rows().size(), 3u);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
