// The study and patient indexes: a save writes what changed to the index's journal, a start-up
// applies the journal, and a kill at any moment, a journal cut short or damaged, or a journal that
// outlived the index it continues leaves the records of one save or of the next, never a mix.
// The scan that reads the files at start-up reads exactly what the document does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "DatabaseTestSupport.h"
#include "database/IndexFormats.h"
#include "database/IndexJournal.h"
#include "database/IndexScanner.h"
#include "database/PatientRecordXml.h"
#include "database/RecordIndex.h"
#include "database/StudyRecordXml.h"
#include "database/XmlRecordText.h"
#include "InstalledFileFaultHook.h"
#include "platform/Cp1252Xml.h"
#include "platform/FileIO.h"
#include "platform/ZazudiError.h"

using namespace zazudi;
using namespace zazudi::database;
using test::DatabaseFolder;

namespace {

// Every save to the journal, however small the index.
constexpr IndexSaveLimits kJournalAlways{.wholeSaveBytes = 0, .foldBytes = 1 << 20, .foldAtStartUpBytes = 1 << 20};

using Patients = std::vector<std::pair<std::int32_t, std::string>>;

Patients patientsOf(const RecordIndex<PatientData>& index) {
    Patients patients;
    for (const PatientData& record : index.records()) patients.emplace_back(record.id, record.surname.str());
    return patients;
}

Patients loadedPatients(const std::filesystem::path& folder) {
    RecordIndex<PatientData> index(folder, kPatientIndexFormat, kJournalAlways);
    index.load();
    return patientsOf(index);
}

void flipByte(const std::filesystem::path& file, std::uint64_t offset) {
    platform::BinaryFile bytes(file, platform::BinaryFile::Mode::OpenExisting);
    char byte = 0;
    bytes.readAt(offset, &byte, 1);
    byte = static_cast<char>(byte ^ 0x5A);
    bytes.writeAt(offset, &byte, 1);
    bytes.close();
}

void cutTo(const std::filesystem::path& file, std::uint64_t size) {
    platform::BinaryFile bytes(file, platform::BinaryFile::Mode::OpenExisting);
    bytes.truncate(size);
    bytes.close();
}

// The patient index of three records written whole, then three saves to its journal: patient 2
// renamed, patient 4 added, patient 1 removed. The journal's size after each save is kept.
// Patients may share a number, so a save applied twice would show (patient 4 twice).
class PatientJournal {
public:
    static inline const Patients kBase = {{1, "Uno"}, {2, "Dos"}, {3, "Tres"}};
    static inline const Patients kAfterFirst = {{1, "Uno"}, {2, "Dos bis"}, {3, "Tres"}};
    static inline const Patients kAfterSecond = {{1, "Uno"}, {2, "Dos bis"}, {3, "Tres"}, {4, "Cuatro"}};
    static inline const Patients kAfterThird = {{2, "Dos bis"}, {3, "Tres"}, {4, "Cuatro"}};

    explicit PatientJournal(const std::filesystem::path& folder) : folder_(folder) {
        RecordIndex<PatientData> index(folder, kPatientIndexFormat, kJournalAlways);
        index.load();
        for (const auto& [id, surname] : kBase) index.append(test::patientRecord(id, surname));
        index.saveWhole();
        EXPECT_FALSE(std::filesystem::exists(journal()));
        index.replaceFirst(test::patientRecord(2, "Dos bis"));
        index.save();
        sizes.push_back(std::filesystem::file_size(journal()));
        index.append(test::patientRecord(4, "Cuatro"));
        index.save();
        sizes.push_back(std::filesystem::file_size(journal()));
        index.removeFirst(1);
        index.save();
        sizes.push_back(std::filesystem::file_size(journal()));
        EXPECT_EQ(patientsOf(index), kAfterThird);
    }

    std::filesystem::path index() const { return folder_ / "PATIENTS"; }
    std::filesystem::path journal() const { return folder_ / "PATIENTS.journal"; }

