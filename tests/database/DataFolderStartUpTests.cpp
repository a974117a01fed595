// What the database finds in its data folder when it starts: a folder it may not trust is refused,
// and what a crash left behind is cleared without touching anything that could hold a study.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <sys/stat.h>

#include "DatabaseTestSupport.h"
#include "database/CrashLeftovers.h"
#include "beats/BasicTypeLabels.h"
#include "database/IndexFormats.h"
#include "database/StudyRecordXml.h"
#include "database/XmlRecordText.h"
#include "study/TZazudiStudy.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"

using namespace zazudi;
using namespace zazudi::database;
using test::DatabaseFolder;

namespace {

// Walks the database's own cursor, reusing one record for each step, and keeps the order it gives.
// Comparing the result with a vector therefore checks order and duplicates as well as membership;
// an empty list gives an empty vector.
std::vector<std::int32_t> studyIds(TZazudiDatabase& database) {
    std::vector<std::int32_t> ids;
    StudyData record;
    for (bool more = database.firstStudy(record); more; more = database.nextStudy(record)) ids.push_back(record.id);
    return ids;
}

// Pads the number to eight digits: 1 with ".study" gives "00000001.study". The extension brings
// its own dot, and an empty one gives the bare prefix that all files of a number share.
std::string fileOf(std::int32_t id, const std::string& extension) { return platform::formatC("%08d", id) + extension; }

// A state of the folder and the exact Spanish message it must be refused with. Rows with
// otherOwner need root, and are skipped without it.
struct DataFolderCase {
    const char* name;
    mode_t rights;
    bool otherOwner;
    const char* refusal;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// the raw bytes of the struct.
void PrintTo(const DataFolderCase& value, std::ostream* out) { *out << value.name; }

class DataFolderRefusal : public ::testing::TestWithParam<DataFolderCase> {
protected:
    DatabaseFolder folder_;
};

} // namespace

TEST_P(DataFolderRefusal, IsClearAndWritesNothing) {
    const DataFolderCase& rights = GetParam();
    std::filesystem::create_directories(folder_.path());
    // Set explicitly after the folder exists, because the process's umask would otherwise strip
    // the group and other write bits that two of the refusals depend on.
    std::filesystem::permissions(folder_.path(), std::filesystem::perms(rights.rights));
    if (rights.otherOwner && !test::giveToOtherUser(folder_.path())) GTEST_SKIP() << "only root can give a folder away";
    try {
        TRawFileZazudiDatabase database;
        FAIL() << "the data folder was taken";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), rights.refusal);
        EXPECT_THAT(error.detail(), ::testing::HasSubstr(folder_.path().string()));
    }
    // The constructor must refuse before it writes any index, so the folder is still empty.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

// The second row has both problems at once and expects the owner message, which fixes the order of
// the two checks: ownership first, then who may write.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderRefusal,
    ::testing::Values(
        DataFolderCase{"FolderOfAnotherUser", 0700, true, "la carpeta pertenece a otro usuario"},
        DataFolderCase{"OpenFolderOfAnotherUser", 0777, true, "la carpeta pertenece a otro usuario"},
        DataFolderCase{"OwnFolderWritableByAll", 0777, false, "otros usuarios pueden escribir en la carpeta"},
        DataFolderCase{"OwnFolderWritableByTheGroup", 0770, false, "otros usuarios pueden escribir en la carpeta"}),
    [](const auto& info) { return std::string(info.param.name); });

class CrashLeftoversTest : public ::testing::Test {
protected:
    // Writes the study file without listing it in an index. The recording's header gives no
    // channels or sampling rate, so its length cannot be worked out; tests that need a length use
    // recordingOf() instead.
    void writeStudy(std::int32_t id, std::int32_t status, bool withRecording) const {
        StudyData record = test::studyRecord(id);
        record.status = status;
        writeStudyFile(folder_ / fileOf(id, ".study"), record);
        if (withRecording) {
            folder_.write(fileOf(id, ".ecg"), test::recordingFile(test::recordingHeader(id, "Pérez")));
        }
    }
    std::set<std::string> names() const {
        std::set<std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            all.insert(entry.path().filename().string());
        }
        return all;
    }

    DatabaseFolder folder_;
};

