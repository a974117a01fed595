/*
 * Exercises the file-based database on a temporary data folder: its indexes, number allocation,
 * settings, headings, auxiliary tables and report options, and the messages a user gets about
 * damaged files. The usual course is to lay out files, construct a database, which reads or
 * rebuilds what it finds, and then compare its walks, the folder's contents and the collected
 * error messages. Many tests open a second database on the same folder to prove that a change
 * reached the disk. The language, the file fault hook and the registry store are shared by the
 * whole process, so tests that change the first two put them back.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <sys/stat.h>

#include "DatabaseTestSupport.h"
#include "TestLog.h"
#include "database/DatabaseXml.h"
#include "database/IndexFormats.h"
#include "database/RecordIndex.h"
#include "database/StudyArchive.h"
#include "database/StudyRecordXml.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/FileFaults.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/Registry.h"
#include "platform/Translator.h"
#include "platform/UserErrorText.h"
#include "platform/ZazudiError.h"

using namespace zazudi::database;
using zazudi::test::DatabaseFolder;
using zazudi::test::patientRecord;
using zazudi::test::recordingFile;
using zazudi::test::recordingHeader;
using zazudi::test::studyRecord;

namespace {

// Walks the whole index in its stored order, so comparisons check the order as well as the
// numbers. The walk uses the database's own study cursor and leaves it at the end; a test in the
// middle of a walk of its own cannot call this.
std::vector<std::int32_t> studyIds(TZazudiDatabase& database) {
    std::vector<std::int32_t> ids;
    StudyData record;
    for (bool more = database.firstStudy(record); more; more = database.nextStudy(record)) ids.push_back(record.id);
    return ids;
}

std::vector<std::string> studyConclusions(TZazudiDatabase& database) {
    std::vector<std::string> conclusions;
    StudyData record;
    for (bool more = database.firstStudy(record); more; more = database.nextStudy(record)) {
        conclusions.push_back(record.conclusion.str());
    }
    return conclusions;
}

// Repeated numbers are kept as they come, which lets a test see two patients that share one
// number.
std::vector<std::int32_t> patientIds(TZazudiDatabase& database) {
    std::vector<std::int32_t> ids;
    PatientData record;
    for (bool more = database.firstPatient(record); more; more = database.nextPatient(record)) ids.push_back(record.id);
    return ids;
}

// The data folder of a database that has run: five studies with their study files and recordings.
void writeFiveStudies(const DatabaseFolder& folder) {
    // No index is written here. The first database opened on this folder finds STUDIES and
    // PATIENTS missing and builds them from these files: the studies from the .study files, the
    // patients from the recording headers.
    folder.create();
    for (std::int32_t id = 1; id <= 5; ++id) {
        writeStudyFile(folder / zazudi::platform::formatC("%08d.study", id), studyRecord(id, "Ritmo sinusal"));
        folder.write(zazudi::platform::formatC("%08d.ecg", id), recordingFile(recordingHeader(id, "Pérez")));
        folder.write(zazudi::platform::formatC("%08d.beats", id), "VN-10 beats");
    }
}

// A full disk at the moment a rewritten file would take the place of the old one.
class FailRenames : public zazudi::platform::IFileFaultHook {
public:
    // The hook is global, so an instance is kept in a small scope: file operations fail while it
    // lives and work again once it is gone.
    FailRenames() { zazudi::platform::setFileFaultHook(this); }
    ~FailRenames() override { zazudi::platform::setFileFaultHook(nullptr); }
    int beforeOperation(zazudi::platform::FileOperation operation) override {
        // The value returned is the error the operation is to fail with, and 0 lets it go ahead.
        // Writing the new contents therefore succeeds and only putting them in place fails.
        return operation == zazudi::platform::FileOperation::Rename ? ENOSPC : 0;
    }
};

} // namespace

// The fixture provides the folder alone. Each test constructs the database itself, because the
// constructor is what reads, repairs and creates the files, and these must be laid out beforehand.
class TRawFileZazudiDatabaseTest : public ::testing::Test {
protected:
    DatabaseFolder folder_;
};

TEST_F(TRawFileZazudiDatabaseTest, FirstStartCreatesAPrivateFolderWithEmptyIndexes) {
    TRawFileZazudiDatabase database;
    EXPECT_EQ(database.dataFolder(), folder_.path());
    struct stat info {};
    ASSERT_EQ(::stat(folder_.path().c_str(), &info), 0);
    // The mask keeps the permission bits of owner, group and others; 0700 means that nobody but
    // the owner may enter the folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    pugi::xml_document studies;
    std::string reason;
    ASSERT_TRUE(loadXmlFile(folder_ / "STUDIES", studies, reason)) << reason;
    EXPECT_STREQ(studies.document_element().name(), "studyTable");
    EXPECT_STREQ(studies.document_element().attribute("version").value(), "1");
    EXPECT_FALSE(studies.document_element().first_child());
    EXPECT_TRUE(std::filesystem::exists(folder_ / "PATIENTS"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "HEADINGS"));
    // The auxiliary tables get no file on a first start, unlike the two indexes and the headings.
    // The file appears once they are saved.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "AUXTABLES"));
    EXPECT_TRUE(database.headings.empty());
    EXPECT_TRUE(database.plansTable.empty() && database.commentsTable.empty());
    EXPECT_TRUE(folder_.messages().errors.empty());

    // On an empty index both calls return false and must not write to the record, not even to
    // clear it. Numbering starts at 1.
    StudyData untouched = studyRecord(99);
    EXPECT_FALSE(database.firstStudy(untouched));
    EXPECT_FALSE(database.nextStudy(untouched));
    EXPECT_EQ(untouched, studyRecord(99));
    EXPECT_EQ(database.nextStudyID(), 1);
}

TEST_F(TRawFileZazudiDatabaseTest, RestartReadsBackEveryIndexAndTable) {
    zazudi::test::GlobalLocale spanish("es_ES.UTF-8");  // a decimal comma must change nothing
    writeFiveStudies(folder_);
    HeadingData heading{"Hospital «Sur»", "Cardiología", "/logo.png", "/sign.png", "1", "Calle 1", "Tel. 2", "true"};
    {
        TRawFileZazudiDatabase database;
        PatientData patient = patientRecord(0, "García  ");
        database.addPatient(patient);
        // The record goes in with number 0 and comes back with the one it was given. Studies 1 to
        // 5 are on disk, so the patient gets 6.
        EXPECT_EQ(patient.id, 6);
        database.headings = {heading, HeadingData{}};
        database.saveHeadings();
        // The tables are plain ordered lists: the empty entry and the repeated one must both
        // survive the trip through the file, in their places.
        database.medicationTable = {"Medicación", "", "Medicación"};
        database.plansTable = {"Plan €"};
        database.saveAuxTables();
    }
    // The first database has been destroyed by now, so what follows can come only from the files.
    TRawFileZazudiDatabase database;
    EXPECT_EQ(studyIds(database), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    StudyData study;
    ASSERT_TRUE(database.firstStudy(study));
    EXPECT_EQ(study, studyRecord(1, "Ritmo sinusal"));
    EXPECT_EQ(patientIds(database), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
    PatientData patient;
    ASSERT_TRUE(database.findPatient(6, patient));
    // The surname was added with two trailing blanks, which are gone after reading the index back.
    EXPECT_EQ(patient.surname.str(), "García");
    EXPECT_EQ(patient.city.str(), "Córdoba");
    EXPECT_EQ(database.headings, (std::vector<HeadingData>{heading, HeadingData{}}));
    EXPECT_EQ(database.medicationTable, (std::vector<std::string>{"Medicación", "", "Medicación"}));
    EXPECT_EQ(database.plansTable, std::vector<std::string>{"Plan €"});
    EXPECT_TRUE(database.doctorsTable.empty());
    EXPECT_TRUE(folder_.messages().errors.empty());
}

TEST_F(TRawFileZazudiDatabaseTest, CorruptStudyIndexIsKeptAsideAndRebuiltWithoutOverwritingAnything) {
    writeFiveStudies(folder_);
    { TRawFileZazudiDatabase first; }
    const std::string whole = folder_.read("STUDIES");
    folder_.write("STUDIES", whole.substr(0, whole.size() / 2));  // cut off by a crash
    // Taken after the damage and before the reopening, so it holds the cut STUDIES file that the
    // kept copy has to match byte for byte.
    const auto before = folder_.contents();

    TRawFileZazudiDatabase database;
    EXPECT_EQ(studyIds(database), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    PatientData patient = patientRecord(0, "Nuevo");
    database.addPatient(patient);
    EXPECT_EQ(patient.id, 6);

    ASSERT_EQ(folder_.messages().errors.size(), 1u);
    EXPECT_NE(folder_.messages().errors[0].find("STUDIES.bad"), std::string::npos);
    const auto after = folder_.contents();
    EXPECT_EQ(after.at("STUDIES.bad"), before.at("STUDIES"));
    for (const auto& [name, bytes] : before) {
        // These two files change rightly: STUDIES is rebuilt, and PATIENTS gains the patient just
        // added. Every other file, the beats included, must keep its bytes.
        if (name != "STUDIES" && name != "PATIENTS") {
            EXPECT_EQ(after.at(name), bytes) << name;
        }
    }
}

TEST_F(TRawFileZazudiDatabaseTest, NewNumbersStayAboveFilesTheIndexHasLost) {
    writeFiveStudies(folder_);
    { TRawFileZazudiDatabase first; }
    folder_.write("00000009.class", "classes of a study the index lost");
    folder_.write("12345678.ecg", "a pre-processing output left behind");
    TRawFileZazudiDatabase database;
    // The .class file alone raises the next number to 9 + 1 = 10, although no index record
    // mentions study 9. The stray 12345678.ecg does not count, or the answer would be 12345679.
    EXPECT_EQ(database.nextStudyID(), 10);
}

TEST_F(TRawFileZazudiDatabaseTest, NoNumberFollowsTheLargestOne) {
    folder_.create();
    // 2147483647 is the largest value of a signed 32-bit number, so adding one to it would
    // overflow.
    folder_.write("STUDIES", "<studyTable><study id=\"2147483647\"/></studyTable>");
    TRawFileZazudiDatabase database;
    // The snapshot comes after the constructor, which creates the files that are missing. Both
    // refusals must then leave the folder exactly as it is, with no record half added.
    const auto before = folder_.contents();
    PatientData patient = patientRecord(0, "Pérez");
    StudyData study = studyRecord(0);
    EXPECT_THROW(database.addPatient(patient), zazudi::platform::ZazudiError);
    EXPECT_THROW(database.createStudy(study), zazudi::platform::ZazudiError);
    EXPECT_EQ(folder_.contents(), before);
}

TEST_F(TRawFileZazudiDatabaseTest, CorruptPatientIndexIsRebuiltFromTheRecordingHeaders) {
    writeFiveStudies(folder_);
    folder_.write("PATIENTS", "<patientTable><patient id=\"1\">");
    TRawFileZazudiDatabase database;
    EXPECT_EQ(patientIds(database), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(folder_.read("PATIENTS.bad"), "<patientTable><patient id=\"1\">");
    // One message for the damaged PATIENTS. STUDIES is missing as well, but a missing index is
    // rebuilt without a word.
    EXPECT_EQ(folder_.messages().errors.size(), 1u);
}

TEST_F(TRawFileZazudiDatabaseTest, MissingIndexesAreRebuiltFromTheStudyFilesAndRecordings) {
    folder_.create();
    writeStudyFile(folder_ / "00000007.study", studyRecord(7));
    writeStudyFile(folder_ / "00000003.study", studyRecord(3));
    folder_.write("00000004.study", "<zazudiStudy id=\"4\"><patientId>4</patientId>");  // damaged: passed over
    folder_.write("00000007.ecg", recordingFile(recordingHeader(7, "Siete")));
    folder_.write("00000003.ecg", recordingFile(recordingHeader(3, "Tres")));
    folder_.write("00000005.ecg", recordingFile("not a header"));
    TRawFileZazudiDatabase database;
    // A recording without its study file is listed damaged, to be deleted or processed again.
    EXPECT_EQ(studyIds(database), (std::vector<std::int32_t>{3, 7, 5}));
    EXPECT_EQ(database.studyStatus(5), std::optional<std::int32_t>(DAMAGED_STUDY));
    // Recording 5 has no readable header, so there is nothing to make a patient from, although the
    // study itself is listed.
    EXPECT_EQ(patientIds(database), (std::vector<std::int32_t>{3, 7}));
    EXPECT_TRUE(folder_.messages().errors.empty());
    // The highest number on disk is 7, so the next is 8.
    EXPECT_EQ(database.nextStudyID(), 8);
}

TEST_F(TRawFileZazudiDatabaseTest, RecordsWithUnusableNumbersArePassedOver) {
    folder_.write("STUDIES",
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><studyTable version=\"1\">"
                  "<study id=\"2\"/><study id=\"x7\"/><study id=\"-3\"/><study id=\"99999999999\"/>"
                  "<study><patientId>nine</patientId></study><group><study id=\"8\"/></group></studyTable>");
    folder_.write("PATIENTS", "<patientTable><patient id=\"4 4\"/><patient id=\" 5 \"/></patientTable>");
    TRawFileZazudiDatabase database;
    // Only 2 has a usable number. "x7" is no number, -3 is negative, 99999999999 does not fit in
    // 32 bits, and the study inside the group is not a direct child of the table. A record with no
    // id attribute at all is kept under number 0.
    EXPECT_EQ(studyIds(database), (std::vector<std::int32_t>{2, 0}));
    // Blanks around a number are ignored, blanks inside it are not: " 5 " is 5, "4 4" is refused.
    EXPECT_EQ(patientIds(database), std::vector<std::int32_t>{5});
    EXPECT_TRUE(folder_.messages().errors.empty());
}

// A study number names one study: the first record with it is the study, later ones are passed
// over (a file repeating one record a million times listed that study a million times).
TEST_F(TRawFileZazudiDatabaseTest, RepeatedStudyNumbersListTheFirstRecordOnce) {
    folder_.write("STUDIES",
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><studyTable version=\"1\">"
                  "<study id=\"3\"><conclusion>primero</conclusion></study><study id=\"5\"/>"
                  "<study id=\"3\"><conclusion>segundo</conclusion></study><study id=\"7\"/><study id=\"5\"/>"
                  "</studyTable>");
    TRawFileZazudiDatabase database;
    // Each number keeps the place of its first appearance, and the empty conclusions of 5 and 7
    // show that no text strayed from one record to another.
    EXPECT_EQ(studyIds(database), (std::vector<std::int32_t>{3, 5, 7}));
    EXPECT_EQ(studyConclusions(database), (std::vector<std::string>{"primero", "", ""}));
}

TEST_F(TRawFileZazudiDatabaseTest, AStudyRepeatedManyTimesIsListedOnce) {
    std::string studies = "<studyTable>";
    // As many copies as an index may hold records, so the file is within the limit and must be
    // read, not set aside.
    for (std::size_t copy = 0; copy < RecordIndex<StudyData>::kMaxRecords; ++copy) studies += "<study id=\"4\"/>";
    folder_.write("STUDIES", studies + "</studyTable>");
    TRawFileZazudiDatabase database;
    EXPECT_EQ(studyIds(database), std::vector<std::int32_t>{4});
}

TEST_F(TRawFileZazudiDatabaseTest, RebuiltIndexTakesTheFirstStudyFileOfANumber) {
    folder_.create();
    writeStudyFile(folder_ / "00000002.study", studyRecord(2, "original"));
    writeStudyFile(folder_ / "00000009.study", studyRecord(2, "copia"));  // a copy under another name
    writeStudyFile(folder_ / "00000010.study", studyRecord(10, "otro"));
    TRawFileZazudiDatabase database;
    // The number inside the file counts, not its name. In name order 00000002.study is met first,
    // so its record wins and 00000009.study adds nothing; no study 9 appears.
    EXPECT_EQ(studyIds(database), (std::vector<std::int32_t>{2, 10}));
    EXPECT_EQ(studyConclusions(database), (std::vector<std::string>{"original", "otro"}));
}

// Builds the shortest index that still has count different numbers. For 2 it gives a studyTable
// holding study 1 and study 2, with no other fields.
std::string tinyStudies(std::size_t count) {
    std::string studies = "<studyTable>";
    for (std::size_t id = 1; id <= count; ++id) studies += "<study id=\"" + std::to_string(id) + "\"/>";
    return studies + "</studyTable>";
}

// An index beyond what a data folder can hold is damaged (or made to exhaust the memory): it is kept
// aside whole and rebuilt from the study files, as a file that is not well-formed.
TEST_F(TRawFileZazudiDatabaseTest, IndexOfMoreRecordsThanTheLimitIsKeptAsideAndRebuilt) {
    writeFiveStudies(folder_);
    const std::size_t limit = RecordIndex<StudyData>::kMaxRecords;
    folder_.write("STUDIES", tinyStudies(limit));
    {
        TRawFileZazudiDatabase atTheLimit;
        // The limit is inclusive: exactly this many records are read and listed, and no message is
        // given.
        EXPECT_EQ(studyIds(atTheLimit).size(), limit);
    }
    EXPECT_TRUE(folder_.messages().errors.empty());

    const std::string tooMany = tinyStudies(limit + 1);
    folder_.write("STUDIES", tooMany);
    TRawFileZazudiDatabase database;
    // One record more and none of the index is used, not even its first records. The five studies
    // come from the study files, and the whole text must be found again in the kept copy.
    EXPECT_EQ(studyIds(database), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    ASSERT_EQ(folder_.messages().errors.size(), 1u);
    EXPECT_EQ(folder_.read("STUDIES.bad"), tooMany);
}

TEST_F(TRawFileZazudiDatabaseTest, HugeIndexAndStudyFilesAreRefusedBeforeTheyAreRead) {
    writeFiveStudies(folder_);
    // Holes: the files take no disk, and reading them whole would take gigabytes of memory.
    const auto grow = [&](const std::string& name, std::uint64_t size) {
        // Truncating to a larger size extends the file with zeros that take no space on the disk.
        zazudi::platform::BinaryFile(folder_ / name, zazudi::platform::BinaryFile::Mode::OpenExisting).truncate(size);
    };
    folder_.write("STUDIES", tinyStudies(5));
    // One byte more than the limit's records plus one would fill at their largest, so the size
    // alone is enough to refuse the file.
    grow("STUDIES", (RecordIndex<StudyData>::kMaxRecords + 1) * kLargestStudyRecordBytes + 1);
    grow("00000003.study", 1ull << 30);
    TRawFileZazudiDatabase database;
    // Study 3 drops out because its study file has grown to 1 GiB. Its recording is still there,
    // yet it is not listed as damaged, unlike a recording that has no study file at all. The
    // single message is about the index.
    EXPECT_EQ(studyIds(database), (std::vector<std::int32_t>{1, 2, 4, 5}));
    EXPECT_EQ(folder_.messages().errors.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "STUDIES.bad"));
}

// An index is read as a stream and refused at the first chunk that shows it cannot be one: more
// records than an index holds, or more bytes than its records so far can take. Before, a file of a
// million records was read whole (825 MB) before its count refused it.
struct IndexBoundCase {
    const char* name;
    std::string (*head)();   // the file's bytes
    std::uint64_t sizeBytes;  // grown sparse to this size when not 0
};

class IndexBound : public TRawFileZazudiDatabaseTest, public ::testing::WithParamInterface<IndexBoundCase> {};

TEST_P(IndexBound, IsRefusedBeforeItIsReadWholeKeptAsideAndRebuilt) {
    writeFiveStudies(folder_);
    const IndexBoundCase& row = GetParam();
    folder_.write("STUDIES", row.head());
    if (row.sizeBytes != 0) {
        zazudi::platform::BinaryFile(folder_ / "STUDIES", zazudi::platform::BinaryFile::Mode::OpenExisting)
            .truncate(row.sizeBytes);
    }
    const std::uint64_t size = std::filesystem::file_size(folder_ / "STUDIES");
    // Memory and time are measured from here, once the file is in place. The bound of 16 MiB lies
    // below the size of the million-record file, so a reader that loads it whole cannot pass.
    const zazudi::test::PeakMemory memory;
    const auto start = std::chrono::steady_clock::now();
    {
        TRawFileZazudiDatabase database;
        EXPECT_EQ(studyIds(database), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    }
    // The first records' worth of the file, never the file: a tenth of the million records (22 MB).
    EXPECT_LT(memory.grownBytes(), std::uint64_t{16} << 20);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(folder_.messages().errors.size(), 1u);
    EXPECT_NE(folder_.messages().errors[0].find((folder_ / "STUDIES.bad").string()), std::string::npos)
        << folder_.messages().errors[0];
    // The size is compared, not the bytes, because some of these files are huge and reading them
    // back would be slow and use a lot of memory.
    EXPECT_EQ(std::filesystem::file_size(folder_ / "STUDIES.bad"), size);
}

// The heads are functions, so a text is built only when its own case runs. A size of 0 leaves the
// file as written; the last two cases hold five valid records followed by zeros up to the given
// size.
INSTANTIATE_TEST_SUITE_P(
    Files, IndexBound,
    ::testing::Values(
        IndexBoundCase{"OneRecordPastTheLimit", [] { return tinyStudies(RecordIndex<StudyData>::kMaxRecords + 1); }, 0},
        IndexBoundCase{"AMillionRecords", [] { return tinyStudies(1'000'000); }, 0},
        // Five records cannot take a gigabyte, whatever their fields hold.
        IndexBoundCase{"FiveRecordsThenAGigabyteOfZeros", [] { return tinyStudies(5); }, std::uint64_t{1} << 30},
        IndexBoundCase{"SparseBeyondWhatTheLimitCanTake", [] { return tinyStudies(5); },
                       (RecordIndex<StudyData>::kMaxRecords + 1) * kLargestStudyRecordBytes + 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TRawFileZazudiDatabaseTest, WalksShareOneCursorPerIndex) {
    writeFiveStudies(folder_);
    TRawFileZazudiDatabase database;
    StudyData study;
    PatientData patient;
    ASSERT_TRUE(database.firstStudy(study));
    ASSERT_TRUE(database.findPatient(study.patientId, patient));  // the study list's usual lookup
    // The patient lookup has moved the patient cursor only, so the study walk goes on from study 1
    // to study 2.
    ASSERT_TRUE(database.nextStudy(study));
    EXPECT_EQ(study.id, 2);

    PatientData added = patientRecord(0, "Añadido");
    database.addPatient(added);  // hands out a number: the study walk ends
    EXPECT_FALSE(database.nextStudy(study));
    // Asked twice, since a walk that has ended must stay ended and not start over from the first
    // record.
    EXPECT_FALSE(database.nextStudy(study));

    ASSERT_TRUE(database.firstPatient(patient));
    ASSERT_TRUE(database.findPatient(3, patient));  // moves the patient walk onto 3
    ASSERT_TRUE(database.nextPatient(patient));
    EXPECT_EQ(patient.id, 4);
    database.deletePatient(1);  // saves the index: the patient walk ends
    EXPECT_FALSE(database.nextPatient(patient));
    // The failed step leaves the record as it was, still showing patient 4.
    EXPECT_EQ(patient.id, 4);
}

TEST_F(TRawFileZazudiDatabaseTest, PatientsAddedWithoutAStudyAreNumberedApart) {
    writeFiveStudies(folder_);
    TRawFileZazudiDatabase database;
    PatientData first = patientRecord(0, "Primero");
    PatientData second = patientRecord(0, "Segundo");
    database.addPatient(first);
    database.addPatient(second);  // no study between them: still a number of its own
    EXPECT_EQ(first.id, 6);
    EXPECT_EQ(second.id, 7);
    // Patients and studies draw from one series of numbers, so after patients 6 and 7 the next
    // study is 8.
    EXPECT_EQ(database.nextStudyID(), 8);

    TRawFileZazudiDatabase reopened;
    EXPECT_EQ(reopened.nextStudyID(), 8) << "the patients keep their numbers from the next study";
    PatientData found;
    ASSERT_TRUE(reopened.findPatient(6, found));
    EXPECT_EQ(found.surname.str(), "Primero");
}

TEST_F(TRawFileZazudiDatabaseTest, PatientEditsReachTheFirstRecordWithTheNumber) {
    folder_.create();
    PatientData first = patientRecord(1, "Primero");
    PatientData second = patientRecord(1, "Segundo");
    {
        // An index of an earlier version, where patients added before a study shared its number.
        RecordIndex<PatientData> stored(folder_.path(), kPatientIndexFormat);
        stored.append(first);
        stored.append(second);
        stored.save();
    }
    TRawFileZazudiDatabase database;

    PatientData changed = first;
    changed.surname = "Cambiado";
    database.updatePatient(changed);
    PatientData missing = patientRecord(42, "Nadie");
    database.updatePatient(missing);  // nothing matches: nothing added
    PatientData found;
    ASSERT_TRUE(database.findPatient(1, found));
    EXPECT_EQ(found.surname.str(), "Cambiado");
    // Both records are still there: the update replaced the first in place, and the unknown number
    // 42 was not appended.
    EXPECT_EQ(patientIds(database), (std::vector<std::int32_t>{1, 1}));

    // Deleting takes out one record, not all with that number, so the second patient becomes the
    // one that a lookup finds.
    database.deletePatient(1);
    ASSERT_TRUE(database.findPatient(1, found));
    EXPECT_EQ(found.surname.str(), "Segundo");
    PatientData untouched = patientRecord(5, "Intacto");
    EXPECT_FALSE(database.findPatient(42, untouched));
    EXPECT_EQ(untouched, patientRecord(5, "Intacto"));

    TRawFileZazudiDatabase reopened;
    ASSERT_TRUE(reopened.findPatient(1, found));
    EXPECT_EQ(found.surname.str(), "Segundo");
}

TEST_F(TRawFileZazudiDatabaseTest, AFailedIndexSaveReachesTheCallerAndKeepsTheOldFile) {
    writeFiveStudies(folder_);
    TRawFileZazudiDatabase database;
    // The constructor has just written the rebuilt indexes, so the snapshot must come after it to
    // hold the files that the failed saves may not touch.
    const auto before = folder_.contents();
    PatientData added = patientRecord(0, "Sin sitio");
    {
        // The scope ends the fault before the folder is compared and reopened.
        FailRenames fullDisk;
        EXPECT_THROW(database.addPatient(added), zazudi::platform::ZazudiError);
        EXPECT_THROW(database.rebuildStudyIndex(), zazudi::platform::ZazudiError);
    }
    EXPECT_EQ(folder_.contents(), before);  // the old indexes, and no temporary file left behind
    TRawFileZazudiDatabase reopened;
    EXPECT_EQ(studyIds(reopened), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(TRawFileZazudiDatabaseTest, RebuildCommandsReplaceTheIndexesByWhatIsOnDisk) {
    writeFiveStudies(folder_);
    TRawFileZazudiDatabase database;
    PatientData extra = patientRecord(0, "Sin registro");
    database.addPatient(extra);
    // Both files have to go. The recording alone would bring study 2 back as damaged, and its
    // header would bring the patient back. The beats file that stays behind adds no entry to
    // either index.
    std::filesystem::remove(folder_ / "00000002.study");
    std::filesystem::remove(folder_ / "00000002.ecg");
    database.rebuildStudyIndex();
    database.rebuildPatientIndex();
    // Patient 6 was added without a recording, so a rebuild from the recordings cannot find it and
    // drops it. The rebuilds are explicit commands that replace the index; they do not merge into
    // it.
    EXPECT_EQ(studyIds(database), (std::vector<std::int32_t>{1, 3, 4, 5}));
    EXPECT_EQ(patientIds(database), (std::vector<std::int32_t>{1, 3, 4, 5}));
    TRawFileZazudiDatabase reopened;
    EXPECT_EQ(studyIds(reopened), (std::vector<std::int32_t>{1, 3, 4, 5}));
}

TEST_F(TRawFileZazudiDatabaseTest, UnreadableHeadingsAreKeptAsideAndRegenerated) {
    folder_.write("HEADINGS", "<headingTable><heading><name>Clínica");
    TRawFileZazudiDatabase database;
    EXPECT_TRUE(database.headings.empty());
    EXPECT_EQ(folder_.read("HEADINGS.bad"), "<headingTable><heading><name>Clínica");
    ASSERT_EQ(folder_.messages().errors.size(), 1u);
    EXPECT_NE(folder_.messages().errors[0].find("Error al recuperar los encabezados del informe"), std::string::npos);
    // The new file is loaded on its own to show that it is well-formed XML with the right root
    // element, not just a file of that name.
    pugi::xml_document regenerated;
    std::string reason;
    ASSERT_TRUE(loadXmlFile(folder_ / "HEADINGS", regenerated, reason));
    EXPECT_STREQ(regenerated.document_element().name(), "headingTable");
}

TEST_F(TRawFileZazudiDatabaseTest, UnreadableAuxiliaryTablesAreKeptAsideNotOverwritten) {
    // HEADINGS itself is missing, not damaged, so this older copy must be left alone when the
    // database starts.
    folder_.write("HEADINGS.bad", "an earlier damaged copy");
    folder_.write("AUXTABLES", "<AuxiliarTables><PlansTable><Plan>Mutua</Plan>");
    {
        TRawFileZazudiDatabase database;
        EXPECT_TRUE(database.plansTable.empty());
        ASSERT_EQ(folder_.messages().errors.size(), 1u);
        database.doctorsTable = {"Dr. Ruiz"};
        // Saving writes a new AUXTABLES. The plan in the damaged text is not lost by it, as that
        // text was moved to AUXTABLES.bad when the database opened.
        database.saveAuxTables();
    }
    EXPECT_EQ(folder_.read("AUXTABLES.bad"), "<AuxiliarTables><PlansTable><Plan>Mutua</Plan>");
    EXPECT_EQ(folder_.read("HEADINGS.bad"), "an earlier damaged copy");
    folder_.write("AUXTABLES", "garbage");
    TRawFileZazudiDatabase again;
    // AUXTABLES.bad is taken by the first damaged file, so the second goes to a name with a number
    // and neither overwrites the other.
    EXPECT_EQ(folder_.read("AUXTABLES.bad2"), "garbage");
}

TEST_F(TRawFileZazudiDatabaseTest, SettingsAnswerTheDefaultUntilAValueIsStored) {
    TRawFileZazudiDatabase database;
    EXPECT_EQ(database.getConfigValue("filter/noise"), "notch50hz");
    // Storing an empty text is the same as storing nothing: the answer goes back to the default.
    database.setConfigValue("filter/noise", "");
    EXPECT_EQ(database.getConfigValue("filter/noise"), "notch50hz");
    database.setConfigValue("filter/noise", "no");
    EXPECT_EQ(database.getConfigValue("filter/noise"), "no");
    // This setting has an empty default, so an empty answer is valid and no sign of an error.
    EXPECT_EQ(database.getConfigValue("language/report"), "");
    // 301 characters, the last one outside ASCII, to show that a long value is neither cut nor
    // garbled, in this run or after reopening.
    const std::string longName = std::string(300, 'x') + "ñ";
    database.setConfigValue("institution/name", longName);
    EXPECT_EQ(database.getConfigValue("institution/name"), longName);

    zazudi::platform::RegistryIniFile registry(zazudi::platform::RegistryStore::currentUser(),
                                               "Software\\Tobris\\Quenalt Zazudi 3\\DB");
    // Reads the stored value without going through the database, which fixes the key and the
    // section it is kept under.
    EXPECT_EQ(registry.readString("Config", "filter/noise", "absent"), "no");
    TRawFileZazudiDatabase reopened;
    EXPECT_EQ(reopened.getConfigValue("institution/name"), longName);
}

TEST_F(TRawFileZazudiDatabaseTest, GainDefaultKeepsItsPointUnderADecimalCommaLocale) {
    zazudi::test::GlobalLocale spanish("es_ES.UTF-8");
    // Without this locale the decimal separator would stay a point and the test would pass
    // whatever the code did.
    if (!spanish.active()) GTEST_SKIP() << "es_ES.UTF-8 is not installed";
    TRawFileZazudiDatabase database;
    EXPECT_EQ(database.getConfigValue("adquisition/ECGGain"), "4.00");
}

TEST_F(TRawFileZazudiDatabaseTest, DefaultReportOptionsAreWrittenWhenTheRunEnds) {
    std::string builtIn;
    {
        TRawFileZazudiDatabase database;
        EXPECT_TRUE(std::filesystem::exists(folder_ / "DefaultReportOptions"));
        builtIn = database.getDefaultReportOption("printBPMGraphic");
        EXPECT_FALSE(builtIn.empty());
        // This changes the value in memory, and the file gets it when the database is destroyed at
        // the end of the block. The next database must read "false".
        database.setDefaultReportOption("printBPMGraphic", "false");
    }
    {
        TRawFileZazudiDatabase database;
        EXPECT_EQ(database.getDefaultReportOption("printBPMGraphic"), "false");
        database.resetDefaultReportOptions();
        EXPECT_EQ(database.getDefaultReportOption("printBPMGraphic"), builtIn);
        // Opened while the other database is still alive, so the built-in value can only have come
        // from the file that the reset wrote at once.
        TRawFileZazudiDatabase meanwhile;  // reads the file the reset wrote
        EXPECT_EQ(meanwhile.getDefaultReportOption("printBPMGraphic"), builtIn);
    }
    EXPECT_TRUE(folder_.messages().errors.empty());
}

TEST_F(TRawFileZazudiDatabaseTest, UnreadableDefaultReportOptionsAreKeptAsideAndRegenerated) {
    folder_.write("DefaultReportOptions", "<zazudiReport><option key=\"printBPMGraphic\">false");
    TRawFileZazudiDatabase database;
    EXPECT_EQ(folder_.read("DefaultReportOptions.bad"), "<zazudiReport><option key=\"printBPMGraphic\">false");
    ASSERT_EQ(folder_.messages().errors.size(), 1u);
    EXPECT_NE(folder_.messages().errors[0].find("opciones predefinidas del informe"), std::string::npos);
    pugi::xml_document regenerated;
    std::string reason;
    EXPECT_TRUE(loadXmlFile(folder_ / "DefaultReportOptions", regenerated, reason)) << reason;
    // The damaged file did say "false" for this option, but nothing is salvaged from it: the
    // built-in value applies.
    EXPECT_NE(database.getDefaultReportOption("printBPMGraphic"), "false");
}

namespace {

struct DamagedSettingsRow {
    const char* name;
    bool readByTheLogFirst;  // the log's set-up read the file first and swallowed the refusal
    const char* language;
    const char* firstLine;  // up to the file's path
    const char* keptLine;   // up to the kept copy's path
};

class DamagedSettings : public TRawFileZazudiDatabaseTest, public ::testing::WithParamInterface<DamagedSettingsRow> {
protected:
    // The translator is shared by the whole process. Later tests expect Spanish messages, so the
    // language is set back even when a check fails halfway.
    ~DamagedSettings() override { zazudi::platform::translator().setLanguage("es"); }
};

TEST_P(DamagedSettings, AreToldAndLoggedAndTheDefaultsKept) {
    const DamagedSettingsRow& row = GetParam();
    zazudi::platform::translator().setLanguage(row.language);
    zazudi::platform::RegistryStore& store = zazudi::platform::RegistryStore::currentUser();
    const std::filesystem::path registry = store.file();
    zazudi::platform::createPrivateFolder(registry.parent_path());
    // The second line is neither a key nor a value, so the whole file is refused. The line number
    // 2 comes back in the logged text below.
    zazudi::platform::replaceFileAtomically(registry, "QUENALT-REGISTRY 1\nbroken line\n");
    if (row.readByTheLogFirst) {
        try {
            // This read meets the damage first and its error is dropped here. The database opened
            // afterwards must still report it, which it could not if the refusal were noticed only
            // once.
            store.keyExists("Software\\Tobris\\Quenalt Zazudi 3\\TrazaAplicacion");
        } catch (const zazudi::platform::ZazudiError&) {
        }
    }
    const std::string tachycardia = "analysis/arrhythmia/tachycardiaBPMLimit";
    {
        TRawFileZazudiDatabase database;
        // An analysis limit must fall back to its built-in value when the settings cannot be read.
        EXPECT_EQ(database.getConfigValue(tachycardia), database.getDefaultConfigValue(tachycardia));
    }
    ASSERT_EQ(folder_.messages().errors.size(), 1U);
    const std::string& shown = folder_.messages().errors[0];
    // rfind with position 0 tests for a prefix: the message has to begin with the translated words
    // and the path.
    EXPECT_EQ(shown.rfind(row.firstLine + registry.string() + " ", 0), 0U) << shown;
    const std::string kept = registry.string() + ".bad";
    // The text after the last line break is the message's final line, which names the kept copy.
    EXPECT_EQ(shown.substr(shown.rfind('\n') + 1), row.keptLine + (" " + kept)) << shown;
    EXPECT_EQ(zazudi::platform::readWholeFile(kept), "QUENALT-REGISTRY 1\nbroken line\n");
    // The log entry is in Spanish whatever the interface language, and it must appear exactly
    // once.
    EXPECT_EQ(zazudi::test::countLogged("Configuracion rechazada (damaged registry file: " + registry.string() +
                                        ": line 2: neither a key nor a value); copia en " + kept +
                                        "; se usan los valores predeterminados"),
              1);

    // Told once: the settings are whole again.
    TRawFileZazudiDatabase reopened;
    EXPECT_EQ(folder_.messages().errors.size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedSettings,
    ::testing::Values(DamagedSettingsRow{"refused_while_the_log_started", true, "es", "El archivo de configuración ",
                                         "Copia del archivo dañado:"},
                      DamagedSettingsRow{"refused_by_the_database", false, "en", "The settings file ",
                                         "Copy of the damaged file:"},
                      DamagedSettingsRow{"in_italian", true, "it", "Il file di configurazione ",
                                         "Copia del file danneggiato:"},
                      DamagedSettingsRow{"in_portuguese", true, "pt", "O arquivo de configuração ",
                                         "Cópia do arquivo danificado:"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// ---- What the user reads of a damaged file

namespace {

// A recording of study 1 whose header gives its shape, as the workstation writes it.
std::string shapedRecording() {
    return recordingFile("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><zazudiFile version=\"1\" "
                         "offsetToData=\"4096\"><studyID>1</studyID><patientID>1</patientID><ecg><channels>3</channels>"
                         "<samplingRate>250</samplingRate></ecg></zazudiFile>");
}

// An archive of study 1 beside the data folder, as a backup writes it; its bytes.
std::filesystem::path archiveOfOneStudy(const DatabaseFolder& folder) {
    folder.create();
    folder.write("source.ecg", shapedRecording());
    // The archive lies outside the data folder, and source.ecg is removed once it is packed. The
    // database under test therefore starts with no study 1 of its own.
    const std::filesystem::path archive = folder.path().parent_path() / "copia.zip";
    writeStudyArchive(archive, {{"00000001.ecg", folder / "source.ecg"}}, {1}, nullptr);
    std::filesystem::remove(folder / "source.ecg");
    return archive;
}

void rewrite(const std::filesystem::path& file, const std::function<void(std::string&)>& change) {
    std::string bytes = zazudi::platform::readWholeFile(file);
    change(bytes);
    zazudi::platform::replaceFileAtomically(file, bytes);
}

// A row pairs the damage with the action that meets it. Both are plain function pointers, so the
// lambdas in the table may not capture anything, and whatever they need comes in as arguments.
struct DamagedFileCase {
    const char* name;
    // Damages a file and gives its path.
    std::filesystem::path (*damage)(const DatabaseFolder&);
    // What the user does that meets the damaged file.
    void (*meet)(TRawFileZazudiDatabase&, const std::filesystem::path&);
    // What the user reads, "%s" standing for the damaged file.
    const char* spanish;
    const char* english;
};

void PrintTo(const DamagedFileCase& row, std::ostream* out) { *out << row.name; }

void restore(TRawFileZazudiDatabase& database, const std::filesystem::path& archive) {
    database.restoreStudyArchive(archive);
}

void openRecording(TRawFileZazudiDatabase& database, const std::filesystem::path&) { database.openEcgFile(1); }

void createStudy(TRawFileZazudiDatabase& database, const std::filesystem::path&) {
    StudyData study = studyRecord(0);
    database.createStudy(study);
}

class DamagedFile : public TRawFileZazudiDatabaseTest, public ::testing::WithParamInterface<DamagedFileCase> {
protected:
    void TearDown() override { zazudi::platform::translator().setLanguage("es"); }
};

// The detail of a damaged file's error is the user's to read: it names the file and says what is
// wrong with it in the interface language, where it gave libzip's English words, a bare error
// code, or an English or Spanish phrase under any language.
TEST_P(DamagedFile, IsToldWithItsPathInTheUsersLanguage) {
    const DamagedFileCase& row = GetParam();
    const std::filesystem::path file = row.damage(folder_);
    // The file is damaged once and met in both languages, each time by a new database. The action
    // must therefore leave the file as it found it, or the second round would meet something else.
    for (const auto& [language, expected] : {std::pair{"es", row.spanish}, std::pair{"en", row.english}}) {
        zazudi::platform::translator().setLanguage(language);
        TRawFileZazudiDatabase database;
        try {
            row.meet(database, file);
            // Without this line an action that throws nothing would pass unnoticed, as the
            // comparison stands in the handler.
            ADD_FAILURE() << "no error in " << language;
        } catch (const zazudi::platform::ZazudiError& error) {
            // The whole text is compared, not a part of it, so any leftover of a library's own
            // wording makes the test fail.
            EXPECT_EQ(zazudi::platform::userErrorText(error), zazudi::platform::fillText(expected, {file.string()}))
                << language;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    ::testing::Values(
        DamagedFileCase{"TruncatedArchive",
                        [](const DatabaseFolder& folder) {
                            const std::filesystem::path archive = archiveOfOneStudy(folder);
                            // A zip file has its directory at the end. With the second half gone
                            // there is no end record to find, so the file no longer counts as a
                            // zip at all.
                            rewrite(archive, [](std::string& bytes) { bytes.resize(bytes.size() / 2); });
                            return archive;
                        },
                        restore, "error al abrir el archivo (%s: no es un archivo zip)",
                        "error opening file (%s: it is not a zip archive)"},
        // The directory says it starts a byte past where it does.
        DamagedFileCase{"ArchiveWithADamagedDirectory",
                        [](const DatabaseFolder& folder) {
                            const std::filesystem::path archive = archiveOfOneStudy(folder);
                            rewrite(archive, [](std::string& bytes) {
                                // These four bytes open the end record of a zip file, searched
                                // from the back because it is the last one. Byte 16 of the record
                                // is the lowest byte of the directory's offset, so adding 1 moves
                                // that offset by one.
                                const std::size_t end = bytes.rfind("PK\x05\x06");
                                ++bytes[end + 16];
                            });
                            return archive;
                        },
                        restore, "error al abrir el archivo (%s: el archivo zip está dañado)",
                        "error opening file (%s: the zip archive is damaged)"},
        // Its header whole, the file cut before the end of the header area.
        DamagedFileCase{"RecordingCutInsideItsHeaderArea",
                        [](const DatabaseFolder& folder) {
                            folder.create();
                            // The XML header is much shorter than 3000 bytes and stays readable,
                            // but it announces data from byte 4096 on, which lies past the end of
                            // the file.
                            folder.write("00000001.ecg", shapedRecording().substr(0, 3000));
                            return folder / "00000001.ecg";
                        },
                        openRecording, "error al leer el archivo (%s: 3000 bytes, menos que su cabecera de 4096)",
                        "error reading file (%s: 3000 bytes, fewer than its 4096-byte header)"},
        DamagedFileCase{"RecordingWithAGarbledHeader",
                        [](const DatabaseFolder& folder) {
                            folder.create();
                            // The channels element is closed by the wrong tag, so the header is
                            // not well-formed XML, while the area around it is built as usual.
                            folder.write("00000001.ecg", recordingFile("<zazudiFile><ecg><channels>3</ecg>"));
                            return folder / "00000001.ecg";
                        },
                        openRecording, "error al abrir el archivo (%s: cabecera ilegible)",
                        "error opening file (%s: unreadable header)"},
        DamagedFileCase{"StudyIndexHoldingTheLastNumber",
                        [](const DatabaseFolder& folder) {
                            folder.create();
                            // The index is valid and is read without complaint; the error comes
                            // only when a study asks for the number after the last one.
                            folder.write("STUDIES", "<studyTable><study id=\"2147483647\"/></studyTable>");
                            return folder / "STUDIES";
                        },
                        createStudy,
                        "No queda ningún número para un estudio nuevo: %s tiene el número 2147483647, el último "
                        "posible.",
                        "No number is left for a new study: %s holds number 2147483647, the last one possible."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