    std::vector<std::uint64_t> sizes;  // the journal after each save

private:
    std::filesystem::path folder_;
};

struct JournalDamage {
    const char* name;
    std::function<void(const PatientJournal&)> damage;
    Patients expected;
    bool keptAside;  // the journal renamed to PATIENTS.journal.bad
    bool journalLeft;  // a journal remains after the start-up
};

void PrintTo(const JournalDamage& value, std::ostream* out) { *out << value.name; }

const JournalDamage kJournalDamages[] = {
    {"Untouched", [](const PatientJournal&) {}, PatientJournal::kAfterThird, false, true},
    {"LastEntryCutShort", [](const PatientJournal& j) { cutTo(j.journal(), j.sizes[2] - 3); },
     PatientJournal::kAfterSecond, false, true},
    {"LastEntryHeaderCutShort", [](const PatientJournal& j) { cutTo(j.journal(), j.sizes[1] + 7); },
     PatientJournal::kAfterSecond, false, true},
    {"LastEntryWithABadHash", [](const PatientJournal& j) { flipByte(j.journal(), j.sizes[2] - 2); },
     PatientJournal::kAfterSecond, false, true},
    {"MiddleEntryWithABadHash", [](const PatientJournal& j) { flipByte(j.journal(), j.sizes[1] - 2); },
     PatientJournal::kAfterFirst, true, false},
    {"MiddleEntryWithoutItsMark", [](const PatientJournal& j) { flipByte(j.journal(), j.sizes[0]); },
     PatientJournal::kAfterFirst, true, false},
    {"HeaderCutShort", [](const PatientJournal& j) { cutTo(j.journal(), 10); }, PatientJournal::kBase, false,
     false},
    {"HeaderDamaged", [](const PatientJournal& j) { flipByte(j.journal(), 3); }, PatientJournal::kBase, true,
     false},
    // The index written whole and a kill before the journal went: the journal continues the file
    // that was replaced, and is applied no second time.
    {"ReplayedOverTheIndexItWasFoldedInto",
     [](const PatientJournal& j) {
         const std::string journal = platform::readWholeFile(j.journal());
         {
             RecordIndex<PatientData> index(j.index().parent_path(), kPatientIndexFormat, kJournalAlways);
             index.load();
             index.saveWhole();
         }
         platform::replaceFileAtomically(j.journal(), journal);
     },
     PatientJournal::kAfterThird, false, false},
};

class RecordIndexJournal : public ::testing::TestWithParam<JournalDamage> {
protected:
    DatabaseFolder folder_;
};

} // namespace