// The clearing happens in the database's constructor, so the folder is ready to check as soon as
// that line has run. No index is written beforehand, which means study 1 gets into the list from
// its study file alone.
TEST_F(CrashLeftoversTest, InterruptedSavesAndUnownedWorkRecordingsAreRemoved) {
    folder_.create();
    writeStudy(1, PROCESSED_STUDY, true);
    folder_.write(".STUDIES.tmp123456", "half an index");
    folder_.write(".00000001.study.tmp7", "half a study file");
    // Nothing else in the folder has this number: no study file and no beats. That is what makes
    // the recording removable.
    folder_.write("12345678.ecg", "a pre-processing output nobody renamed");
    TRawFileZazudiDatabase database;
    EXPECT_THAT(names(), ::testing::IsSupersetOf({"00000001.study", "00000001.ecg", "STUDIES", "PATIENTS"}));
    EXPECT_THAT(names(), ::testing::Not(::testing::Contains(::testing::AnyOf(
                             ".STUDIES.tmp123456", ".00000001.study.tmp7", "12345678.ecg"))));
    EXPECT_EQ(studyIds(database), std::vector<std::int32_t>{1});
}

TEST_F(CrashLeftoversTest, FilesThatCouldHoldDataStay) {
    folder_.create();
    // A study numbered as high as the work files: its recording is its own.
    writeStudy(10000002, ACQUIRED_STUDY, true);
    // The beats file of the same number is what separates this recording from the lone
    // 12345678.ecg of the previous test.
    folder_.write("10000004.ecg", "a recording beside another file of its number");
    folder_.write("10000004.beats", "beats");
    folder_.write("STUDIES.bad", "an index kept aside");
    folder_.write(".copia.zip.tmp", "someone else's temporary");
    folder_.write("victim", "keep");
    // The link and the folder below carry the names of temporary index files but are not regular
    // files. Both must stay, and the link must not be followed either, which the contents of
    // "victim" show at the end.
    std::filesystem::create_symlink(folder_ / "victim", folder_ / ".PATIENTS.tmp9");
    std::filesystem::create_directory(folder_ / ".HEADINGS.tmp3");
    const std::set<std::string> before = names();
    TRawFileZazudiDatabase database;
    // A superset, because opening the database adds index files of its own to those that were
    // there.
    EXPECT_THAT(names(), ::testing::IsSupersetOf(before));
    EXPECT_EQ(folder_.read("victim"), "keep");
}

// The status alone does not decide: studies 1 and 2 are both new, and only the one without a
// recording goes.
TEST_F(CrashLeftoversTest, OnlyANewStudyWithoutItsRecordingLeavesTheList) {
    folder_.create();
    writeStudy(1, NEW_STUDY, false);
    writeStudy(2, NEW_STUDY, true);       // an acquisition cut short: the copy may be all there is
    writeStudy(3, ACQUIRED_STUDY, true);  // no beats yet: processing can be run again
    writeStudy(4, PROCESSED_STUDY, true);
    {
        TRawFileZazudiDatabase database;
        EXPECT_EQ(studyIds(database), (std::vector<std::int32_t>{2, 3, 4}));
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / fileOf(1, ".study"))) << "nothing can continue it";
    // The first database has been destroyed by now, so this one starts from what it left on disk
    // and must reach the same list.
    TRawFileZazudiDatabase restarted;
    EXPECT_EQ(studyIds(restarted), (std::vector<std::int32_t>{2, 3, 4}));
    // One more than the highest number in use, 4. The number 1 that was freed is not given out
    // again.
    EXPECT_EQ(restarted.nextStudyID(), 5);
}

