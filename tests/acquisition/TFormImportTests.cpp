// The recording-file import dialog: which files of a folder it lists and how, the folder it
// remembers, and how it imports the selected rows in both modes, one failing row not stopping
// the others.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "WorkflowTestSupport.h"
#include "acquisition/RecordingFolder.h"
#include "acquisition/TFormImport.h"
#include "database/StudyData.h"
#include "database/StudyFiles.h"
#include "platform/FileIO.h"
#include "platform/Prompts.h"
#include "platform/Registry.h"
#include "platform/WindowPreferences.h"

namespace zazudi::acquisition {
namespace {

// A recording file's header area: the XML text, zero-filled to 4096 bytes.
void writeHeader(const std::filesystem::path& file, const std::string& xml) {
    // The text is padded with zeros to 4096 bytes; a longer one would be cut there. The 30 bytes
    // after it stand where the samples begin. The stream is a temporary, so the file is closed
    // before the function returns.
    std::string bytes = xml;
    bytes.resize(4096, '\0');
    std::ofstream(file, std::ios::binary) << bytes << std::string(30, '\x01');
}

// Wraps the elements in the root that a listed file needs. The declared ISO-8859-1 means one byte
// per character, so 0xF1 in a surname is ñ and must come out as ñ in the row.
std::string zazudiFile(const std::string& inside) {
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><zazudiFile version=\"1\">" + inside + "</zazudiFile>";
}

// One file and the row it should give. patient and recorded are compared for each listed file, so
// a case that leaves them out expects empty text, not an unchecked value.
struct ListedCase {
    const char* name;
    const char* file;
    std::string xml;
    bool listed;
    const char* patient = "";
    const char* recorded = "";
};

class ListedFile : public testing::TestWithParam<ListedCase> {
protected:
    test::TempFolder folder_;
};

TEST_P(ListedFile, ShowsThePatientAndTheRecordingStart) {
    const ListedCase& c = GetParam();
    writeHeader(folder_ / c.file, c.xml);
    const std::vector<RecordingFileRow> rows = listRecordingFiles(folder_.path());
    ASSERT_EQ(rows.size(), c.listed ? 1u : 0u);
    if (!c.listed) return;
    EXPECT_EQ(rows[0].fileName, c.file);
    EXPECT_EQ(rows[0].patient, c.patient);
    EXPECT_EQ(rows[0].recorded, c.recorded);
}

// A name and a surname are joined by a space: the surname alone keeps it, as " Ruiz", and the name
// alone adds none. The start 20240309180500 is shown as 09/03/2024 18:05. An impossible date, such
// as 30 February or hour 24, or one of all zeros empties the date but keeps the file listed. The
// extension matches in upper or lower case, the root element only as written. The literal is split
// after \xF1 because the a that follows would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Headers, ListedFile,
    testing::Values(
        ListedCase{"Whole", "a.ecg",
                   zazudiFile("<recordingDateTime>20240309180500</recordingDateTime><patient><name>Ana</name>"
                              "<surname>Pe\xF1" "a</surname></patient>"),
                   true, "Ana Peña", "09/03/2024 18:05"},
        ListedCase{"CardCaseSurnameOnly", "B.ECG", zazudiFile("<patient><surname>Ruiz</surname></patient>"), true,
                   " Ruiz"},
        ListedCase{"NameOnlyLeapDay", "c.Ecg",
                   zazudiFile("<recordingDateTime>20240229000000</recordingDateTime><patient><name>Eva</name></patient>"),
                   true, "Eva", "29/02/2024 00:00"},
        ListedCase{"ThirtiethOfFebruary", "d.ecg", zazudiFile("<recordingDateTime>20240230000000</recordingDateTime>"),
                   true},
        ListedCase{"HourTwentyFour", "e.ecg", zazudiFile("<recordingDateTime>20240301240000</recordingDateTime>"), true},
        ListedCase{"UnsetDate", "f.ecg", zazudiFile("<recordingDateTime>00000000000000</recordingDateTime>"), true},
        ListedCase{"NotXml", "g.ecg", "binary \x01\x02", false},
        ListedCase{"OtherRoot", "h.ecg", "<zazudi><patient><name>Ana</name></patient></zazudi>", false},
        ListedCase{"RootInOtherCase", "i.ecg", "<ZazudiFile/>", false},
        // The entity stays as written: the file it names is never read.
        ListedCase{"ExternalEntityNotFollowed", "j.ecg",
                   "<!DOCTYPE zazudiFile [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                   "<zazudiFile><patient><name>&x;</name></patient></zazudiFile>",
                   true, "&x;"},
        ListedCase{"OtherExtension", "k.txt", zazudiFile(""), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingFolder, ListsNeitherSubFoldersNorAFolderThatIsGone) {
    const test::TempFolder folder;
    // This folder carries the extension of a recording and has one inside, so both a missing check
    // for regular files and a walk into sub-folders would give a row.
    std::filesystem::create_directories(folder / "inner.ecg");
    writeHeader(folder / "inner.ecg" / "x.ecg", zazudiFile(""));
    EXPECT_TRUE(listRecordingFiles(folder.path()).empty());
    EXPECT_TRUE(listRecordingFiles(folder / "gone").empty());
}

class TFormImportTest : public testing::Test {
protected:
    // The importer passed to the dialog records each path and reports failure for the file named
    // refused_; while that is unset, no recording matches it and the imports succeed. It captures
    // this, so imported_ and refused_ are declared before dialog_ and outlive it.
    TFormImportTest()
        : dialog_(nullptr, db_.database(), [this](const std::filesystem::path& file) {
              imported_.push_back(file);
              return file.filename() != refused_;
          }) {}

    // Adds rows to the selection by their present position, so a list that has to be in name order
    // must be sorted before this call.
    void select(const std::vector<int>& rows) {
        for (const int row : rows) dialog_.fileList->topLevelItem(row)->setSelected(true);
    }
    // Reads the remembered folder from the store itself and not from the dialog; "none" comes back
    // while nothing has been written.
    std::string lastLocation() {
        return platform::RegistryIniFile(platform::RegistryStore::currentUser(),
                                         platform::WindowPreferences::kApplicationKey)
            .readString(TFormImport::kSection, TFormImport::kLastLocationValue, "none");
    }

    test::WorkflowDatabase db_;
    test::TempFolder folder_;
    std::vector<std::filesystem::path> imported_;
    std::filesystem::path refused_;  // the recording whose import fails
    TFormImport dialog_;
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scoped_{prompts_};
};

TEST_F(TFormImportTest, FirstShowingListsTheHomeFolderAndAChosenFolderIsRemembered) {
    dialog_.FormShow();
    EXPECT_EQ(dialog_.labelImportDir->text(), QDir::homePath());

    writeHeader(folder_ / "a.ecg", zazudiFile(""));
    prompts_->answerFile(std::nullopt);
    dialog_.btSearchClick();
    EXPECT_EQ(lastLocation(), "none");
    prompts_->answerFile(folder_.path());
    dialog_.btSearchClick();
    EXPECT_EQ(dialog_.fileList->topLevelItemCount(), 1);
    EXPECT_EQ(lastLocation(), folder_.path().string());
    ASSERT_EQ(prompts_->asked().size(), 2u);
    EXPECT_EQ(prompts_->asked()[1].kind, test::ScriptedPrompts::Kind::Folder);
    EXPECT_EQ(prompts_->asked()[1].text, "Seleccione la carpeta con las grabaciones de Quenalt Zazudi");

    // The list is emptied first so that the row found after the second FormShow can only come from
    // scanning the remembered folder.
    dialog_.fileList->clear();
    dialog_.FormShow();
    EXPECT_EQ(dialog_.labelImportDir->text().toStdString(), folder_.path().string());
    EXPECT_EQ(dialog_.fileList->topLevelItemCount(), 1);
}

TEST_F(TFormImportTest, RecordingModeImportsEverySelectedRowOnceAndSaysSoOnce) {
    for (const char* name : {"a.ecg", "b.ecg", "c.ecg"}) writeHeader(folder_ / name, zazudiFile(""));
    // scanFolder is called directly, past the folder question, so the label is set by hand to the
    // same folder.
    dialog_.labelImportDir->setText(QString::fromStdString(folder_.path().string()));
    dialog_.scanFolder(folder_.path());
    ASSERT_EQ(dialog_.fileList->topLevelItemCount(), 3);

    dialog_.btImportClick();  // nothing selected: nothing happens
    EXPECT_TRUE(prompts_->messages().empty());

    // The order in which a folder yields its files is not fixed; sorting makes rows 0 and 2 a.ecg
    // and c.ecg.
    dialog_.fileList->sortItems(0, Qt::AscendingOrder);
    select({0, 2});
    dialog_.btImportClick();
    EXPECT_EQ(imported_, (std::vector<std::filesystem::path>{folder_ / "a.ecg", folder_ / "c.ecg"}));
    EXPECT_EQ(prompts_->messages(), (std::vector<std::string>{"Los estudios han sido importados"}));
    // The rows stay but the selection goes, so another click would not import the same files
    // twice.
    EXPECT_TRUE(dialog_.fileList->selectedItems().isEmpty());
    EXPECT_EQ(dialog_.fileList->topLevelItemCount(), 3);
}

// A failed import was told when it failed; the end says how many came in and which did not.
TEST_F(TFormImportTest, TheEndOfAPartlyFailedImportSaysWhichFailed) {
    for (const char* name : {"a.ecg", "b.ecg", "c.ecg"}) writeHeader(folder_ / name, zazudiFile(""));
    dialog_.labelImportDir->setText(QString::fromStdString(folder_.path().string()));
    dialog_.scanFolder(folder_.path());
    dialog_.fileList->sortItems(0, Qt::AscendingOrder);
    refused_ = "b.ecg";
    select({0, 1, 2});
    dialog_.btImportClick();
    // c.ecg comes after the refused file and is still tried, hence three calls for two successes.
    EXPECT_EQ(imported_.size(), 3u);
    EXPECT_EQ(prompts_->messages(),
              (std::vector<std::string>{"Se importaron 2 de 3 estudios. No se importaron:\n" + (folder_ / "b.ecg").string()}));
}

TEST_F(TFormImportTest, ExportedModeCopiesEachStudyAndGoesOnAfterAFailingOne) {
    study::TZazudiStudy& study = db_.createStudy(250, 600, [](int, int) { return static_cast<signed char>(3); });
    const std::int32_t id = study.studyID;
    // Only a study past its acquisition is ever exported.
    study.status = database::ACQUIRED_STUDY;
    // The study is saved and closed before its files are copied, so that the export carries the
    // acquired status and the complete recording.
    db_.database().saveStudy(study);
    db_.database().closeStudy(&study);
    // The study's own files, exported under the number it had.
    const std::string base = database::studyFilePath(db_.dataFolder(), id, ".ecg").stem().string();
    // A study is several files that share a stem and differ in extension; all of them are copied,
    // as the recording alone cannot be imported.
    for (const auto& entry : std::filesystem::directory_iterator(db_.dataFolder())) {
        if (entry.path().stem() == base) std::filesystem::copy_file(entry.path(), folder_ / entry.path().filename());
    }
    // A recording alone, without its study: it is listed but cannot be imported.
    std::filesystem::copy_file(folder_ / (base + ".ecg"), folder_ / "alone.ecg");

    // In this mode the dialog copies studies into the database itself, so the importer given to it
    // is not called and imported_ stays empty.
    dialog_.importExportedStudies = true;
    dialog_.labelImportDir->setText(QString::fromStdString(folder_.path().string()));
    dialog_.scanFolder(folder_.path());
    ASSERT_EQ(dialog_.fileList->topLevelItemCount(), 2);
    select({0, 1});
    dialog_.btImportClick();

    EXPECT_TRUE(imported_.empty());
    const std::vector<std::string> shown = prompts_->messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rfind("Error al cargar estudio de archivo: ", 0), 0u) << shown[0];
    // Which file, in the user's language: not the file layer's bare English words.
    EXPECT_NE(shown[0].find(db_.dataFolder().string()), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find(" file"), std::string::npos) << shown[0];
    EXPECT_EQ(shown[1], "Se importaron 1 de 2 estudios. No se importaron:\n" + (folder_ / "alone.ecg").string());
    const std::vector<database::StudyData> listed = db_.studies();
    ASSERT_EQ(listed.size(), 2u);
    // The copy is a study of its own, under a new number.
    const std::int32_t copy = listed[0].id == id ? listed[1].id : listed[0].id;
    EXPECT_NE(copy, id);
    study::TZazudiStudy* opened = db_.database().openStudy(copy);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->patientID, copy);
    EXPECT_EQ(opened->signal->getSampleCount(), 600);
    db_.database().closeStudy(opened);
    // The samples arrive whole; the header before them names the new number.
    const std::string copied = platform::readWholeFile(database::studyFilePath(db_.dataFolder(), copy, ".ecg"));
    const std::string exported = platform::readWholeFile(folder_ / (base + ".ecg"));
    ASSERT_EQ(copied.size(), exported.size());
    EXPECT_EQ(copied.substr(4096), exported.substr(4096));
}

} // namespace
} // namespace zazudi::acquisition