TEST_P(RecordIndexJournal, StartUpGivesTheRecordsOfAWholeSave) {
    const JournalDamage& damage = GetParam();
    folder_.create();
    const PatientJournal journal(folder_.path());
    ASSERT_EQ(loadedPatients(folder_.path()), PatientJournal::kAfterThird) << "a clean reopen";
    damage.damage(journal);

    EXPECT_EQ(loadedPatients(folder_.path()), damage.expected);
    EXPECT_EQ(std::filesystem::exists(folder_ / "PATIENTS.journal.bad"), damage.keptAside);
    EXPECT_EQ(std::filesystem::exists(journal.journal()), damage.journalLeft);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "PATIENTS.bad")) << "the index itself is whole";
    // Once more: the start-up left a folder that reads the same, and a further save lands.
    {
        RecordIndex<PatientData> index(folder_.path(), kPatientIndexFormat, kJournalAlways);
        index.load();
        EXPECT_EQ(patientsOf(index), damage.expected);
        index.append(test::patientRecord(9, "Nueve"));
        index.save();
    }
    Patients withNine = damage.expected;
    withNine.emplace_back(9, "Nueve");
    EXPECT_EQ(loadedPatients(folder_.path()), withNine);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordIndexJournal, ::testing::ValuesIn(kJournalDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A journal whose index is gone continues nothing: the index is rebuilt from the folder's files
// and the journal kept aside.
TEST(RecordIndexJournalAlone, IsKeptAsideAndTheIndexRebuilt) {
    DatabaseFolder folder;
    folder.create();
    {
        const PatientJournal journal(folder.path());
        std::filesystem::remove(journal.index());
    }
    EXPECT_EQ(loadedPatients(folder.path()), Patients{});
    EXPECT_TRUE(std::filesystem::exists(folder / "PATIENTS.journal.bad"));
    EXPECT_FALSE(std::filesystem::exists(folder / "PATIENTS.journal"));
}

// Saves that go past the fold size write the index whole: the journal never grows past it, and
// the file alone then holds every record, as any reader of the file sees it.
TEST(RecordIndexJournalFold, KeepsTheJournalWithinItsSizeAndTheFileWhole) {
    DatabaseFolder folder;
    folder.create();
    constexpr IndexSaveLimits kSmallFold{.wholeSaveBytes = 0, .foldBytes = 4096, .foldAtStartUpBytes = 2048};
    std::vector<std::int32_t> expected;
    {
        RecordIndex<StudyData> index(folder.path(), kStudyIndexFormat, kSmallFold);
        index.load();
        for (std::int32_t id = 1; id <= 40; ++id) {
            index.append(test::studyRecord(id, "Ritmo sinusal " + std::to_string(id)));
            index.save();
            expected.push_back(id);
            const auto journal = folder / "STUDIES.journal";
            if (std::filesystem::exists(journal)) {
                EXPECT_LE(std::filesystem::file_size(journal), kSmallFold.foldBytes);
            }
        }
    }
    // Closed without a journal: the file holds them all.
    pugi::xml_document document;
    platform::readCp1252XmlFile(folder / "STUDIES", document);
    std::vector<std::int32_t> inFile;
    for (const pugi::xml_node study : document.document_element().children("study")) {
        inFile.push_back(study.attribute("id").as_int());
    }
    if (!std::filesystem::exists(folder / "STUDIES.journal")) {
        EXPECT_EQ(inFile, expected);
    }
    RecordIndex<StudyData> reread(folder.path(), kStudyIndexFormat, kSmallFold);
    reread.load();
    std::vector<std::int32_t> ids;
    for (const StudyData& study : reread.records()) ids.push_back(study.id);
    EXPECT_EQ(ids, expected);
}

// The start-up's fold reads the records on its thread while the index goes on changing them: a
// record changed or removed before the fold read it is written as it stood, and the journal,
// continued over the fold's file, gives the changes again. Two patients share each number at the
// index's end, so that a removal replayed over a file already without its record would take the
// other one.
TEST(RecordIndexJournalFold, ChangesMadeWhileTheFoldReadsAreKept) {
    DatabaseFolder folder;
    folder.create();
    constexpr IndexSaveLimits kFoldAtStartUp{.wholeSaveBytes = 0, .foldBytes = 1 << 20, .foldAtStartUpBytes = 1};
    constexpr std::int32_t kPatients = 20000;
    {
        RecordIndex<PatientData> index(folder.path(), kPatientIndexFormat, kFoldAtStartUp);
        index.load();
        for (std::int32_t id = 1; id <= kPatients; ++id) {
            index.append(test::patientRecord(id, "Primero " + std::to_string(id)));
            if (id > kPatients - 100) index.append(test::patientRecord(id, "Segundo " + std::to_string(id)));
        }
        index.saveWhole();
        index.append(test::patientRecord(kPatients + 1, "Nuevo"));
        index.save();
    }
    RecordIndex<PatientData> index(folder.path(), kPatientIndexFormat, kFoldAtStartUp);
    index.load();
    const std::string foldedFrom = folder.read("PATIENTS");
    index.foldInBackground();
    for (std::int32_t id = kPatients - 99; id <= kPatients; id += 3) {
        index.removeFirst(id);
        index.replaceFirst(test::patientRecord(id + 1, "Cambiado"));
    }
    index.append(test::patientRecord(kPatients + 2, "Otro"));
    index.save();
    for (int wait = 0; wait < 20000 && folder.read("PATIENTS") == foldedFrom; ++wait) {
        ::usleep(1000);
        index.save();
    }
    ASSERT_NE(folder.read("PATIENTS"), foldedFrom) << "the fold's file never took the index's name";
    EXPECT_TRUE(std::filesystem::exists(folder / "PATIENTS.journal")) << "the changes made while it was written";
    EXPECT_EQ(loadedPatients(folder.path()), patientsOf(index));
}

// A large index is written and hashed a piece at a time: the hash of the pieces is the hash of the
// whole, wherever the pieces end, or every journal over it would be passed over as another file's.
TEST(IndexJournalHash, OfPiecesIsTheHashOfTheWhole) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 7 + 3);
    const std::vector<std::vector<std::size_t>> splits = {
        {}, {0}, {1}, {7, 8}, {31}, {32}, {33}, {31, 32, 33}, {1, 2, 3, 4, 5}, {64, 96, 128}, {299}, {300}};
    for (std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{31}, std::size_t{32}, std::size_t{100},
                             bytes.size()}) {
        const std::string_view whole = std::string_view(bytes).substr(0, size);
        for (const std::vector<std::size_t>& cuts : splits) {
            IndexJournal::ContentHasher hasher;
            std::size_t from = 0;
            for (const std::size_t cut : cuts) {
                const std::size_t to = std::min(cut, whole.size());
                hasher.add(whole.substr(from, to - from));
                from = std::max(from, to);
            }
            hasher.add(whole.substr(from));
            EXPECT_EQ(hasher.finish(), IndexJournal::contentHash(whole)) << size << " bytes, " << cuts.size() << " cuts";
        }
    }
}