// The start-up lists the folder while it reads the indexes, whose saves make and rename temporary
// files meanwhile: only what the listing found is judged, and a file gone since is passed over.
TEST_F(CrashLeftoversTest, OnlyTheFilesOfTheListingAreJudged) {
    folder_.create();
    writeStudy(1, PROCESSED_STUDY, true);
    folder_.write(".00000001.study.tmp7", "half a study file");
    folder_.write(".STUDIES.tmp1", "an index being saved as the listing ran");
    // The constructor takes the listing, so it has to stand between the files written above and
    // the changes below. Moving it would change which files are judged.
    const CrashLeftovers leftovers(folder_.path());
    // The listing still holds the old name, so remove() meets a file that no longer exists and
    // must carry on.
    std::filesystem::rename(folder_ / ".STUDIES.tmp1", folder_ / "STUDIES");
    folder_.write(".PATIENTS.tmp2", "an index being saved after the listing");
    folder_.write("00000003.study", "a study file written after the listing");

    // The callback accepts number 1 only. 00000003.study stays although the callback would reject
    // 3, because it was not in the listing.
    EXPECT_TRUE(leftovers.remove([](std::int32_t number) { return number == 1; }).empty());
    // An exact set: of the files present when remove() ran, only .00000001.study.tmp7 is gone. The
    // temporary .PATIENTS.tmp2 has the same kind of name but came after the listing.
    EXPECT_EQ(names(), (std::set<std::string>{"00000001.study", "00000001.ecg", "00000003.study", "STUDIES",
                                              ".PATIENTS.tmp2"}));
}

// ---- What an interrupted restore, import, creation or acquisition leaves, and a lost study file

// A recording of three channels at 250 Hz with the frames, its header naming the patient.
std::string recordingOf(std::int32_t id, const std::string& surname, int frames) {
    // The stock header has no <ecg> element, so one is inserted before the closing tag to give the
    // recording a length that can be computed.
    std::string header = test::recordingHeader(id, surname);
    header.insert(header.find("</zazudiFile>"), "<ecg><channels>3</channels><samplingRate>250</samplingRate></ecg>");
    // Keeps the padded 4096-byte header and drops the sample bytes recordingFile() adds. Each
    // frame is then three bytes, one per channel: 2500 frames are 7500 bytes, or 10 seconds at 250
    // Hz, and 0 frames leave a header alone.
    std::string bytes = test::recordingFile(header).substr(0, 4096);
    return bytes + std::string(static_cast<std::size_t>(frames) * 3, '\x05');
}

// One interruption and the state the folder must settle into. The leave callback is a plain
// function pointer, so its lambdas cannot capture and get the folder as an argument. List
// filesLeft alphabetically, since it is compared with the sorted result of filesOf().
struct RemnantCase {
    const char* name;
    // Writes the remnant of study 2 beside the whole, processed study 1.
    void (*leave)(const DatabaseFolder& folder);
    // Study 2 as the opened data folder lists it: -1 for not at all.
    int status;
    bool patientListed;                  // the patient record of number 2
    std::vector<std::string> filesLeft;  // of number 2, by extension
};

void PrintTo(const RemnantCase& value, std::ostream* out) { *out << value.name; }

// Writes only the study file. Whether an index also lists the study is a separate choice, made
// with listStudies(), and several rows depend on that difference.
void writeStudyOf(const DatabaseFolder& folder, std::int32_t id, std::int32_t status) {
    StudyData record = test::studyRecord(id);
    record.status = status;
    writeStudyFile(folder / fileOf(id, ".study"), record);
}

// Builds an index file directly from its format, without opening a database, because opening one
// would already settle the remnants. It replaces the whole file, so records must hold everything
// the index should list.
template <typename Record>
void writeIndex(const DatabaseFolder& folder, const IndexFormat<Record>& format, const std::vector<Record>& records) {
    std::string text;
    XmlRecordText::beginDocument(text, format.rootName);
    for (const Record& record : records) {
        XmlRecordText element(text, format.recordName);
        format.write(element, record);
        element.end();
    }
    XmlRecordText::endDocument(text, format.rootName);
    folder.write(format.fileName, text);
}

