/*
 * Drives the study organizer dialog through deleting, archiving and restoring, with scripted
 * answers in place of message boxes and file choosers. The fixture stores three studies, numbered
 * 1 to 3, and shows the dialog once; a test then selects rows, queues the answers and runs an
 * action. Answers have to be queued before the action that asks for them. Results are read from
 * the prompts, the stored studies, the displayed list and the archive on disk. The proposal of an
 * archive name is tested on its own, on rows made by hand.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedPrompts.h"
#include "StoredStudies.h"
#include "TestLog.h"
#include "TestSupport.h"
#include "database/StudyArchive.h"
#include "dialogs/StudyListWidget.h"
#include "dialogs/StudyOrganizer.h"
#include "dialogs/TFormStudyOrganizer.h"
#include "study/TZazudiStudy.h"

using zazudi::dialogs::StudyOrganizer;
using zazudi::dialogs::StudyRow;
using zazudi::dialogs::TFormStudyOrganizer;
using zazudi::platform::MessageButton;
using zazudi::test::ScriptedPrompts;
using zazudi::test::StoredStudies;
using Ids = std::vector<std::int32_t>;
using Texts = std::vector<std::string>;
namespace platform = zazudi::platform;

namespace {

// Only the two texts are filled in, as the proposed name is built from them alone in these cases.
StudyRow row(const char* name, const char* surname) {
    StudyRow row;
    row.name = QString::fromUtf8(name);
    row.surname = QString::fromUtf8(surname);
    return row;
}

struct NameCase {
    const char* name;
    std::vector<StudyRow> rows;
    const char* proposed;
};

class ArchiveName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ArchiveName, NamesTheFirstFivePatientsOfTheSelection) {
    EXPECT_EQ(StudyOrganizer::proposedArchiveName(GetParam().rows).toStdString(), GetParam().proposed);
}

// A slash becomes an underscore because it would split the file name into folders, while other
// characters stay. From the sixth patient on a single "[etc]" stands for the rest: seven rows give
// five names and one "[etc]", and exactly five give none.
const NameCase kNames[] = {
    {"one", {row("Ana", "García")}, "Archivo Zazudi_[Ana García].zip"},
    {"slashes", {row("Ana/María", "Gil/Paz"), row("Luis", "Peña")}, "Archivo Zazudi_[Ana_María Gil_Paz]_[Luis Peña].zip"},
    {"missingPatient", {row("--", "--")}, "Archivo Zazudi_[-- --].zip"},
    {"otherCharactersStay", {row("Ana:", "O'Neil\\*")}, "Archivo Zazudi_[Ana: O'Neil\\*].zip"},
    {"five", {row("A", "1"), row("B", "2"), row("C", "3"), row("D", "4"), row("E", "5")},
     "Archivo Zazudi_[A 1]_[B 2]_[C 3]_[D 4]_[E 5].zip"},
    {"seven",
     {row("A", "1"), row("B", "2"), row("C", "3"), row("D", "4"), row("E", "5"), row("F", "6"), row("G", "7")},
     "Archivo Zazudi_[A 1]_[B 2]_[C 3]_[D 4]_[E 5]_[etc].zip"},
};
INSTANTIATE_TEST_SUITE_P(Cases, ArchiveName, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

class OrganizerTest : public ::testing::Test {
protected:
    OrganizerTest()
        : stored_({{"García", "Ana"}, {"Álvarez", "Luis"}, {"Zapata", "Eva"}}),
          prompts_(std::make_shared<ScriptedPrompts>()),
          scopedPrompts_(prompts_),
          dialog_(nullptr, stored_.database()) {
        // The list is read when the dialog is shown, so without this call there would be no rows
        // to select.
        dialog_.FormShow();
    }

    // Selects the rows of the studies.
    void select(const Ids& ids) {
        QItemSelection selection;
        const auto& list = dialog_.studies().list();
        auto* model = dialog_.studies().listStudies->model();
        for (const std::int32_t id : ids) {
            const int at = list.indexOf(id);
            // The selection spans columns 0 to 4 of the row. The study must be listed, since
            // indexOf returns -1 otherwise and the index would be invalid.
            selection.select(model->index(at, 0), model->index(at, 4));
        }
        // The new selection replaces the previous one, so a test can call this repeatedly without
        // earlier rows lingering.
        dialog_.studies().listStudies->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    Ids listed() { return zazudi::test::listedIds(dialog_.studies().list()); }
    std::filesystem::path archive() const { return folder_ / "estudios.zip"; }

    // Members are built in this order and destroyed in reverse. The dialog uses the database and
    // the prompts, so it has to stay last: it is then created after them and gone before them.
    zazudi::test::TempFolder folder_;
    StoredStudies stored_;
    std::shared_ptr<ScriptedPrompts> prompts_;
    platform::ScopedPrompts scopedPrompts_;
    TFormStudyOrganizer dialog_;
};

TEST_F(OrganizerTest, OneOpenStudyAmongTheSelectedDeletesNothing) {
    zazudi::study::TZazudiStudy* open = stored_.database().openStudy(2);
    select({1, 2, 3});
    // One open study blocks the whole deletion, including studies 1 and 3, and does so without
    // asking for confirmation.
    dialog_.ActionDeleteExecute();
    EXPECT_EQ(prompts_->messages(),
              Texts{"El estudio seleccionado se encuentra abierto en edición.\nAntes de eliminarlo debe cerrar la "
                    "ventana correspondiente."});
    EXPECT_EQ(stored_.storedIds(), (Ids{1, 2, 3}));
    stored_.database().closeStudy(open);
}

TEST_F(OrganizerTest, OneQuestionDeletesEverySelectedStudyAndNoKeepsThemAll) {
    select({1, 3});
    prompts_->answer(MessageButton::No);
    dialog_.ActionDeleteExecute();
    EXPECT_EQ(stored_.storedIds(), (Ids{1, 2, 3}));
    prompts_->answer(MessageButton::Yes);
    // No new selection is needed: answering No left studies 1 and 3 selected, and this second run
    // deletes them.
    dialog_.ActionDeleteExecute();
    EXPECT_EQ(prompts_->asked().size(), 2u) << "one question each time";
    EXPECT_EQ(stored_.storedIds(), Ids{2});
    EXPECT_EQ(listed(), Ids{2}) << "the list is read again";
    EXPECT_FALSE(std::filesystem::exists(platform::dataFolder() / "00000001.ecg"));
}

TEST_F(OrganizerTest, ArchivingProposesTheNameWritesTheChosenFileAndClearsTheSelection) {
    select({3, 1});
    prompts_->answerFile(archive());
    dialog_.ActionArchiveSaveExecute();
    // Two prompts are recorded, the file chooser and then the closing message, but messages()
    // returns only the latter.
    ASSERT_EQ(prompts_->asked().size(), 2u);
    EXPECT_EQ(prompts_->asked()[0].kind, ScriptedPrompts::Kind::SaveFile);
    EXPECT_EQ(prompts_->messages(), Texts{"El estudio se guardó en el archivo " + archive().string()});
    EXPECT_TRUE(std::filesystem::exists(archive()));
    EXPECT_TRUE(dialog_.studies().selectedIds().empty());
    zazudi::database::StudyArchiveReader reader(archive());
    // The archive's comment carries the study numbers. They follow the list, which shows the
    // highest number first, so 3 precedes 1.
    EXPECT_EQ(zazudi::database::archivedStudyIds(reader.comment()), (Ids{3, 1})) << "in list order";

    select({2});
    // An empty answer stands for a cancelled chooser. The message count stays at the one from the
    // first archive, and the selection is cleared here too.
    prompts_->answerFile(std::nullopt);
    dialog_.ActionArchiveSaveExecute();
    EXPECT_EQ(prompts_->messages().size(), 1u) << "a cancelled chooser says nothing more";
    EXPECT_TRUE(dialog_.studies().selectedIds().empty());
}

TEST_F(OrganizerTest, AnOpenStudyIsNotArchived) {
    zazudi::study::TZazudiStudy* open = stored_.database().openStudy(1);
    select({1});
    // No file answer is queued, because the refusal comes before a file is asked for.
    dialog_.ActionArchiveSaveExecute();
    EXPECT_EQ(prompts_->messages(),
              Texts{"El estudio seleccionado se encuentra abierto en edición, ciérrelo y vuelva a intentar"});
    EXPECT_FALSE(std::filesystem::exists(archive()));
    stored_.database().closeStudy(open);
}

TEST_F(OrganizerTest, StoppingTheArchiveLeavesNoFile) {
    // Returning false from the progress callback asks the work to stop, and the chosen path must
    // then hold no file, not even a partial one.
    dialog_.setProgress([](double) { return false; });
    select({1, 2});
    prompts_->answerFile(archive());
    dialog_.ActionArchiveSaveExecute();
    EXPECT_EQ(prompts_->messages(), Texts{"Se canceló el guardado en archivo; no se escribió ningún archivo."});
    EXPECT_FALSE(std::filesystem::exists(archive()));
    EXPECT_GE(zazudi::test::countLogged("fStudyOrganizer.Guardado en archivo cancelado"), 1);
}

TEST_F(OrganizerTest, RestoringAddsTheStudiesUnderNewNumbersAndNamesTheLast) {
    stored_.database().archiveStudies({1, 2}, archive());
    std::vector<double> progress;
    // The callback writes to a local vector while the dialog outlives the test body, so the dialog
    // must not report progress after the test returns. Returning true lets the restore go on.
    dialog_.setProgress([&progress](double done) {
        progress.push_back(done);
        return true;
    });
    prompts_->answerFile(archive());
    dialog_.ActionArchiveLoadExecute();
    // Numbers 1 to 3 are taken, so the two archived studies come back as 4 and 5, and the message
    // names only the last one.
    EXPECT_EQ(prompts_->messages(), Texts{"Estudio recuperado con el número 5"});
    EXPECT_EQ(listed(), (Ids{5, 4, 3, 2, 1}));
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
}

struct RestoreCase {
    const char* name;
    Ids archivedIds;  // the comment's study numbers; the archive holds no study file
    const char* message;
    const char* logLine;  // none when nothing is logged
};

// The second base adds the parameter to the ordinary fixture, so these cases run with the same
// three studies and dialog as the tests above.
class OrganizerRestore : public OrganizerTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(OrganizerRestore, AnArchiveThatRestoresNothingSaysSo) {
    // An archive of no entry is no file at all: one file that names no study makes it one.
    { std::ofstream(folder_ / "leeme.txt") << "nada"; }
    // The stream that wrote the text file was a temporary and is closed by now, so its content is
    // complete when it is archived.
    zazudi::database::writeStudyArchive(archive(), {{"leeme.txt", folder_ / "leeme.txt"}}, GetParam().archivedIds,
                                        nullptr);
    prompts_->answerFile(archive());
    dialog_.ActionArchiveLoadExecute();
    EXPECT_EQ(prompts_->messages(), Texts{GetParam().message});
    EXPECT_EQ(stored_.storedIds(), (Ids{1, 2, 3}));
    if (GetParam().logLine) {
        EXPECT_EQ(zazudi::test::countLogged(GetParam().logLine), 1);
    }
}

// Zero is not accepted as a study number: the user is told the archive is invalid, and the log
// line adds the offending number. An archive without numbers counts as empty rather than faulty,
// so it gives a message but no log entry.
const RestoreCase kRestores[] = {
    {"badStudyId", {0}, "Error al cargar estudio de archivo: El archivo no es válido.",
     "fStudyOrganizer.Error al cargar estudio de archivo El archivo no es válido. (StudyID=0)"},
    {"noStudy", {}, "El archivo no contiene ningún estudio; no se recuperó ninguno.", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Cases, OrganizerRestore, ::testing::ValuesIn(kRestores),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrganizerTest, AFileThatIsNoArchiveIsReportedWithTheReadersMessage) {
    { std::ofstream(archive()) << "no zip"; }
    prompts_->answerFile(archive());
    dialog_.ActionArchiveLoadExecute();
    ASSERT_EQ(prompts_->messages().size(), 1u);
    // Only the beginning is compared, as the rest is the reader's own wording; rfind with position
    // 0 returns 0 just when the message starts with this text.
    EXPECT_EQ(prompts_->messages()[0].rfind("Error al cargar estudio de archivo: ", 0), 0u) << prompts_->messages()[0];
}

TEST_F(OrganizerTest, EachShowingListsEveryStudyByNumberWithAnEmptySearch) {
    dialog_.studies().edSearchFilter->setText(QStringLiteral("ana"));
    dialog_.studies().list().clickColumn(zazudi::dialogs::ColumnSurname);
    // Showing the dialog again has to undo both changes above: the search text is emptied and the
    // order returns to highest number first.
    dialog_.FormShow();
    EXPECT_TRUE(dialog_.studies().edSearchFilter->text().isEmpty());
    EXPECT_EQ(listed(), (Ids{3, 2, 1}));
    // Deleting needs a selection, and a fresh showing starts with none, so the button is disabled
    // until a row is selected.
    EXPECT_FALSE(dialog_.btDelete->isEnabled());
    select({2});
    EXPECT_TRUE(dialog_.btDelete->isEnabled());
    EXPECT_TRUE(dialog_.btArchiveSave->isEnabled());
}

} // namespace