// An index of several megabytes goes to its file a megabyte at a time: the file is the bytes the
// records make in one piece, a journal continues it, and a save that fails leaves the old file.
TEST(RecordIndexJournalFold, AnIndexWrittenByPiecesIsTheWholeIndex) {
    DatabaseFolder folder;
    folder.create();
    std::vector<StudyData> records;
    std::string expected;
    XmlRecordText::beginDocument(expected, kStudyIndexFormat.rootName);
    {
        RecordIndex<StudyData> index(folder.path(), kStudyIndexFormat, kJournalAlways);
        for (std::int32_t id = 1; id <= 900; ++id) {
            records.push_back(test::studyRecord(id, std::string(2500, 'a' + static_cast<char>(id % 26))));
            index.append(records.back());
            XmlRecordText element(expected, kStudyIndexFormat.recordName);
            formatStudyRecord(element, records.back());
            element.end();
        }
        index.saveWhole();
        XmlRecordText::endDocument(expected, kStudyIndexFormat.rootName);
        ASSERT_GT(expected.size(), std::size_t{2} << 20);
        EXPECT_EQ(folder.read("STUDIES"), expected);

        StudyData changed = records[450];
        changed.comments = "Revisado";
        index.replaceFirst(changed);
        index.save();
        records[450] = changed;
        EXPECT_TRUE(std::filesystem::exists(folder / "STUDIES.journal"));

        // The disk fills after two pieces are written: the temporary file goes with them.
        struct FullAfterTwoPieces : platform::IFileFaultHook {
            int writes = 0;
            int beforeOperation(platform::FileOperation operation) override {
                return operation == platform::FileOperation::Write && ++writes > 2 ? ENOSPC : 0;
            }
        } full;
        index.replaceFirst(records[0]);
        {
            const test::InstalledFileFaultHook installed(full);
            EXPECT_THROW(index.saveWhole(), platform::ZazudiError);
        }
        EXPECT_GT(full.writes, 2);
        EXPECT_EQ(folder.read("STUDIES"), expected);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"STUDIES", "STUDIES.journal"}));
    RecordIndex<StudyData> reread(folder.path(), kStudyIndexFormat, kJournalAlways);
    reread.load();
    EXPECT_EQ(reread.records(), records);
}

// Two programs on one folder (the workstation and zazudi-process): a save of one after the other's
// writes its records whole rather than continue a journal it never read, and the folder reads as
// the last save left it.
TEST(RecordIndexJournalTwoWriters, TheLastSaveWinsAndNothingIsDamaged) {
    DatabaseFolder folder;
    folder.create();
    const PatientJournal journal(folder.path());
    RecordIndex<PatientData> first(folder.path(), kPatientIndexFormat, kJournalAlways);
    first.load();
    RecordIndex<PatientData> second(folder.path(), kPatientIndexFormat, kJournalAlways);
    second.load();
    second.append(test::patientRecord(5, "Cinco"));
    second.save();
    first.replaceFirst(test::patientRecord(3, "Tres bis"));
    first.save();
    EXPECT_EQ(loadedPatients(folder.path()), patientsOf(first));
    second.removeFirst(2);
    second.save();
    EXPECT_EQ(loadedPatients(folder.path()), patientsOf(second));
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".bad"), std::string::npos) << entry.path();
    }
}