// The study index as it stood before the interruption: study 1, and study 2 in the state when given.
void listStudies(const DatabaseFolder& folder, std::optional<std::int32_t> second) {
    std::vector<StudyData> records;
    for (const std::int32_t id : {1, 2}) {
        // Without a second status the index holds study 1 alone.
        if (id == 2 && !second) break;
        StudyData record = test::studyRecord(id);
        record.status = id == 1 ? PROCESSED_STUDY : *second;
        records.push_back(record);
    }
    writeIndex(folder, kStudyIndexFormat, records);
}

// In these rows the outcome hangs on three things: a marker file (.incoming or .deleting), whether
// the index lists study 2, and whether its recording holds any frames. Neighbouring rows often
// differ in just one of them.
const RemnantCase kRemnantCases[] = {
    {"ARestoreKilledInTheMiddleOfAFile",
     [](const DatabaseFolder& folder) {
         folder.write(fileOf(2, ".incoming"), "");
         writeStudyOf(folder, 2, PROCESSED_STUDY);
         folder.write(fileOf(2, ".ecg.part"), recordingOf(2, "Ruiz", 10).substr(0, 5000));
     },
     -1, false, {}},
    {"ARestoreOfAnEarlierVersionKilledInTheMiddleOfAFile",
     [](const DatabaseFolder& folder) {
         // No .incoming marker here: the .part file alone shows that the restore did not finish,
         // and the complete files of that number go with it.
         writeStudyOf(folder, 2, PROCESSED_STUDY);
         folder.write(fileOf(2, ".ecg"), recordingOf(2, "Ruiz", 10));
         folder.write(fileOf(2, ".beats.part"), "half the beats");
     },
     -1, false, {}},
    {"ARestoreKilledBetweenTwoFiles",
     [](const DatabaseFolder& folder) {
         // Every file is whole, so only the marker tells this from a finished study.
         folder.write(fileOf(2, ".incoming"), "");
         writeStudyOf(folder, 2, PROCESSED_STUDY);
         folder.write(fileOf(2, ".ecg"), recordingOf(2, "Ruiz", 10));
     },
     -1, false, {}},
    {"AnImportKilledAfterItsPatientWasListed",
     [](const DatabaseFolder& folder) {
         folder.write(fileOf(2, ".incoming"), "");
         writeStudyOf(folder, 2, PROCESSED_STUDY);
         folder.write(fileOf(2, ".ecg"), recordingOf(2, "Ruiz", 10));
         // Replaces the index of patient 1 with one listing both. Patient 2 must disappear again
         // along with the study that brought it.
         writeIndex(folder, kPatientIndexFormat, {test::patientRecord(1, "Pérez"), test::patientRecord(2, "Ruiz")});
     },
     -1, false, {}},
    {"ARestoreKilledOnceItListedTheStudy",
     [](const DatabaseFolder& folder) {
         folder.write(fileOf(2, ".incoming"), "");
         writeStudyOf(folder, 2, ACQUIRED_STUDY);
         folder.write(fileOf(2, ".ecg"), recordingOf(2, "Ruiz", 10));
         // Being listed outweighs the marker: the study and its files stay, and only .incoming is
         // removed. Without this line the files would be treated as those of the unlisted restores
         // above.
         listStudies(folder, ACQUIRED_STUDY);
     },
     ACQUIRED_STUDY, false, {".ecg", ".study"}},
    {"AnAcquisitionKilledAfterItCopiedFrames",
     [](const DatabaseFolder& folder) {
         writeStudyOf(folder, 2, NEW_STUDY);
         // 2500 whole frames and one stray byte. The copied frames are reason enough to keep the
         // study, still as new.
         folder.write(fileOf(2, ".ecg"), recordingOf(2, "Ruiz", 2500) + "\x01");  // a frame cut short
         listStudies(folder, NEW_STUDY);
     },
     NEW_STUDY, false, {".ecg", ".study"}},
    {"ACreationKilledBeforeTheIndexListedIt",
     [](const DatabaseFolder& folder) {
         // A header without frames and no entry in the index: there is nothing to continue, so
         // both files go and number 2 is free again.
         writeStudyOf(folder, 2, NEW_STUDY);
         folder.write(fileOf(2, ".ecg"), recordingOf(2, "Ruiz", 0));
     },
     -1, false, {}},
    {"AnAcquisitionKilledBeforeItsFirstBlock",
     [](const DatabaseFolder& folder) {
         writeStudyOf(folder, 2, NEW_STUDY);
         folder.write(fileOf(2, ".ecg"), recordingOf(2, "Ruiz", 0));
         folder.write(fileOf(2, ".beats"), "");
         // Listed this time, but the recording still has no frames, so the entry is dropped
         // together with the files.
         listStudies(folder, NEW_STUDY);
     },
     -1, false, {}},
    {"ADeletionKilledAfterItsFirstFile",
     [](const DatabaseFolder& folder) {
         // The marker means the deletion must be completed, even though the recording still holds
         // 2500 frames. The same two files without it, in the next row, are kept.
         folder.write(fileOf(2, ".deleting"), "");
         folder.write(fileOf(2, ".ecg"), recordingOf(2, "Ruiz", 2500));
         folder.write(fileOf(2, ".beats"), "beats");
     },
     -1, false, {}},
    {"ARecordingWithoutItsStudyFile",
     [](const DatabaseFolder& folder) {
         // With no marker and no study file, the recording is kept and listed as damaged. Its
         // readable header also brings back the patient record; in the last row the header cannot
         // be parsed, so the study is listed without a patient.
         folder.write(fileOf(2, ".ecg"), recordingOf(2, "Ruiz", 2500));
         folder.write(fileOf(2, ".beats"), "beats");
     },
     DAMAGED_STUDY, true, {".beats", ".ecg"}},
    {"AStudyFileLostWithAnUnreadableRecording",
     [](const DatabaseFolder& folder) { folder.write(fileOf(2, ".ecg"), "<zazudiFile><unclosed"); },
     DAMAGED_STUDY, false, {".ecg"}},
};