// A child saves the patient index again and again (each save renames patient 1 to the save's
// number, journal entries and folds alike) and tells each finished save down a pipe; it is killed
// at once, after a few saves, or later. Reopened, the index gives the last finished save or the one
// being made, and nothing is set aside as damaged.
TEST(RecordIndexJournalKill, LeavesTheLastFinishedSaveOrTheNext) {
    constexpr IndexSaveLimits kOftenFolded{.wholeSaveBytes = 0, .foldBytes = 2048, .foldAtStartUpBytes = 1024};
    for (const int savesBeforeKill : {0, 1, 3, 7, 12, 20, 33}) {
        for (const int pauseMicroseconds : {0, 150, 700}) {
            SCOPED_TRACE("killed after " + std::to_string(savesBeforeKill) + " saves and " +
                         std::to_string(pauseMicroseconds) + " us");
            DatabaseFolder folder;
            folder.create();
            {
                RecordIndex<PatientData> index(folder.path(), kPatientIndexFormat, kOftenFolded);
                index.load();
                index.append(test::patientRecord(1, "0"));
                index.append(test::patientRecord(2, "Fijo"));
                index.save();
            }
            int pipeEnds[2];
            ASSERT_EQ(::pipe(pipeEnds), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(pipeEnds[0]);
                RecordIndex<PatientData> index(folder.path(), kPatientIndexFormat, kOftenFolded);
                index.load();
                for (int save = 1;; ++save) {
                    index.replaceFirst(test::patientRecord(1, std::to_string(save)));
                    index.save();
                    const char done = 1;
                    if (::write(pipeEnds[1], &done, 1) != 1) ::_exit(1);
                }
            }
            ::close(pipeEnds[1]);
            int finished = 0;
            char done = 0;
            while (finished < savesBeforeKill && ::read(pipeEnds[0], &done, 1) == 1) ++finished;
            if (pauseMicroseconds > 0) ::usleep(static_cast<useconds_t>(pauseMicroseconds));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            while (::read(pipeEnds[0], &done, 1) == 1) ++finished;  // told before the kill
            ::close(pipeEnds[0]);

            const Patients patients = loadedPatients(folder.path());
            ASSERT_EQ(patients.size(), 2U);
            EXPECT_EQ(patients[1], (std::pair<std::int32_t, std::string>{2, "Fijo"}));
            const int found = std::stoi(patients[0].second);
            EXPECT_TRUE(found == finished || found == finished + 1) << "found save " << found << ", " << finished
                                                                     << " finished";
            for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
                EXPECT_EQ(entry.path().filename().string().find(".bad"), std::string::npos) << entry.path();
            }
        }
    }
}

namespace {

// An index file and whether the scan takes it (the others are read through the document); either
// way the records are those the document gives.
struct ScanCase {
    const char* name;
    std::string file;
    bool scanned;
};

void PrintTo(const ScanCase& value, std::ostream* out) { *out << value.name; }

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

std::string studies(const std::string& body) { return kDeclaration + "<studyTable version=\"1\">" + body + "</studyTable>\r\n"; }

const ScanCase kScanCases[] = {
    {"Written", "", true},  // filled in by the test from a save
    {"EmptyIndex", studies(""), true},
    {"Indented", kDeclaration + "\r\n<studyTable version=\"1\">\r\n  <study id=\"4\">\r\n    <status>PROCESSED_STUDY</status>\r\n"
                                "    <comments>uno\r\ndos\rtres</comments>\r\n  </study>\r\n</studyTable>\r\n",
     true},
    {"References", studies("<study id=\"5\"><comments>a &amp; b &lt;c&gt; &quot;d&apos; &#8364; &#xE9; &#233;</comments>"
                           "<doctorName>N\xfa\xf1\x65z \x80</doctorName></study>"),
     true},
    {"EmptyAndSelfClosedFields", studies("<study id=\"6\"><comments/><treatment></treatment><indication>   </indication></study><study/>"),
     true},
    {"UnusableAndRepeatedNumbers",
     studies("<study id=\" 7 \"><comments>a</comments></study><study id=\"-1\"/><study id=\"x\"/>"
             "<study id=\"7\"><comments>b</comments></study><study id=\"2147483648\"/>"),
     true},
    {"RepeatedAndUnknownFields",
     studies("<study id=\"8\"><comments>first</comments><otherField>x</otherField><comments>second</comments></study>"),
     true},
    {"Comment", studies("<study id=\"9\"><comments>a<!-- b -->c</comments></study>"), false},
    {"CData", studies("<study id=\"10\"><comments><![CDATA[a < b]]></comments></study>"), false},
    {"NestedElement", studies("<study id=\"11\"><otherField><comments>nested</comments></otherField></study>"), false},
    {"UnknownReferenceLeftAsText", studies("<study id=\"12\"><comments>a &nbsp; b &#0; c</comments></study>"), false},
    {"FieldWithAnAttribute", studies("<study id=\"13\"><comments lang=\"es\">x</comments></study>"), false},
    {"RecordWithAnotherAttribute", studies("<study id=\"14\" kind=\"x\"><comments>x</comments></study>"), false},
    {"NoDeclaration", "<studyTable><study id=\"15\"><comments>se\xc3\xb1or</comments></study></studyTable>", false},
    {"Utf8Declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><studyTable><study id=\"16\"><comments>se\xc3\xb1or</comments></study></studyTable>",
     false},
    {"TextBesideTheRecords", studies("x<study id=\"17\"/>"), false},
    {"SomethingAfterTheRoot", studies("<study id=\"18\"/>") + "<!-- end -->", false},
    {"FieldNameOfOtherCharacters", studies("<study id=\"19\"><comm\xe9nts>x</comm\xe9nts></study>"), false},
};

std::vector<StudyData> throughDocument(const std::string& bytes) {
    pugi::xml_document document;
    platform::parseCp1252Xml(std::string_view(bytes), document, "test");
    std::vector<StudyData> records;
    for (const pugi::xml_node element : document.document_element().children("study")) {
        StudyData record;
        if (!readStudyData(element, record)) continue;
        const bool repeated = std::any_of(records.begin(), records.end(),
                                          [&record](const StudyData& seen) { return seen.id == record.id; });
        if (!repeated) records.push_back(record);
    }
    return records;
}

class IndexScan : public ::testing::TestWithParam<ScanCase> {
protected:
    DatabaseFolder folder_;
};

} // namespace