class InterruptedWork : public ::testing::TestWithParam<RemnantCase> {
protected:
    // Returns what follows the eight-digit prefix, sorted because directory order is unspecified.
    // The check inside the loop looks at every name in the folder, not only those of this number,
    // since temporary names start with a dot and would not match the prefix.
    std::vector<std::string> filesOf(std::int32_t id) const {
        std::vector<std::string> extensions;
        const std::string prefix = fileOf(id, "");
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix)) extensions.push_back(name.substr(prefix.size()));
            EXPECT_FALSE(name.ends_with(".part") || name.ends_with(".incoming") || name.ends_with(".deleting") ||
                         name.find(".tmp") != std::string::npos)
                << name;
        }
        std::sort(extensions.begin(), extensions.end());
        return extensions;
    }

    DatabaseFolder folder_;
};

TEST_P(InterruptedWork, IsSettledWhenTheDataFolderOpens) {
    const RemnantCase& row = GetParam();
    folder_.create();
    writeStudyOf(folder_, 1, PROCESSED_STUDY);
    folder_.write(fileOf(1, ".ecg"), recordingOf(1, "Pérez", 2500));
    // Study 1 is complete and listed with its patient, so anything that changes below comes from
    // the remnant of study 2.
    listStudies(folder_, std::nullopt);
    writeIndex(folder_, kPatientIndexFormat, {test::patientRecord(1, "Pérez")});
    // Runs last, because some rows replace the index files written just above.
    row.leave(folder_);
    // Holds the contents of study 1's files, not their names, so that a rewritten file would be
    // noticed at the end.
    const std::set<std::string> studyOneBefore = [&] {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            if (entry.path().filename().string().starts_with(fileOf(1, ""))) files.insert(folder_.read(entry.path().filename()));
        }
        return files;
    }();
    // The second opening has the same expectations: the first must have left a settled folder,
    // neither restoring the remnant nor clearing more.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening == 0 ? "first opening" : "second opening");
        TRawFileZazudiDatabase database;
        EXPECT_EQ(database.studyStatus(2), row.status < 0 ? std::nullopt : std::optional<std::int32_t>(row.status));
        EXPECT_EQ(database.studyStatus(1), std::optional<std::int32_t>(PROCESSED_STUDY)) << "the whole study stays";
        PatientData patient;
        EXPECT_EQ(database.findPatient(2, patient), row.patientListed);
        EXPECT_EQ(filesOf(2), row.filesLeft);
        // Number 2 is free again when none of its files remain; otherwise the next is 3.
        EXPECT_EQ(database.nextStudyID(), row.filesLeft.empty() ? 2 : 3) << "no number is skipped";
    }
    std::set<std::string> studyOneAfter;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
        if (entry.path().filename().string().starts_with(fileOf(1, ""))) studyOneAfter.insert(folder_.read(entry.path().filename()));
    }
    EXPECT_EQ(studyOneAfter, studyOneBefore);
}