TEST_P(IndexScan, ReadsWhatTheDocumentGives) {
    const ScanCase& scanCase = GetParam();
    folder_.create();
    std::string file = scanCase.file;
    if (file.empty()) {
        RecordIndex<StudyData> index(folder_.path(), kStudyIndexFormat);
        index.load();
        StudyData study = test::studyRecord(3, "{\\rtf1 Ritmo sinusal \xe2\x82\xac \xe2\x80\x9c\xc3\xb1\xe2\x80\x9d & <b> \"x\"}");
        study.comments = "  con blancos\r\ny l\xc3\xadneas  ";
        study.institutionName = "Cl\xc3\xadnica \xc4\x80";  // a character Windows-1252 lacks
        index.append(study);
        index.append(test::studyRecord(1));
        index.saveWhole();
        file = platform::readWholeFile(folder_ / "STUDIES");
    }
    std::size_t scannedRecords = 0;
    const bool scanned = IndexScanner::scan(file, "studyTable", "study", [&](const ScannedRecord&) { ++scannedRecords; });
    EXPECT_EQ(scanned, scanCase.scanned);

    folder_.write("STUDIES", file);
    RecordIndex<StudyData> index(folder_.path(), kStudyIndexFormat);
    index.load();
    EXPECT_FALSE(std::filesystem::exists(folder_ / "STUDIES.bad"));
    const std::vector<StudyData> expected = throughDocument(file);
    ASSERT_EQ(index.records().size(), expected.size());
    for (std::size_t at = 0; at < expected.size(); ++at) {
        EXPECT_EQ(index.records()[at], expected[at]) << "record " << at << " (number " << expected[at].id << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IndexScan, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file the document refuses is refused whatever the scan makes of it: kept aside, the index
// rebuilt from the folder's files.
TEST(IndexScanRefusal, LeavesAFileTheDocumentRefusesToTheDamagedPath) {
    for (const std::string& body : {std::string("<study id=\"1\"><1field>x</1field></study>"),
                                    std::string("<study id=\"2\"><comm\"ents>x</comm\"ents></study>"),
                                    std::string("<study id=\"3\"><comments>x</comments></study><study id=\"4\">")}) {
        SCOPED_TRACE(body);
        DatabaseFolder folder;
        folder.create();
        const std::string file = kDeclaration + "<studyTable version=\"1\">" + body;
        folder.write("STUDIES", body.ends_with("\">") ? file : file + "</studyTable>");
        RecordIndex<StudyData> index(folder.path(), kStudyIndexFormat);
        index.load();
        EXPECT_TRUE(std::filesystem::exists(folder / "STUDIES.bad"));
        EXPECT_TRUE(index.records().empty());
    }
}