INSTANTIATE_TEST_SUITE_P(Remnants, InterruptedWork, ::testing::ValuesIn(kRemnantCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The basic type labels an opened study's classes need, for the scope.
class TypeLabels {
public:
    // Assigns six fixed letters by code, 0 to "N" up to 5 to "U", independently of the translator,
    // and keeps the previous set for the destructor to restore.
    TypeLabels() : previous_(beats::BasicTypeLabels::shared()) {
        beats::BasicTypeLabels labels;
        const char* letters[] = {"N", "V", "F", "S", "P", "U"};
        for (int code = 0; code < 6; ++code) labels.assign(code, letters[code]);
        beats::BasicTypeLabels::shared() = labels;
    }
    ~TypeLabels() { beats::BasicTypeLabels::shared() = previous_; }

private:
    beats::BasicTypeLabels previous_;
};

// A study listed damaged after its study file was lost: reprocessing makes it acquired again from
// its recording's header, and deleting it leaves nothing of its number.
TEST_F(CrashLeftoversTest, ADamagedStudyCanBePreparedForReprocessingOrDeleted) {
    const TypeLabels labels;
    folder_.create();
    // Neither recording has a study file or an index entry, so both studies start out damaged.
    folder_.write(fileOf(1, ".ecg"), recordingOf(1, "Ruiz", 2500));
    folder_.write(fileOf(2, ".ecg"), recordingOf(2, "Soto", 2500));
    TRawFileZazudiDatabase database;
    ASSERT_EQ(database.studyStatus(1), std::optional<std::int32_t>(DAMAGED_STUDY));
    // 2500 frames at the header's 250 Hz.
    EXPECT_EQ(database.recordedSeconds(1), std::optional<double>(10.0));
    EXPECT_THROW(database.openStudy(1), platform::ZazudiError) << "its recording is never replaced";
    EXPECT_EQ(database.prepareReprocessing(1, {}), std::filesystem::path());
    EXPECT_EQ(database.studyStatus(1), std::optional<std::int32_t>(ACQUIRED_STUDY));
    // Read back from disk, to show that the study file exists again and not only that the index
    // changed. Its channel count of 3 can only come from the recording's header.
    StudyData written;
    ASSERT_TRUE(readStudyFile(folder_ / fileOf(1, ".study"), written));
    EXPECT_EQ(written.status, ACQUIRED_STUDY);
    EXPECT_EQ(written.ECGChannels.str(), "3");
    study::TZazudiStudy* study = database.openStudy(1);
    ASSERT_NE(study, nullptr);
    EXPECT_EQ(study->signal->getSampleCount(), 2500);
    database.closeStudy(study);
    database.deleteStudy(2);
    EXPECT_FALSE(std::filesystem::exists(folder_ / fileOf(2, ".ecg")));
    EXPECT_EQ(studyIds(database), std::vector<std::int32_t>{1});
}

// The rebuilt index lists a study whose study file is missing instead of losing it.
TEST_F(CrashLeftoversTest, ARebuiltIndexListsAStudyWithoutItsStudyFileAsDamaged) {
    folder_.create();
    writeStudy(1, PROCESSED_STUDY, true);
    // Opened before the files change, so start-up cannot be what finds the loss;
    // rebuildStudyIndex() has to.
    TRawFileZazudiDatabase database;
    folder_.write(fileOf(2, ".ecg"), recordingOf(2, "Soto", 250));
    std::filesystem::remove(folder_ / fileOf(1, ".study"));
    EXPECT_TRUE(database.rebuildStudyIndex().empty());
    EXPECT_EQ(studyIds(database), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(database.studyStatus(1), std::optional<std::int32_t>(DAMAGED_STUDY));
    EXPECT_EQ(database.studyStatus(2), std::optional<std::int32_t>(DAMAGED_STUDY));
    // 250 frames at 250 Hz. Study 1 gives no length because writeStudy() leaves channels and rate
    // out of its header.
    EXPECT_EQ(database.recordedSeconds(2), std::optional<double>(1.0));
    EXPECT_EQ(database.recordedSeconds(1), std::nullopt) << "its header gives no shape";
    TRawFileZazudiDatabase restarted;
    EXPECT_EQ(restarted.studyStatus(2), std::optional<std::int32_t>(DAMAGED_STUDY)) << "the index keeps the state";
}

// An interrupted acquisition is kept acquired with what was copied, its recording untouched.
TEST_F(CrashLeftoversTest, AnIncompleteStudyIsKeptAcquiredWithWhatWasCopied) {
    const TypeLabels labels;
    folder_.create();
    writeStudyOf(folder_, 1, NEW_STUDY);
    // 1500 bytes of whole frames and two bytes of another, one short of the three a frame takes.
    // The length stays 500 / 250 = 2 seconds.
    const std::string recording = recordingOf(1, "Ruiz", 500) + "\x01\x02";
    folder_.write(fileOf(1, ".ecg"), recording);
    TRawFileZazudiDatabase database;
    ASSERT_EQ(database.studyStatus(1), std::optional<std::int32_t>(NEW_STUDY));
    EXPECT_EQ(database.recordedSeconds(1), std::optional<double>(2.0)) << "whole frames only";
    database.keepIncompleteStudy(1);
    EXPECT_EQ(database.studyStatus(1), std::optional<std::int32_t>(ACQUIRED_STUDY));
    // The stray bytes are still there: keeping the study changes its state, not its recording.
    // Opening it later still counts 500 samples.
    EXPECT_EQ(folder_.read(fileOf(1, ".ecg")), recording);
    EXPECT_THROW(database.keepIncompleteStudy(1), platform::ZazudiError) << "no longer new";
    study::TZazudiStudy* study = database.openStudy(1);
    ASSERT_NE(study, nullptr);
    EXPECT_EQ(study->signal->getSampleCount(), 500);
    database.closeStudy(study);
}

// A step on a study that the database refuses (the study gone from the index, open in a window, or
// not the kind the step is for) names the study's file and why, in each language, with what to do;
// the study's files and state stay as they were.
struct StudyRefusalRow {
    const char* name;
    // The refused step on the database, whose study 1 is new and closed; true to have it opened first.
    void (*step)(TRawFileZazudiDatabase& database);
    bool opened;
    bool keptFirst;  // the study kept acquired before the step
    std::int32_t named;  // the study whose file the message names
    // Matched as the text between ": " and the full stop that ends the first line, so a phrase
    // here carries neither.
    std::array<const char*, 4> why;  // es, en, it, pt
};

// Study 7 is never written, so it stands for one that has left the list. Study 1 is new in every
// row except the one with keptFirst, where an earlier keep has made it acquired and a second one
// must be refused.
const StudyRefusalRow kStudyRefusals[] = {
    {"KeepAStudyNotListed", [](TRawFileZazudiDatabase& database) { database.keepIncompleteStudy(7); }, false, false, 7,
     {"el estudio ya no está en la lista de estudios", "the study is no longer in the study list",
      "lo studio non è più nell'elenco degli studi", "o estudo não está mais na lista de estudos"}},
    {"KeepAnOpenStudy", [](TRawFileZazudiDatabase& database) { database.keepIncompleteStudy(1); }, true, false, 1,
     {"el estudio está abierto", "the study is open", "lo studio è aperto", "o estudo está aberto"}},
    {"KeepAStudyAlreadyKept", [](TRawFileZazudiDatabase& database) { database.keepIncompleteStudy(1); }, false, true, 1,
     {"la adquisición de ese estudio no quedó interrumpida", "that study's acquisition was not interrupted",
      "l'acquisizione di quello studio non è stata interrotta", "a aquisição desse estudo não foi interrompida"}},
    {"ReprocessAStudyNotListed", [](TRawFileZazudiDatabase& database) { database.prepareReprocessing(7, {}); }, false,
     false, 7,
     {"el estudio ya no está en la lista de estudios", "the study is no longer in the study list",
      "lo studio non è più nell'elenco degli studi", "o estudo não está mais na lista de estudos"}},
    {"ReprocessAnOpenStudy", [](TRawFileZazudiDatabase& database) { database.prepareReprocessing(1, {}); }, true, false,
     1, {"el estudio está abierto", "the study is open", "lo studio è aperto", "o estudo está aberto"}},
};

// The parameter comes through WithParamInterface because TestWithParam would bring in a second
// ::testing::Test base beside that of CrashLeftoversTest.
class StudyRefusals : public CrashLeftoversTest, public ::testing::WithParamInterface<StudyRefusalRow> {
protected:
    // Resets the language here and not at the end of the test, so that it also happens when an
    // ASSERT returns early.
    ~StudyRefusals() override { platform::translator().setLanguage("es"); }
};

TEST_P(StudyRefusals, NameTheStudyFileAndWhyInEachLanguage) {
    const StudyRefusalRow& row = GetParam();
    const TypeLabels labels;
    folder_.create();
    writeStudyOf(folder_, 1, NEW_STUDY);
    folder_.write(fileOf(1, ".ecg"), recordingOf(1, "Ruiz", 500));
    TRawFileZazudiDatabase database;
    if (row.keptFirst) database.keepIncompleteStudy(1);
    study::TZazudiStudy* open = row.opened ? database.openStudy(1) : nullptr;
    // Taken after the preparation, since keeping the study changes both its status and its file,
    // and before the first refused step.
    const std::optional<std::int32_t> status = database.studyStatus(1);
    const std::string studyFile = folder_.read(fileOf(1, ".study"));
    const std::string file = (folder_ / fileOf(row.named, ".study")).string();
    std::string spanishAdvice;
    // The step is repeated on the same database for each language, which works only because a
    // refusal changes nothing.
    for (std::size_t language = 0; language < row.why.size(); ++language) {
        platform::translator().setLanguage(std::array{"es", "en", "it", "pt"}[language]);
        try {
            row.step(database);
            ADD_FAILURE() << "the step was not refused";
        } catch (const platform::ZazudiError& error) {
            const std::string text = error.what();
            SCOPED_TRACE(text);
            // The message is one line with the file and the reason, followed by the advice.
            // Without a line break there would be no advice to compare.
            const std::size_t lineEnd = text.find('\n');
            ASSERT_NE(lineEnd, std::string::npos);
            EXPECT_NE(text.substr(0, lineEnd).find(file), std::string::npos);
            EXPECT_NE(text.find(std::string(": ") + row.why[language] + ".\n"), std::string::npos);
            const std::string advice = text.substr(lineEnd + 1);
            // The advice has no literal here; it only has to differ from the Spanish one, which
            // shows that it was translated.
            if (language == 0) spanishAdvice = advice;
            else EXPECT_NE(advice, spanishAdvice);
            // The log keeps the study's number.
            EXPECT_NE(error.detail().find("estudio " + platform::formatInt(row.named)), std::string::npos);
        }
    }
    EXPECT_EQ(database.studyStatus(1), status);
    EXPECT_EQ(folder_.read(fileOf(1, ".study")), studyFile);
    // An opened study stays open through all four languages and is closed while the database still
    // exists.
    if (open) database.closeStudy(open);
}

INSTANTIATE_TEST_SUITE_P(Steps, StudyRefusals, ::testing::ValuesIn(kStudyRefusals),
                         [](const auto& info) { return std::string(info.param.name); });
