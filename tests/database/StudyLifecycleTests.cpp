/*
 * Takes studies through their whole life in a data folder: created, recorded, saved, closed,
 * reopened, deleted, archived, restored and imported. The tests act through one database object
 * and replace it with a new one where the answer has to come from the files rather than from
 * memory. Failures are provoked by a hook that refuses renames, by killing a forked child at a
 * chosen file operation, and by archives or files of forged or excessive size. Most of these tests
 * compare the folder before and after. A study has to be closed before it can be deleted, and its
 * number is noted before closing.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <map>
#include <set>
#include <zip.h>

#include "DatabaseTestSupport.h"
#include "beats/BasicTypeLabels.h"
#include "beats/BeatCapacity.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TRawFileBeatClassification.h"
#include "beats/TRawFileBeatList.h"
#include "database/EcgHeader.h"
#include "database/SmallStudyFiles.h"
#include "database/FixedText.h"
#include "database/StudyArchive.h"
#include "database/StudyFileLimits.h"
#include "database/StudyFiles.h"
#include "database/StudyRecordXml.h"
#include "database/TRawFileZazudiDatabase.h"
#include "database/UnreadableStudyFile.h"
#include "platform/FileFaults.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"
#include "study/TRawFileZazudiEventList.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiReportData.h"
#include "study/TZazudiStudy.h"

using namespace zazudi;
using namespace zazudi::database;
using test::DatabaseFolder;

namespace {

// A stored study has one file for each of these, and createStudy already makes the seven of them.
// The loops over this list are what "the whole study is there" or "nothing of it is left" means in
// the tests below.
const std::vector<std::string> kExtensions = {".study", ".ecg", ".beats", ".class", ".events", ".report", ".results"};

// Gives a bare name, to be joined to a folder or used as an entry name in an archive: fileOf(3,
// ".ecg") is "00000003.ecg".
std::string fileOf(std::int32_t id, const std::string& extension) { return platform::formatC("%08d", id) + extension; }

// Gives each test a data folder, a database on it and a known set of beat labels. The labels are
// shared by the whole process, so the fixture keeps a copy and puts it back at the end; otherwise
// one test's labels would reach the next.
class StudyLifecycleTest : public ::testing::Test {
protected:
    // The copy is taken in the initializer list, before the body overwrites the shared labels.
    // Codes 0 to 5 become N, V, F, S, P and U; the relabelling tests further down use N and V.
    StudyLifecycleTest() : previousLabels_(beats::BasicTypeLabels::shared()) {
        beats::BasicTypeLabels labels;
        const char* letters[] = {"N", "V", "F", "S", "P", "U"};
        for (int code = 0; code < 6; ++code) labels.assign(code, letters[code]);
        beats::BasicTypeLabels::shared() = labels;
    }
    ~StudyLifecycleTest() override { beats::BasicTypeLabels::shared() = previousLabels_; }

    // A new study of the patient "Peña", acquired with a few seconds of three channels.
    study::TZazudiStudy* newStudy(const std::string& conclusion = "Ritmo sinusal") {
        // The patient goes in before the study, and createStudy then ties the two together under
        // one number. The 0 asks for a number to be given, which addPatient writes into the record
        // passed to it.
        PatientData patient = test::patientRecord(0, "Peña");
        database_->addPatient(patient);
        StudyData record = test::studyRecord(0, conclusion);
        record.status = NEW_STUDY;
        study::TZazudiStudy* study = database_->createStudy(record);
        std::vector<signed char> frames;
        // 7500 interleaved values are 2500 samples for each of three channels, which is 10 s at
        // 250 Hz; the size bounds at the end of the file are worked out for that length. The
        // values run from -125 to 125 and so fit a signed char.
        for (int i = 0; i < 3 * 2500; ++i) frames.push_back(static_cast<signed char>(i % 251 - 125));
        study->signal->appendInterleaved(frames.data(), static_cast<int>(frames.size()));
        study->status = ACQUIRED_STUDY;
        study->deviceProperties["version"] = "4";
        // The leading space is deliberate: the tests expect the text back exactly as set, not
        // trimmed or turned into a number.
        study->analysisParams["ST/depressionLimit"] = " 1.5";
        return study;
    }

    beats::BasicTypeLabels previousLabels_;
    DatabaseFolder folder_;
    // Declared after folder_, so the folder exists before the database is built and outlives it.
    // Tests assign a new object here to drop what the old one held in memory.
    std::unique_ptr<TRawFileZazudiDatabase> database_ = std::make_unique<TRawFileZazudiDatabase>();
};

// Gives a value to each kind of data a study holds, then reads them back three ways: from the
// reopened study, from the header inside the recording, and, after the deletion, from the study
// and patient lists, which must be empty of it.
TEST_F(StudyLifecycleTest, CreateSaveCloseReopenKeepsEverything) {
    study::TZazudiStudy* study = newStudy();
    const std::int32_t id = study->studyID;
    EXPECT_EQ(id, 1);
    for (const std::string& extension : kExtensions) EXPECT_TRUE(std::filesystem::exists(folder_ / fileOf(id, extension)));
    study->properties["institutionName"] = "Clínica “Sur” €";
    study->properties["patient/age"] = "58";
    study->properties["treatment"] = "Atenolol";
    study->properties["indication"] = "Palpitaciones";
    study->properties["comments"] = "Sin síncope";
    // Only the third channel gets another range, so the maximum of 2.0 after reopening and the
    // "2=2.00;" in the header, beside 4.00 for the other two, show that the value belongs to that
    // channel and is not a default.
    study->signal->getChannel(2)->setRange(-2.0, 2.0);
    study->status = PROCESSED_STUDY;
    beats::TBeat beat(0, study->signal);
    beat.time = 1.5;
    study->beatList->addBeat(beat);
    study->beatClassification->createNewClass();
    study::TZazudiEvent* event = study->eventList->addEvent();
    event->setText("Palpitaciones ñ");
    study->editedResults->setValue("HEART_RATE/AVG", 72.0);
    // The edited results and the report data have a save of their own, called here before the
    // study is saved.
    study->editedResults->save();
    study->reportData->setUserData("conclusion", "Normal");
    study->reportData->save();
    database_->saveStudy(*study);
    database_->closeStudy(study);
    EXPECT_FALSE(database_->isStudyOpen(id));

    // A fresh database has nothing of the first one in memory, so what is checked from here on was
    // read from the files.
    database_ = std::make_unique<TRawFileZazudiDatabase>();
    study::TZazudiStudy* reopened = database_->openStudy(id);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(database_->isStudyOpen(id));
    EXPECT_EQ(reopened->properties["institutionName"], "Clínica “Sur” €");
    EXPECT_EQ(reopened->properties["patient/surname"], "Peña");
    EXPECT_EQ(reopened->properties["conclusion"], "Ritmo sinusal");
    // The 21 text keys listed in the capacity test further down, and the conclusion. A key added
    // to the study's properties changes this count.
    EXPECT_EQ(reopened->properties.size(), 22u);
    EXPECT_EQ(reopened->deviceProperties["version"], "4");
    EXPECT_EQ(reopened->signal->getPacemakerMark(), signal::TSignal::kPacemakerMark);
    EXPECT_EQ(reopened->analysisParams["ST/depressionLimit"], " 1.5");
    EXPECT_EQ(reopened->signal->getSampleCount(), 2500);
    EXPECT_EQ(reopened->signal->getChannel(2)->getMaximum(), 2.0);
    EXPECT_STREQ(reopened->signal->getChannel(2)->getName(), "V5");
    EXPECT_EQ(reopened->beatList->getCount(), 1);
    EXPECT_EQ(reopened->beatClassification->getClassCount(), 1);
    ASSERT_EQ(reopened->eventList->getCount(), 1);
    EXPECT_EQ(reopened->eventList->getEvent(0)->text, "Palpitaciones ñ");
    EXPECT_EQ(reopened->editedResults->getValue("HEART_RATE/AVG"), 72.0);
    EXPECT_EQ(reopened->reportData->getUserData("conclusion"), "Normal");

    StudyData header;
    PatientData patient;
    // The header is what an exported study carries: read as an import reads it, it gives the texts.
    ASSERT_TRUE(readEcgHeader(folder_ / fileOf(id, ".ecg"), header, patient));
    EXPECT_EQ(header.institutionName, "Clínica “Sur” €");
    EXPECT_EQ(header.patientAge, "58");
    EXPECT_EQ(header.treatment, "Atenolol");
    EXPECT_EQ(header.indication, "Palpitaciones");
    EXPECT_EQ(header.comments, "Sin síncope");
    EXPECT_EQ(header.ECGChannelGains, "0=4.00;1=4.00;2=2.00;");
    EXPECT_EQ(patient.surname, "Peña");

    // The refusal is silent: no exception is thrown, so the test has to look at the files to see
    // that nothing was deleted.
    database_->deleteStudy(id);  // refused while open
    EXPECT_TRUE(std::filesystem::exists(folder_ / fileOf(id, ".ecg")));
    database_->closeStudy(reopened);
    database_->deleteStudy(id);
    for (const std::string& extension : kExtensions) EXPECT_FALSE(std::filesystem::exists(folder_ / fileOf(id, extension)));
    // The study was the only one, so the list is now empty. Its patient had the same number and
    // goes with it.
    StudyData any;
    EXPECT_FALSE(database_->firstStudy(any));
    EXPECT_FALSE(database_->findPatient(id, patient));
}

// A save also works back on the open study: the treatment key erased here exists again afterwards,
// because the properties are brought in line with the record that was written. The list and the
// patient show the new texts while the study is still open, so closing it is not needed for that.
TEST_F(StudyLifecycleTest, SaveCutsFieldsAsTheRecordsKeepThem) {
    study::TZazudiStudy* study = newStudy();
    study->properties.erase("treatment");
    study->properties["patient/name"] = std::string(45, 'a');
    study->properties["conclusion"] = std::string(2500, 'c');
    database_->saveStudy(*study);
    EXPECT_EQ(study->properties.count("treatment"), 1u);
    StudyData record;
    ASSERT_TRUE(database_->firstStudy(record));
    EXPECT_EQ(record.conclusion.str().size(), 2500u);  // the conclusion is not cut at 2000 bytes
    EXPECT_EQ(record.ECGChannelNames, "0=I;1=II;2=V5;");
    PatientData patient;
    ASSERT_TRUE(database_->findPatient(study->studyID, patient));
    EXPECT_EQ(patient.name, std::string(45, 'a'));  // the recording's header holds it whole too
    database_->closeStudy(study);
}

// A study stores the analysis parameters it is analysed with: its own where it has them, the
// settings in force for the rest, never an empty value. A setting changed later leaves it as saved.
TEST_F(StudyLifecycleTest, ASavedStudyKeepsTheAnalysisParametersInForce) {
    // The settings carry the prefix "analysis/", which the study's own keys do without: this one
    // is stored in the study as "arrhythmia/pauseInterval".
    database_->setConfigValue("analysis/arrhythmia/pauseInterval", "2.5");
    study::TZazudiStudy* study = newStudy();
    // An empty value counts as missing, so the setting in force, 18:00, takes its place in the map
    // expected below.
    study->analysisParams["HRV/awakeEndTime"] = "";
    const std::int32_t id = study->studyID;
    database_->saveStudy(*study);
    database_->closeStudy(study);
    // Changed after the study is closed. If opening filled the parameters from the settings again,
    // the study would come back with 3.0 instead of the 2.5 it was saved with.
    database_->setConfigValue("analysis/arrhythmia/pauseInterval", "3.0");
    study::TZazudiStudy* reopened = database_->openStudy(id);
    ASSERT_NE(reopened, nullptr);
    // The whole map is compared, so an extra key fails the test as well as a missing one. Only "
    // 1.5" is the study's own and 2.5 the changed setting; the rest are the values the settings
    // have when nobody set them.
    const study::TZazudiStudy::TextMap inForce = {
        {"arrhythmia/tachycardiaBPMLimit", "120"}, {"arrhythmia/bradycardiaBPMLimit", "60"},
        {"arrhythmia/pauseInterval", "2.5"},       {"ST/depressionLimit", " 1.5"},
        {"ST/elevationLimit", "1.0"},              {"HRV/awakeStartTime", "12:00"},
        {"HRV/awakeEndTime", "18:00"},             {"HRV/asleepStartTime", "00:00"},
        {"HRV/asleepEndTime", "06:00"}};
    EXPECT_EQ(reopened->analysisParams, inForce);
    database_->closeStudy(reopened);
}

// Every text key keeps, through a save and a new opening, exactly what its record field holds: a
// text of the field's capacity whole (the dialogs let the user type that much), a longer one cut
// there, in Windows-1252 bytes.
TEST_F(StudyLifecycleTest, EveryTextKeyComesBackUpToItsFieldsCapacity) {
    struct Key {
        const char* name;
        std::size_t capacity;
    };
    // The capacities come from the record fields themselves, so the table follows a field whose
    // size changes. A new text key has to be added by hand, both here and in the count of 22
    // above.
    const Key keys[] = {
        {"patient/name", capacityOf<&PatientData::name>},
        {"patient/surname", capacityOf<&PatientData::surname>},
        {"patient/gender", capacityOf<&PatientData::gender>},
        {"patient/birthDate", capacityOf<&PatientData::birthDate>},
        {"patient/personID", capacityOf<&PatientData::personID>},
        {"patient/hospitalID", capacityOf<&PatientData::hospitalID>},
        {"patient/socialSecurity", capacityOf<&PatientData::socialSecurity>},
        {"patient/address", capacityOf<&PatientData::address>},
        {"patient/city", capacityOf<&PatientData::city>},
        {"patient/state", capacityOf<&PatientData::state>},
        {"patient/phoneNumber", capacityOf<&PatientData::phoneNumber>},
        {"patient/paceMakerModel", capacityOf<&PatientData::paceMakerModel>},
        {"patient/age", capacityOf<&StudyData::patientAge>},
        {"patient/weight", capacityOf<&StudyData::patientWeight>},
        {"patient/height", capacityOf<&StudyData::patientHeight>},
        {"institutionName", capacityOf<&StudyData::institutionName>},
        {"doctorName", capacityOf<&StudyData::doctorName>},
        {"referringDoctorName", capacityOf<&StudyData::referringDoctorName>},
        {"treatment", capacityOf<&StudyData::treatment>},
        {"indication", capacityOf<&StudyData::indication>},
        {"comments", capacityOf<&StudyData::comments>},
    };
    for (const bool longer : {false, true}) {
        SCOPED_TRACE(longer ? "past the capacity" : "at the capacity");
        study::TZazudiStudy* study = newStudy();
        const std::int32_t id = study->studyID;
        // "ñ" is two bytes here and one in the files.
        const auto textOf = [longer](const Key& key) { return "ñ" + std::string(key.capacity - 1 + (longer ? 5 : 0), 'x'); };
        // With a capacity of 40, the first pass sets "ñ" and 39 x: 41 bytes here, 40 in the file,
        // so it fits exactly. The second pass sets five x more, which must be cut to the same
        // text. Counting the bytes of the program's own encoding instead would lose the last x in
        // the first pass.
        for (const Key& key : keys) study->properties[key.name] = textOf(key);
        database_->saveStudy(*study);
        database_->closeStudy(study);
        study::TZazudiStudy* reopened = database_->openStudy(id);
        ASSERT_NE(reopened, nullptr);
        for (const Key& key : keys) {
            EXPECT_EQ(reopened->properties[key.name], "ñ" + std::string(key.capacity - 1, 'x')) << key.name;
        }
        database_->closeStudy(reopened);
    }
}

// Rich text in the form the conclusion editor writes it: a header, the paragraphs, the closing brace.
std::string richTextConclusion(const std::vector<std::string>& paragraphs) {
    // The text holds backslashes, braces and line breaks, which a store has to keep as they are.
    // The closing brace is the last byte, so the slightest cut at the end removes it.
    std::string conclusion = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Times New Roman;}}\n"
                             "{\\colortbl ;\\red255\\green0\\blue0;}\n\\viewkind4\\uc1";
    for (const std::string& paragraph : paragraphs) conclusion += "\\pard\\qc\\b\\cf1 " + paragraph + "\\b0\\cf0\\par\n";
    return conclusion + "}";
}

// A paragraph comes to about 116 bytes with its formatting, so 800 of them make about 92,800
// bytes, well above the 65,536 the test below wants to pass.
std::string eightHundredLines() {
    std::vector<std::string> lines;
    for (int line = 1; line <= 800; ++line) {
        lines.push_back("L\\'ednea " + platform::formatInt(line) +
                        ": ritmo sinusal con extras\\'edstoles supraventriculares aisladas, sin pausas.");
    }
    return richTextConclusion(lines);
}

// A conclusion is rich text: cut, it loses its end and shows codes. Three formatted phrases make
// more than the 2000 bytes the Windows program kept; 800 lines more than the 64 KB this program
// once kept (it lost lines 689 to 800 and the closing brace).
TEST_F(StudyLifecycleTest, ALongRichTextConclusionSurvivesSaveCloseAndReopenByteForByte) {
    // The phrases mix hexadecimal escapes, a Unicode escape and braces, so a store that interprets
    // or recodes the text would change some byte. Twenty repeats of each make three long
    // paragraphs.
    std::vector<std::string> phrases;
    for (const char* phrase : {"Ritmo sinusal con extras\\'edstoles \\'93aisladas\\'94. ",
                               "Frecuencia media 72 lpm, \\'80 \\u8364? se\\'f1al. ", "Sin pausas significativas {\\}. "}) {
        std::string repeated;
        for (int i = 0; i < 20; ++i) repeated += phrase;
        phrases.push_back(repeated);
    }
    const struct {
        const char* name;
        std::string conclusion;
        std::size_t longerThan;
    } cases[] = {
        {"three phrases", richTextConclusion(phrases), 2000},
        {"800 lines", eightHundredLines(), 64 * 1024},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Guards the test itself: with a text shorter than the old limit, the row would pass
        // without showing anything.
        ASSERT_GT(row.conclusion.size(), row.longerThan);
        database_ = std::make_unique<TRawFileZazudiDatabase>();
        study::TZazudiStudy* study = newStudy();
        const std::int32_t id = study->studyID;
        study->properties["conclusion"] = row.conclusion;
        database_->saveStudy(*study);
        database_->closeStudy(study);

        // From here the conclusion is read in three places that have to agree: the record of the
        // study list, the opened study and the .study file by itself.
        database_ = std::make_unique<TRawFileZazudiDatabase>();
        StudyData record;
        // The first row's study is still stored when the second row runs, so the list is walked
        // until the number matches instead of taking its first record.
        bool found = database_->firstStudy(record);
        while (found && record.id != id) found = database_->nextStudy(record);
        ASSERT_TRUE(found);
        EXPECT_EQ(record.conclusion.str(), row.conclusion);
        study::TZazudiStudy* reopened = database_->openStudy(id);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->properties["conclusion"], row.conclusion);
        database_->closeStudy(reopened);
        StudyData fromStudyFile;
        ASSERT_TRUE(readStudyFile(folder_ / fileOf(id, ".study"), fromStudyFile));
        EXPECT_EQ(fromStudyFile.conclusion.str(), row.conclusion);
    }
}

// A conclusion beyond what a reader takes from the files is refused whole: no file changes, and the
// open study still holds every byte of it.
TEST_F(StudyLifecycleTest, AConclusionBeyondTheLimitIsRefusedAndNothingIsWritten) {
    // The first save gives the folder a complete stored study, so the snapshot that follows can
    // show a file changed by the refused save, and not only a file added.
    study::TZazudiStudy* study = newStudy();
    database_->saveStudy(*study);
    const std::map<std::string, std::string> before = folder_.contents();
    // Copies are inserted before the last brace, so the text still ends in one however many are
    // needed to pass kConclusionBytesKept.
    std::string conclusion = eightHundredLines();
    while (conclusion.size() <= kConclusionBytesKept) conclusion.insert(conclusion.size() - 1, eightHundredLines());
    study->properties["conclusion"] = conclusion;
    try {
        database_->saveStudy(*study);
        ADD_FAILURE() << "saved";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "conclusion too long");
    }
    EXPECT_EQ(folder_.contents(), before);
    // A refused save must not cut or clear what the user typed, as the open study is then the only
    // place that holds it.
    EXPECT_EQ(study->properties["conclusion"], conclusion);

    // One byte below the limit plus the brace is exactly kConclusionBytesKept bytes, and that is
    // saved whole: the limit itself is allowed, and only what goes beyond it is refused.
    conclusion.resize(kConclusionBytesKept - 1);
    study->properties["conclusion"] = conclusion + "}";
    database_->saveStudy(*study);
    StudyData record;
    ASSERT_TRUE(readStudyFile(folder_ / fileOf(study->studyID, ".study"), record));
    EXPECT_EQ(record.conclusion.str(), conclusion + "}");
    database_->closeStudy(study);
}

TEST_F(StudyLifecycleTest, AHeaderTooLongForItsAreaFailsTheSaveAndKeepsTheOldOne) {
    study::TZazudiStudy* study = newStudy();
    database_->saveStudy(*study);
    const std::string before = folder_.read(fileOf(study->studyID, ".ecg"));
    // Five long texts together overfill the header. Its area is fixed, since the samples start
    // right after it at byte 4096, so it cannot grow to take them.
    for (const char* key : {"patient/address", "patient/city", "patient/state", "doctorName", "referringDoctorName"}) {
        study->properties[key] = std::string(1000, 'x');
    }
    EXPECT_THROW(database_->saveStudy(*study), platform::ZazudiError);
    // The recording is compared whole: a header written in part before the failure would show
    // here.
    EXPECT_EQ(folder_.read(fileOf(study->studyID, ".ecg")), before);
    database_->closeStudy(study);
}

// Patients can be entered without a study, and they use up numbers too. A study shares its number
// with its own patient, so the new study has to pass over the number of the listed one; if it took
// that number, it would open with the surname "Lista".
TEST_F(StudyLifecycleTest, APatientOfTheListLeavesTheNextStudyItsOwnPatient) {
    study::TZazudiStudy* earlier = newStudy();
    database_->saveStudy(*earlier);
    database_->closeStudy(earlier);
    PatientData listed = test::patientRecord(0, "Lista");  // entered in the patient list, no study
    database_->addPatient(listed);

    study::TZazudiStudy* study = newStudy();  // adds its patient "Peña", then creates the study
    EXPECT_NE(study->studyID, listed.id);
    EXPECT_EQ(study->patientID, study->studyID);
    EXPECT_EQ(study->properties["patient/surname"], "Peña");
    database_->saveStudy(*study);
    const std::int32_t id = study->studyID;
    database_->closeStudy(study);

    study::TZazudiStudy* reopened = database_->openStudy(id);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->properties["patient/surname"], "Peña");
    database_->closeStudy(reopened);
    PatientData found;
    ASSERT_TRUE(database_->findPatient(listed.id, found));
    EXPECT_EQ(found.surname.str(), "Lista");
    // A patient added later gets a number above the study's, so neither list hands out a number
    // the other already uses.
    PatientData next = test::patientRecord(0, "Después");
    database_->addPatient(next);
    EXPECT_GT(next.id, id);
}

// The patient is deleted again before the study is created, so there is none to copy from. The
// creation still succeeds, and the patient's keys exist with empty texts.
TEST_F(StudyLifecycleTest, MissingPatientGivesEmptyPatientKeys) {
    PatientData other = test::patientRecord(0, "Otro");
    database_->addPatient(other);
    database_->deletePatient(other.id);
    StudyData record = test::studyRecord(0);
    record.status = NEW_STUDY;
    study::TZazudiStudy* study = database_->createStudy(record);
    EXPECT_EQ(study->properties["patient/surname"], "");
    database_->closeStudy(study);
}

// Makes the disk look full at the last step of a safe write: the data are already in a temporary
// file and only the rename to the final name fails. The hook is in force for the lifetime of the
// object, so tests put it in a block of its own. There is one hook for the process and the
// destructor clears it, so two of these must not overlap.
class FailRenames : public platform::IFileFaultHook {
public:
    FailRenames() { platform::setFileFaultHook(this); }
    ~FailRenames() override { platform::setFileFaultHook(nullptr); }
    // A value other than 0 is the system error the operation fails with; 0 lets it go ahead.
    // Writes and the other operations therefore still work, and only renames report ENOSPC.
    int beforeOperation(platform::FileOperation operation) override {
        return operation == platform::FileOperation::Rename ? ENOSPC : 0;
    }
};

TEST_F(StudyLifecycleTest, AFailedCreationLeavesNoFileAndNoPatient) {
    PatientData patient = test::patientRecord(0, "Peña");
    database_->addPatient(patient);
    StudyData record = test::studyRecord(0);
    record.status = NEW_STUDY;
    {
        // The block ends the failure before the checks, which look at the folder in its normal
        // state.
        FailRenames full;
        EXPECT_THROW(database_->createStudy(record), platform::ZazudiError);
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / fileOf(1, ".study")));
    EXPECT_FALSE(std::filesystem::exists(folder_ / fileOf(1, ".ecg")));
    // The patient was added before the creation failed, with success, and still has to go: left
    // behind, it would be a patient for a study that never came to be.
    PatientData found;
    EXPECT_FALSE(database_->findPatient(1, found));
}

// The event exists only in memory when the close fails. The study must then stay open and its
// pointer usable, so that the user can make room and close again without losing it.
TEST_F(StudyLifecycleTest, ClosingOnAFullDiskKeepsTheStudyOpen) {
    study::TZazudiStudy* study = newStudy();
    study->eventList->addEvent()->setText("Mareo");
    {
        FailRenames full;
        EXPECT_THROW(database_->closeStudy(study), platform::ZazudiError);
    }
    EXPECT_TRUE(database_->isStudyOpen(study->studyID));
    database_->closeStudy(study);
    EXPECT_FALSE(database_->isStudyOpen(1));
    // One event record is 273 bytes, so this size means that the second close wrote exactly the
    // one event.
    EXPECT_EQ(folder_.read(fileOf(1, ".events")).size(), 273u);
}

// A deletion that cannot rename has to stop before any file is gone. The seven files are checked
// first, and then a new database opens the study, to see that the lists still name it as well.
TEST_F(StudyLifecycleTest, AFailedDeletionKeepsTheStudyWhole) {
    study::TZazudiStudy* study = newStudy();
    study->status = PROCESSED_STUDY;
    database_->saveStudy(*study);
    database_->closeStudy(study);
    {
        FailRenames full;
        EXPECT_THROW(database_->deleteStudy(1), platform::ZazudiError);
    }
    for (const std::string& extension : kExtensions) EXPECT_TRUE(std::filesystem::exists(folder_ / fileOf(1, extension)));
    database_ = std::make_unique<TRawFileZazudiDatabase>();
    study::TZazudiStudy* reopened = database_->openStudy(1);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->signal->getSampleCount(), 2500);
    database_->closeStudy(reopened);
}

TEST_F(StudyLifecycleTest, NewRecordingFilesNeverTakeAnExistingNumber) {
    study::TZazudiStudy* study = newStudy();
    // The study is only the model for the shape of the new recordings, here three channels. The
    // file of the first call already exists at the second, which must therefore choose another
    // number.
    const std::int32_t first = database_->createEcgFile(*study);
    const std::int32_t second = database_->createEcgFile(*study);
    EXPECT_NE(first, second);
    for (const std::int32_t number : {first, second}) {
        // Work recordings have a range of their own, 10000000 to 19999999, which keeps them apart
        // from the study numbers counted up from 1.
        EXPECT_GE(number, 10000000);
        EXPECT_LE(number, 19999999);
        // A header and no samples yet: the 4096 bytes that come before the first frame.
        EXPECT_EQ(folder_.read(fileOf(number, ".ecg")).size(), 4096u);
        auto recording = database_->openEcgFile(number);
        EXPECT_EQ(recording->getChannelCount(), 3);
        EXPECT_EQ(recording->getSampleCount(), 0);
    }
    database_->closeStudy(study);
}

// ---- Archives

class StudyArchiveTest : public StudyLifecycleTest {
protected:
    // Two stored, closed studies (1 and 2) with all seven files.
    void twoStudies() {
        // The conclusions tell the two studies apart later, when a restore has given them other
        // numbers. In a new folder they get the numbers 1 and 2, which the archive tests rely on.
        for (int i = 0; i < 2; ++i) {
            study::TZazudiStudy* study = newStudy(i == 0 ? "Primero" : "Segundo");
            database_->saveStudy(*study);
            database_->closeStudy(study);
        }
    }
    // Beside the data folder and not in it, so the archive never shows up when the contents of the
    // data folder are compared.
    std::filesystem::path archive() const { return folder_.path().parent_path() / "archivo.zip"; }
    // The two studies stored, and the second exported beside the data folder: every file of it
    // copied to "export/base" and its extension; returns that base.
    std::filesystem::path exportSecondStudy() {
        twoStudies();
        const std::filesystem::path exported = folder_.path().parent_path() / "export";
        std::filesystem::create_directory(exported);
        for (const std::string& extension : kExtensions) {
            std::filesystem::copy_file(folder_ / fileOf(2, extension), exported / ("base" + extension));
        }
        return exported / "base";
    }
};

TEST_F(StudyArchiveTest, ArchivedStudiesComeBackUnderNewNumbers) {
    twoStudies();
    // The header is left out of the comparison because it holds the study's number, which the
    // restore changes. The samples after byte 4096 must come back unchanged.
    const std::string recording1 = folder_.read(fileOf(1, ".ecg")).substr(4096);
    const std::string recording2 = folder_.read(fileOf(2, ".ecg")).substr(4096);
    std::vector<double> progress;
    // The callback gets the part done, which ends at 1.0, and answers whether to go on; the test
    // further down returns false to stop.
    database_->setArchiveProgress([&progress](double done) {
        progress.push_back(done);
        return true;
    });
    database_->archiveStudies({1, 2}, archive());
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    database_->deleteStudy(1);
    database_->deleteStudy(2);
    // With both studies deleted the numbers start again at 1, and this third study takes it. The
    // archived study 1 therefore finds its old number in use, and the two come back as 2 and 3.
    PatientData extra = test::patientRecord(0, "Tercero");
    database_->addPatient(extra);
    StudyData third = test::studyRecord(0);
    third.status = NEW_STUDY;
    database_->closeStudy(database_->createStudy(third));  // number 1 again

    // The result is the number of the last study taken in, not how many there were: two came in,
    // and the last of them is 3. It is 0 when none was.
    EXPECT_EQ(database_->restoreStudyArchive(archive()), 3);
    for (const std::string& extension : kExtensions) {
        EXPECT_TRUE(std::filesystem::exists(folder_ / fileOf(2, extension))) << extension;
        EXPECT_TRUE(std::filesystem::exists(folder_ / fileOf(3, extension))) << extension;
    }
    EXPECT_EQ(folder_.read(fileOf(2, ".ecg")).substr(4096), recording1);
    EXPECT_EQ(folder_.read(fileOf(3, ".ecg")).substr(4096), recording2);
    study::TZazudiStudy* restored = database_->openStudy(3);
    ASSERT_NE(restored, nullptr);
    // The new number has to reach each place that holds the old one: the study's link to its
    // patient here, and the header inside the recording below.
    EXPECT_EQ(restored->patientID, 3);
    EXPECT_EQ(restored->properties["conclusion"], "Segundo");
    EXPECT_EQ(restored->properties["patient/surname"], "Peña");
    database_->closeStudy(restored);
    StudyData header;
    PatientData patient;
    ASSERT_TRUE(readEcgHeader(folder_ / fileOf(3, ".ecg"), header, patient));
    EXPECT_EQ(header.id, 3);
    // The restore leaves no working folder behind in the data folder.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "temp"));
}

TEST_F(StudyArchiveTest, AFailedArchiveLeavesNoPartialFileAndTheOldOneAlone) {
    twoStudies();
    folder_.write("old.zip", "old archive");
    // The first entry exists and the second does not, so the failure comes when part of the
    // archive has already been put together.
    const std::vector<ArchiveEntry> entries = {{fileOf(1, ".ecg"), folder_ / fileOf(1, ".ecg")},
                                               {fileOf(9, ".ecg"), folder_ / fileOf(9, ".ecg")}};
    // Tried once over an existing archive and once at a new name: the old one has to keep its
    // bytes, and the new one must not appear at all.
    EXPECT_THROW(writeStudyArchive(folder_ / "old.zip", entries, {1, 9}, nullptr), platform::ZazudiError);
    EXPECT_THROW(writeStudyArchive(archive(), entries, {1, 9}, nullptr), platform::ZazudiError);
    EXPECT_EQ(folder_.read("old.zip"), "old archive");
    EXPECT_FALSE(std::filesystem::exists(archive()));
    // A zip comment holds at most 65,535 bytes, as its length is a 16-bit field. Each of these
    // numbers takes the 17 bytes of "StudyID=12345678" and a line break, so 4000 of them need
    // 68,000. The writer has to refuse them, since a shortened list would leave studies out of a
    // later restore.
    std::vector<std::int32_t> many(4000, 12345678);
    EXPECT_THROW(writeStudyArchive(archive(), {}, many, nullptr), platform::ZazudiError);
}

TEST_F(StudyArchiveTest, AStoppedArchiveLeavesNoFileAndAStoppedRestoreKeepsWholeStudiesOnly) {
    twoStudies();
    folder_.write("old.zip", "old archive");
    database_->setArchiveProgress([](double) { return false; });
    // Both kinds of target again, because stopping must not replace an old archive with half of a
    // new one.
    for (const std::filesystem::path& target : {archive(), folder_ / "old.zip"}) {
        try {
            database_->archiveStudies({1, 2}, target);
            ADD_FAILURE() << "not stopped";
        } catch (const platform::ZazudiError& error) {
            EXPECT_STREQ(error.what(), kArchiveCancelled);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(archive()));
    EXPECT_EQ(folder_.read("old.zip"), "old archive");

    database_->setArchiveProgress(nullptr);
    database_->archiveStudies({1, 2}, archive());
    // Asked to stop while the first study comes in: that study is completed, the second never starts.
    database_->setArchiveProgress([](double done) { return done == 0.0; });
    // A stop is reported by an exception even though a study did come in, so the caller cannot
    // take the exception to mean that nothing changed.
    try {
        database_->restoreStudyArchive(archive());
        ADD_FAILURE() << "not stopped";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), kArchiveCancelled);
    }
    // Studies 1 and 2 are still stored, so the archived ones would become 3 and 4. Study 3 must
    // have its seven files and study 4 not one.
    for (const std::string& extension : kExtensions) {
        EXPECT_TRUE(std::filesystem::exists(folder_ / fileOf(3, extension))) << extension;
        EXPECT_FALSE(std::filesystem::exists(folder_ / fileOf(4, extension))) << extension;
    }
    study::TZazudiStudy* restored = database_->openStudy(3);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->properties["conclusion"], "Primero");
    database_->closeStudy(restored);
}

// An archive written by hand: the entries and the comment.
void writeZip(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& entries,
              const std::string& comment) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        // The 0 tells libzip not to free the buffer. It does not copy the bytes either but reads
        // them in zip_close, so the entries have to live until then; as the caller's argument,
        // they do.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, 0), 0);
    }
    zip_set_archive_comment(archive, comment.data(), static_cast<zip_uint16_t>(comment.size()));
    // The file is written here and not by the calls above, so this result is the one that tells
    // whether the archive exists. A failed assertion leaves only this helper: the calling test
    // goes on.
    ASSERT_EQ(zip_close(archive), 0);
}

TEST_F(StudyArchiveTest, AFullDiskWhileArchivingLeavesNoFileBehind) {
    twoStudies();
    {
        FailRenames full;
        EXPECT_THROW(database_->archiveStudies({1, 2}, archive()), platform::ZazudiError);
    }
    // Counts what lies beside the data folder instead of asking for one name, so a temporary file
    // is found whatever it is called.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(archive().parent_path()), {}), 1)
        << "only the data folder";
    // The same call works once the hook is gone, so the failure left nothing in the way of another
    // try.
    database_->archiveStudies({1, 2}, archive());
    EXPECT_TRUE(std::filesystem::exists(archive()));
}

TEST_F(StudyArchiveTest, OneDamagedStudyIsReportedAndTheOtherRestored) {
    twoStudies();
    // Study 1 has its recording but a .study file that breaks off in the middle of a tag. Study 2
    // comes without its report and its results, which a study can be restored without.
    writeZip(archive(),
             {{fileOf(1, ".study"), "<zazudiStudy id='1'><patientId"},
              {fileOf(1, ".ecg"), folder_.read(fileOf(1, ".ecg"))},
              {fileOf(2, ".study"), folder_.read(fileOf(2, ".study"))},
              {fileOf(2, ".ecg"), folder_.read(fileOf(2, ".ecg"))},
              {fileOf(2, ".beats"), folder_.read(fileOf(2, ".beats"))},
              {fileOf(2, ".class"), folder_.read(fileOf(2, ".class"))},
              {fileOf(2, ".events"), folder_.read(fileOf(2, ".events"))}},
             "[zazudiArchive]\nStudyID=1\nStudyID=2\n");
    database_->deleteStudy(1);
    database_->deleteStudy(2);
    // The damaged study does not use up a number: both were deleted before, so the second study of
    // the archive becomes number 1, and that is the result. The error message, on the other hand,
    // names the number in the archive.
    EXPECT_EQ(database_->restoreStudyArchive(archive()), 1);
    ASSERT_EQ(folder_.messages().errors.size(), 1u);
    EXPECT_NE(folder_.messages().errors[0].find("1"), std::string::npos);
    study::TZazudiStudy* restored = database_->openStudy(1);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->properties["conclusion"], "Segundo");
    database_->closeStudy(restored);
    EXPECT_FALSE(std::filesystem::exists(folder_ / fileOf(2, ".ecg")));
}

TEST_F(StudyArchiveTest, EntryNamesNeverBecomePaths) {
    const std::filesystem::path outside = folder_.path().parent_path();
    // One name climbs out of the folder with "..", one is an absolute path, and the third is a
    // proper name whose study has no recording. Not one of them may leave a file, inside the data
    // folder or beside it.
    writeZip(archive(), {{"../x", "evil"}, {(outside / "y").string(), "evil"}, {"00000001.study", "<zazudiStudy/>"}},
             "[zazudiArchive]\nStudyID=1\n");
    const auto before = folder_.contents();
    EXPECT_EQ(database_->restoreStudyArchive(archive()), 0);  // a study without its recording is left out
    EXPECT_FALSE(std::filesystem::exists(outside / "x"));
    EXPECT_FALSE(std::filesystem::exists(outside / "y"));
    EXPECT_EQ(folder_.contents(), before);
}

TEST_F(StudyArchiveTest, CommentsAreReadStrictly) {
    struct Case {
        std::string comment;
        bool valid;
    };
    // A valid comment here only means that the restore ends normally, with 0, since no row lists a
    // study that could be restored. The refused ones have the number 0, a number followed by
    // letters, and a key that merely begins with "StudyID".
    for (const Case& row : {Case{"nothing here", true}, Case{"[zazudiArchive]\nStudyID=0\n", false},
                            Case{"[zazudiArchive]\nStudyID=12abc\n", false}, Case{"[ZAZUDIARCHIVE]\nOther=1\n", true},
                            Case{"[zazudiArchive]\nStudyIDX=4\n", false}}) {
        writeZip(archive(), {{"leeme.txt", "-"}}, row.comment);  // libzip writes no empty archive
        if (row.valid) {
            EXPECT_EQ(database_->restoreStudyArchive(archive()), 0) << row.comment;
        } else {
            EXPECT_THROW(database_->restoreStudyArchive(archive()), platform::ZazudiError) << row.comment;
        }
    }
    // Neither outcome may put a study in the list.
    StudyData any;
    EXPECT_FALSE(database_->firstStudy(any));
}

// Forges the size entries declare once extracted, in the zip's directory and in their local
// headers, as a hostile archive would; their data stay as they are.
void declareSizes(const std::filesystem::path& zipFile, const std::map<std::string, std::uint32_t>& sizes) {
    std::string bytes = platform::readWholeFile(zipFile);
    // Zip fields are stored with the lowest byte first, so this one reads from the last byte down,
    // while put writes from the first byte up: 1024, or 0x400, is written as the bytes 00 04 00
    // 00.
    const auto at = [&bytes](std::size_t offset, int count) {
        std::uint32_t value = 0;
        for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
        return value;
    };
    const auto put = [&bytes](std::size_t offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i) & 0xff);
    };
    std::size_t forged = 0;
    const std::string directoryEntry = "PK\x01\x02";
    // Walks the entries of the central directory. In each, the length of the name is at byte 28
    // and the name at byte 46, the size once extracted is at byte 24, and the position of the
    // local header at byte 42. The local header repeats the size at its own byte 22, and both
    // copies must change, or a reader could notice that they differ.
    for (std::size_t entry = bytes.find(directoryEntry); entry != std::string::npos;
         entry = bytes.find(directoryEntry, entry + 4)) {
        const auto size = sizes.find(bytes.substr(entry + 46, at(entry + 28, 2)));
        if (size == sizes.end()) continue;
        put(entry + 24, size->second);
        put(at(entry + 42, 4) + 22, size->second);
        ++forged;
    }
    // A name not found would leave the archive as it was, and the test would then pass or fail for
    // another reason than the one it is about.
    ASSERT_EQ(forged, sizes.size());
    platform::replaceFileAtomically(zipFile, bytes);
}

// Builds the list a restore reads its studies from: {1, 2} gives the section line, "StudyID=1" and
// "StudyID=2", each on a line of its own. The numbers are not checked or made unique, so a test
// can list a study twice.
std::string archiveComment(const std::vector<std::int32_t>& ids) {
    std::string comment = "[zazudiArchive]\n";
    for (const std::int32_t id : ids) comment += "StudyID=" + platform::formatInt(id) + "\n";
    return comment;
}

// Gives the numbers in the order in which the database lists them, and an empty vector for an
// empty database, as firstStudy then returns false at once.
std::vector<std::int32_t> listedStudies(TRawFileZazudiDatabase& database) {
    std::vector<std::int32_t> ids;
    StudyData record;
    for (bool more = database.firstStudy(record); more; more = database.nextStudy(record)) ids.push_back(record.id);
    return ids;
}

// An archive that a restore refuses whole, before it writes anything.
struct RefusedCase {
    const char* name;
    std::vector<std::int32_t> listed;                // the comment's study numbers, each holding study 1's files
    std::map<std::string, std::uint32_t> declared;  // forged sizes
    const char* reason;
};

// GoogleTest finds this by its name and prints the row's name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const RefusedCase& row, std::ostream* out) { *out << row.name; }

// The parameter comes in through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in that base a second time.
class RefusedArchive : public StudyArchiveTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedArchive, LeavesTheDataFolderAsItWas) {
    twoStudies();
    std::vector<std::pair<std::string, std::string>> entries;
    // The set drops repeated numbers: {1, 2, 1} makes entries for studies 1 and 2 only, while the
    // comment still lists 1 twice. The repetition is thus in the comment alone, which is what the
    // restore has to notice.
    for (const std::int32_t id : std::set<std::int32_t>(GetParam().listed.begin(), GetParam().listed.end())) {
        for (const std::string& extension : kExtensions) {
            entries.emplace_back(fileOf(id, extension), folder_.read(fileOf(1, extension)));
        }
    }
    writeZip(archive(), entries, archiveComment(GetParam().listed));
    declareSizes(archive(), GetParam().declared);
    const auto before = folder_.contents();
    // The list is compared as well as the files, because a study could be listed in memory without
    // any file having changed.
    const std::vector<std::int32_t> listedBefore = listedStudies(*database_);

    try {
        database_->restoreStudyArchive(archive());
        ADD_FAILURE() << "restored";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), GetParam().reason) << error.detail();
    }

    EXPECT_EQ(folder_.contents(), before);
    EXPECT_EQ(listedStudies(*database_), listedBefore);
    // An archive refused whole is reported by the exception alone. The messages to the user are
    // for single studies left out of a restore that otherwise goes on.
    EXPECT_TRUE(folder_.messages().errors.empty());
}

const char* const kTooLarge = "El archivo contiene un fichero de estudio demasiado grande.";

// The first two rows repeat a number and the next three go beyond what any study can hold. The
// last three need the recording to be judged: 10 s allow 164 beats of 180 bytes and 10,010 events
// of 273 bytes, about 29.6 KB and 2.7 MB, against the 1 MiB and 4 MiB declared. 0xfffffffe is the
// largest size the field can state itself, as 0xffffffff sends a reader to the ZIP64 fields.
INSTANTIATE_TEST_SUITE_P(
    Archives, RefusedArchive,
    ::testing::Values(
        RefusedCase{"StudyListedTwice", {1, 1}, {}, "El archivo lista un estudio más de una vez."},
        RefusedCase{"StudyListedAgainLater", {1, 2, 1}, {}, "El archivo lista un estudio más de una vez."},
        RefusedCase{"RecordingLargerThanASignalHolds",
                    {1},
                    {{"00000001.ecg", static_cast<std::uint32_t>(largestStudyFile(".ecg") + 1)}},
                    kTooLarge},
        RefusedCase{"EventsOfTwoGigabytes", {1}, {{"00000001.events", 0x80000000u}}, kTooLarge},
        RefusedCase{"SecondStudyTooLarge", {1, 2}, {{"00000002.class", 0xfffffffeu}}, kTooLarge},
        // Within the bounds of any recording, beyond those of the study's 10 s.
        RefusedCase{"BeatsBeyondWhatTheRecordingGives", {1}, {{"00000001.beats", 1u << 20}}, kTooLarge},
        RefusedCase{"EventsBeyondWhatTheRecordingHolds", {1}, {{"00000001.events", 4u << 20}}, kTooLarge},
        RefusedCase{"ClassesBeyondWhatTheRecordingHolds", {1}, {{"00000001.class", 64u << 20}}, kTooLarge}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Entries within every bound, but more of them than the disk has room for: the check goes by the
// sizes the archive declares, so the archive stays small.
TEST_F(StudyArchiveTest, AnArchiveLargerThanTheFreeSpaceIsRefusedWhole) {
    std::uint64_t perStudy = 0;
    for (const std::string& extension : kExtensions) perStudy += largestStudyFile(extension);
    // The division rounds down, so one study more already claims more than the free space, and the
    // second is a margin for room that comes free during the test. With 10 units free and 4 for a
    // study, 10 / 4 + 2 gives 4 studies that claim 16.
    const std::uint64_t studies = std::filesystem::space(folder_.path()).available / perStudy + 2;
    constexpr std::uint64_t kStudiesACommentHolds = 4000;
    // The comment has to list each study and holds at most 65,535 bytes. Numbers up to 4000 need
    // 13 bytes a line or less, at most 52,000 in all. On a disk with more room the case cannot be
    // built, so it is skipped and does not count as failed.
    if (studies > kStudiesACommentHolds) GTEST_SKIP() << "the disk has more room than an archive can claim";
    std::vector<std::pair<std::string, std::string>> entries;
    std::map<std::string, std::uint32_t> declared;
    std::vector<std::int32_t> listed;
    for (std::int32_t id = 1; id <= static_cast<std::int32_t>(studies); ++id) {
        listed.push_back(id);
        for (const std::string& extension : kExtensions) {
            entries.emplace_back(fileOf(id, extension), "-");
            // Each size is the largest its kind of file may have, so no entry can be refused by
            // itself and only their sum is left as a reason.
            declared[fileOf(id, extension)] = static_cast<std::uint32_t>(largestStudyFile(extension));
        }
    }
    writeZip(archive(), entries, archiveComment(listed));
    declareSizes(archive(), declared);
    const auto before = folder_.contents();

    try {
        database_->restoreStudyArchive(archive());
        ADD_FAILURE() << "restored";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "No hay espacio suficiente en el disco para recuperar el archivo.")
            << error.detail();
    }
    EXPECT_EQ(folder_.contents(), before);
}

// A zip bomb that declares its true size: a recording of zeros packs a thousand times, no real
// recording a hundred. Before, a 1.46 MB archive wrote 797 MB and was taken in.
TEST_F(StudyArchiveTest, ARecordingPackedBeyondWhatARealOneCanBeIsRefusedWhole) {
    twoStudies();
    // The header is a real one, so the recording has a proper shape and only the way its samples
    // are packed can be the reason for the refusal.
    const std::string header = folder_.read(fileOf(1, ".ecg")).substr(0, kEcgHeaderBytes);
    writeZip(archive(),
             {{fileOf(1, ".study"), folder_.read(fileOf(1, ".study"))},
              {fileOf(1, ".ecg"), header + std::string(std::size_t{64} << 20, '\0')}},
             archiveComment({1}));
    // 64 MiB of samples in an archive below 1 MiB confirms that they were packed more than 64 to
    // 1; without that the test would not reach the rule it is about.
    ASSERT_LT(std::filesystem::file_size(archive()), std::uintmax_t{1} << 20);
    const auto before = folder_.contents();
    // Created once the archive has been written, so that building the 64 MiB of samples comes
    // before the measured part.
    const test::PeakMemory memory;
    const auto start = std::chrono::steady_clock::now();
    try {
        database_->restoreStudyArchive(archive());
        ADD_FAILURE() << "restored";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), kTooLarge) << error.detail();
        EXPECT_NE(error.detail().find(archive().string()), std::string::npos) << error.detail();
    }
    // A quarter of the recording's 64 MiB: inflating it whole in memory before refusing it would
    // go past this bound.
    EXPECT_LT(memory.grownBytes(), std::uint64_t{16} << 20);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(folder_.contents(), before);
}

// A zip bomb that declares a small size: extraction stops at that size, not at the end of the
// entry, and the study is left out with nothing of it in the data folder.
TEST_F(StudyArchiveTest, AnEntryInflatingPastItsDeclaredSizeIsStoppedThere) {
    twoStudies();
    writeZip(archive(),
             {{fileOf(1, ".study"), folder_.read(fileOf(1, ".study"))},
              {fileOf(1, ".ecg"), folder_.read(fileOf(1, ".ecg"))},
              {fileOf(1, ".beats"), std::string(std::size_t{32} << 20, '\0')}},
             archiveComment({1}));
    // 1024 bytes lie within the bound for the beats of 10 s, so the checks on declared sizes let
    // the entry through, and the 32 MiB it holds can be noticed only while it is being extracted.
    declareSizes(archive(), {{fileOf(1, ".beats"), 1024}});
    ASSERT_LT(std::filesystem::file_size(archive()), std::uintmax_t{256} << 10);
    {
        // The reader is tried alone first, to see the error itself. Its block closes the archive
        // before the database opens the same file.
        StudyArchiveReader reader(archive());
        const std::filesystem::path target = folder_.path().parent_path() / "beats";
        try {
            reader.extract(fileOf(1, ".beats"), target);
            ADD_FAILURE() << "extracted";
        } catch (const platform::ZazudiError& error) {
            EXPECT_STREQ(error.what(), kTooLarge) << error.detail();
        }
        EXPECT_FALSE(std::filesystem::exists(target));
        // Extraction goes to a ".part" file that takes its final name when complete, so a stopped
        // one has two names to leave clean.
        EXPECT_FALSE(std::filesystem::exists(folder_.path().parent_path() / "beats.part"));
    }
    const auto before = folder_.contents();

    // The same entry met during a restore costs only its study: the call returns 0 instead of
    // throwing, and the one message names study 1.
    EXPECT_EQ(database_->restoreStudyArchive(archive()), 0);

    EXPECT_EQ(folder_.contents(), before);
    ASSERT_EQ(folder_.messages().errors.size(), 1u);
    EXPECT_NE(folder_.messages().errors[0].find("1"), std::string::npos);
}

// ---- Restores and imports killed on the way

// Kills the process, as SIGKILL from outside would, at the count-th operation of the kind on a file
// whose name ends with the suffix.
class KillAt : public platform::IFileFaultHook {
public:
    // Unlike FailRenames, this hook does not install itself. The child process does that once it
    // has built its database, so the operations of the construction are not counted.
    KillAt(platform::FileOperation operation, std::string suffix, int count)
        : operation_(operation), suffix_(std::move(suffix)), count_(count) {}
    int beforeOperation(platform::FileOperation) override { return 0; }
    int beforeFileOperation(platform::FileOperation operation, const std::filesystem::path& file) override {
        // The count goes down only when the operation and the name both match, as && stops at the
        // first mismatch. The hook runs before the operation: with Rename, "PATIENTS" and 2, the
        // first rename of that file is done, and the process dies with the second still to do.
        if (operation == operation_ && file.filename().string().ends_with(suffix_) && --count_ == 0) ::raise(SIGKILL);
        return 0;
    }

private:
    platform::FileOperation operation_;
    std::string suffix_;
    int count_;
};

// One point at which a restore or an import is killed, and the studies that must be listed
// afterwards: first when the folder is opened again, then when the same restore or import has been
// repeated.
struct TakeInKill {
    const char* name;
    bool import;  // else a restore of studies 1 and 2 into an empty database
    platform::FileOperation operation;
    const char* suffix;
    int count;
    std::vector<std::int32_t> listedAfterKill;
    std::vector<std::int32_t> listedAfterRetry;
};

void PrintTo(const TakeInKill& value, std::ostream* out) { *out << value.name; }

using platform::FileOperation;
// A study killed before it is fully listed is undone, so the retry starts from the same numbers.
// Once study 1 is listed it stays, and the retry takes in the whole archive again: 1 is kept and
// the archive's two studies become 2 and 3. The imports start with studies 1 and 2 stored, so the
// new one is 3 in both tries.
const TakeInKill kTakeInKills[] = {
    {"RestoreBeforeItsMarkerIsInPlace", false, FileOperation::Rename, ".incoming", 1, {}, {1, 2}},
    {"RestoreInTheMiddleOfTheStudyFile", false, FileOperation::WriteRest, ".study.part", 1, {}, {1, 2}},
    {"RestoreInTheMiddleOfTheRecording", false, FileOperation::WriteRest, ".ecg.part", 1, {}, {1, 2}},
    {"RestoreBeforeTheBeatsTakeTheirName", false, FileOperation::Rename, ".beats", 1, {}, {1, 2}},
    {"RestoreOnceThePatientIsListed", false, FileOperation::Rename, "STUDIES", 1, {}, {1, 2}},
    {"RestoreOnceTheStudyIsListed", false, FileOperation::Rename, "PATIENTS", 2, {1}, {1, 2, 3}},
    {"RestoreInTheSecondStudysRecording", false, FileOperation::WriteRest, ".ecg.part", 2, {1}, {1, 2, 3}},
    {"ImportBeforeTheRecordingTakesItsName", true, FileOperation::Rename, "00000003.ecg", 1, {1, 2}, {1, 2, 3}},
    {"ImportOnceThePatientIsListed", true, FileOperation::Rename, "STUDIES", 1, {1, 2}, {1, 2, 3}},
};

class TakeInKilled : public StudyArchiveTest, public ::testing::WithParamInterface<TakeInKill> {
protected:
    std::vector<std::int32_t> listed() {
        std::vector<std::int32_t> ids;
        StudyData record;
        for (bool more = database_->firstStudy(record); more; more = database_->nextStudy(record)) ids.push_back(record.id);
        return ids;
    }
    // No file of the folder is a remnant, every number of a file is listed, and every study listed opens.
    void expectNoRemnant() {
        // Three rules are checked: no file has a temporary name, each file that bears a study
        // number belongs to a listed study, and each listed study opens with its 2500 samples.
        // Names such as STUDIES have no number and skip the second rule.
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(name.ends_with(".part") || name.ends_with(".incoming") || name.find(".tmp") != std::string::npos)
                << name;
            if (const auto number = studyFileNumber(name)) {
                EXPECT_TRUE(database_->studyStatus(*number)) << name;
            }
        }
        // The numbers are gathered first and the studies opened afterwards, so opening and closing
        // them cannot disturb the walk through the list.
        for (const std::int32_t id : listed()) {
            study::TZazudiStudy* study = database_->openStudy(id);
            EXPECT_NE(study, nullptr) << id;
            if (study) {
                EXPECT_EQ(study->signal->getSampleCount(), 2500) << id;
            }
            database_->closeStudy(study);
        }
    }
    void takeIn(const std::filesystem::path& exported) {
        if (GetParam().import) {
            database_->importStudy(exported);
        } else {
            database_->restoreStudyArchive(archive());
        }
    }
};

TEST_P(TakeInKilled, LeavesNoRemnantAndTheNextTryTakesTheNextNumber) {
    const TakeInKill& row = GetParam();
    std::filesystem::path exported;
    // An import leaves studies 1 and 2 in the database, while a restore starts with them deleted;
    // the lists expected in the table depend on this.
    if (row.import) {
        exported = exportSecondStudy();
    } else {
        twoStudies();
        database_->archiveStudies({1, 2}, archive());
        database_->deleteStudy(1);
        database_->deleteStudy(2);
    }
    // The kill has to hit a real process, so the work is done in a forked child, which has its own
    // copy of the memory but shares the files. The parent waits for it before touching the folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child builds its own database instead of using the parent's. It leaves by _exit even
        // after an exception, so that it never returns into the test runner and carries on with
        // the remaining tests.
        TRawFileZazudiDatabase database;
        KillAt kill(row.operation, row.suffix, row.count);
        platform::setFileFaultHook(&kill);
        try {
            if (row.import) {
                database.importStudy(exported);
            } else {
                database.restoreStudyArchive(archive());
            }
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An ordinary exit means that the chosen operation never came up under that name or that
    // often, so the row would prove nothing. A change in how files are written or named shows up
    // here first.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the kill point was never reached";
    // Opening the folder anew is what has to clear the remains of the killed run, before the first
    // listing and without any other call.
    database_ = std::make_unique<TRawFileZazudiDatabase>();
    EXPECT_EQ(listed(), row.listedAfterKill);
    expectNoRemnant();
    // Without a fault this time: what was cleared away must not hinder the same restore or import,
    // nor leave a gap in the numbers.
    takeIn(exported);
    EXPECT_EQ(listed(), row.listedAfterRetry);
    expectNoRemnant();
}

INSTANTIATE_TEST_SUITE_P(Points, TakeInKilled, ::testing::ValuesIn(kTakeInKills),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StudyArchiveTest, ImportTakesEveryFileOfTheExportedStudy) {
    // 0 is what a successful import returns, although the study became number 3. In
    // restoreStudyArchive the same value means that nothing was taken in, so the two results must
    // not be read alike.
    EXPECT_EQ(database_->importStudy(exportSecondStudy()), 0);
    for (const std::string& extension : kExtensions) EXPECT_TRUE(std::filesystem::exists(folder_ / fileOf(3, extension)));
    study::TZazudiStudy* imported = database_->openStudy(3);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->properties["conclusion"], "Segundo");
    database_->closeStudy(imported);
}

// A small file the study can do without, damaged in the export: the study is taken in with the
// file made anew, the damaged one kept beside it, and the user told which and where.
TEST_F(StudyArchiveTest, ImportTakesInAStudyWhoseEditedValuesAreDamaged) {
    const std::filesystem::path exported = exportSecondStudy();
    // The text breaks off inside an attribute, so it cannot be read as XML, but it is still there
    // to be compared byte for byte with the copy kept.
    const std::string damaged = "<zazudiEditedResults><groupValue name='HEART_RATE/AVG_BPM_PER_HOUR' groupIn";
    std::ofstream(exported.string() + ".results", std::ios::binary | std::ios::trunc) << damaged;

    EXPECT_EQ(database_->importStudy(exported), 0);

    EXPECT_EQ(folder_.read(fileOf(3, ".results.bad")), damaged);
    // One message has to give both paths: the file that was made anew and the copy of the damaged
    // one.
    ASSERT_EQ(folder_.messages().errors.size(), 1u);
    const std::string& told = folder_.messages().errors[0];
    EXPECT_NE(told.find("(" + (folder_ / fileOf(3, ".results")).string() + ")"), std::string::npos) << told;
    EXPECT_NE(told.find("Copia del archivo dañado: " + (folder_ / fileOf(3, ".results.bad")).string()),
              std::string::npos)
        << told;
    study::TZazudiStudy* imported = database_->openStudy(3);
    ASSERT_NE(imported, nullptr);
    // The damage was dealt with at the import, so opening the study finds a sound file and has
    // nothing to set aside or report a second time.
    EXPECT_TRUE(imported->setAsideFiles.empty());
    EXPECT_FALSE(imported->editedResults->hasGroupValue("HEART_RATE/AVG_BPM_PER_HOUR", 0));
    database_->closeStudy(imported);
}

TEST_F(StudyArchiveTest, ImportTakesOnlyStudyFilesAndMakesThemOwnerOnly) {
    const std::filesystem::path exported = exportSecondStudy();
    for (const std::string& extension : kExtensions) {
        // Full rights on the exported files show that the import sets the rights itself: had it
        // copied them along with the files, they would not come out as read and write for the
        // owner only.
        std::filesystem::permissions(exported.string() + extension, std::filesystem::perms::all);
    }
    // Has the same base name as the study but an extension that is not a study's, so the import
    // must leave it where it is.
    std::ofstream(exported.string() + ".sh") << "echo";
    database_->importStudy(exported);
    EXPECT_FALSE(std::filesystem::exists(folder_ / fileOf(3, ".sh")));
    for (const std::string& extension : kExtensions) {
        const std::filesystem::perms rights = std::filesystem::status(folder_ / fileOf(3, extension)).permissions();
        EXPECT_EQ(rights, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write) << extension;
    }
}

} // namespace

namespace {

// A processed study of 20 beats a second apart, all in one class labelled N, stored and closed.
std::int32_t storeProcessedStudy(TRawFileZazudiDatabase& database, study::TZazudiStudy* study) {
    // The beats lie at 0.5, 1.5 and so on up to 19.5 s. The first has no beat before it, so its RR
    // is 0.0, and the others have 1.0.
    for (int i = 0; i < 20; ++i) {
        beats::TBeat beat(0, study->signal);
        beat.time = 0.5 + i;
        beat.setValue(beats::TBeat::RR, i == 0 ? 0.0 : 1.0);
        study->beatList->addBeat(beat);
    }
    beats::TBeatClass* normal = study->beatClassification->createNewClass();
    // The class refers to its beats by their position in the beat list, 0 to 19, so the beats have
    // to be added to that list first.
    for (std::int32_t i = 0; i < 20; ++i) normal->addBeat(i);
    study->beatClassification->labelClass(normal->getId(), "N");
    study->status = PROCESSED_STUDY;
    database.saveStudy(*study);
    // The number is read before the close, which ends the use of the pointer. The caller hands the
    // study over and goes on with the number only.
    const std::int32_t id = study->studyID;
    database.closeStudy(study);
    return id;
}

// Runs `edit` on the opened study in a child process that then dies as a killed program does:
// no destructor runs, nothing more is written.
void editThenDie(std::int32_t studyId, const std::function<void(study::TZazudiStudy&)>& edit) {
    // What the edit left in memory is lost with the child, so the parent finds only what the edit
    // itself got into the files. The edit runs on a study opened by the child, never on one the
    // parent holds.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TRawFileZazudiDatabase database;
        study::TZazudiStudy* study = database.openStudy(studyId);
        // An exit code of its own, so that a study that did not open can be told from an edit that
        // crashed in the status printed below.
        if (study == nullptr) ::_exit(3);
        edit(*study);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Every beat's record names the class that lists it.
void expectBeatsAndClassesAgree(study::TZazudiStudy& study) {
    // Turns the class lists round into a map from a beat to the class that lists it, then compares
    // that map with the class named in each beat's record.
    std::map<std::int32_t, std::int32_t> listedIn;
    const auto list = [&](const beats::TBeatClass* beatClass) {
        for (const std::int32_t id : beatClass->getBeatIds()) listedIn[id] = beatClass->getId();
    };
    // The default and the deleted class are added by hand, as the walk from getFirstClass is for
    // the other classes; without them, their beats would look unlisted.
    list(study.beatClassification->getDefaultClass());
    list(study.beatClassification->getDeletedClass());
    for (beats::TBeatClass* c = study.beatClassification->getFirstClass(); c; c = study.beatClassification->getNextClass()) {
        list(c);
    }
    for (std::int32_t i = 0; i < study.beatList->getCount(); ++i) {
        beats::TBeat beat;
        ASSERT_TRUE(study.beatList->getBeat(i, beat));
        // A beat that no class lists must have class 0 in its record.
        EXPECT_EQ(listedIn.count(i) ? listedIn[i] : 0, beat.classId) << "beat " << i;
    }
}

} // namespace

// Killed after a beat's record took a new class and before the class file did (a relabel half
// done): the study reopens with the two files agreeing, the half edit undone, and relabelling the
// beat again works and takes a class number no record used.
TEST_F(StudyLifecycleTest, AKillBetweenTheBeatRecordAndTheClassFileLeavesThemAgreeing) {
    const std::int32_t id = storeProcessedStudy(*database_, newStudy());
    // Does the first half of a relabel by hand: beat 5 gets the number of a new class and only the
    // beat list is flushed. The process then dies, and the class file knows nothing of that class.
    editThenDie(id, [](study::TZazudiStudy& study) {
        beats::TBeat beat;
        study.beatList->getBeat(5, beat);
        beat.classId = study.beatClassification->createNewClass()->getId();
        study.beatList->updateBeat(beat);
        study.beatList->flush();
    });
    database_ = std::make_unique<TRawFileZazudiDatabase>();
    study::TZazudiStudy* reopened = database_->openStudy(id);
    ASSERT_NE(reopened, nullptr);
    expectBeatsAndClassesAgree(*reopened);
    beats::TBeat beat;
    ASSERT_TRUE(reopened->beatList->getBeat(0, beat));
    const std::int32_t normal = beat.classId;
    // Classes are numbered upwards, so the new class of the half edit took the number after the
    // class labelled N.
    const std::int32_t stray = normal + 1;  // the number the half edit took
    ASSERT_TRUE(reopened->beatList->getBeat(5, beat));
    EXPECT_EQ(beat.classId, normal);
    reopened->moveBeatToNewClass(5, "V", true);
    ASSERT_TRUE(reopened->beatList->getBeat(5, beat));
    // If N is class 1, the half edit used 2, so the new class has to be 3 or more. Although the
    // half edit is undone, its number had been written to a record, and it must not come to mean
    // another class.
    EXPECT_GT(beat.classId, stray);
    EXPECT_EQ(reopened->beatClassification->getClass(beat.classId)->getLabel(), "V");
    expectBeatsAndClassesAgree(*reopened);
    database_->closeStudy(reopened);
}

// Killed once a relabel is done: the edit is in both files when the study reopens.
TEST_F(StudyLifecycleTest, ARelabelDoneSurvivesAKill) {
    const std::int32_t id = storeProcessedStudy(*database_, newStudy());
    // The child neither saves nor closes the study, so moveBeatToNewClass must have written both
    // files by the time it returns.
    editThenDie(id, [](study::TZazudiStudy& study) { study.moveBeatToNewClass(7, "V", true); });
    database_ = std::make_unique<TRawFileZazudiDatabase>();
    study::TZazudiStudy* reopened = database_->openStudy(id);
    ASSERT_NE(reopened, nullptr);
    expectBeatsAndClassesAgree(*reopened);
    beats::TBeat beat;
    ASSERT_TRUE(reopened->beatList->getBeat(7, beat));
    const beats::TBeatClass* moved = reopened->beatClassification->getClass(beat.classId);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->getLabel(), "V");
    // The new class holds beat 7 and no other: a relabel moves one beat and not the class it came
    // from.
    EXPECT_EQ(moved->getBeatIds(), std::vector<std::int32_t>{7});
    database_->closeStudy(reopened);
}

// Each file of a stored study is bounded by what its recording can hold (here 10 s of three
// channels: at most 164 beats, 10,010 events) and refused on its size before it is read, whatever
// the size: the events are kept aside and the study opens with a new list, while the beats and the
// classes, which the study cannot open without, fail the opening naming the file.
enum class Outcome { Opens, EventsSetAside, Unreadable };

// One file of a stored study, the size it is given, and what opening the study must then do. The
// size is a function, so it is worked out when the test runs and not while the table is being
// built.
struct StudyFileBoundCase {
    const char* name;
    const char* extension;
    std::uint64_t (*size)();  // the file is grown (sparse, zeros) or cut to this size
    Outcome outcome;
};

void PrintTo(const StudyFileBoundCase& row, std::ostream* out) { *out << row.name; }

// The 2500 samples of newStudy at 250 Hz. This has to change together with the length recorded
// there.
constexpr double kStoredRecordingS = 10.0;
constexpr std::uint64_t kBeatRecordBytes = 24 + 52 * 3;

// A beat takes 24 bytes and 52 for each of the three channels, 180 in all. The most that 10 s
// allow is one beat per 100 ms and 64 more, 164 beats, or 29,520 bytes after the header.
std::uint64_t beatFileOf(std::uint64_t beats) { return beats::TRawFileBeatList::headerBytes + beats * kBeatRecordBytes; }
std::uint64_t classFileLimit() {
    // Three channels, the template length at 250 Hz and the 20 beats that storeProcessedStudy
    // writes: the bound for the classes follows the beats actually stored, so the 20 has to match
    // that function.
    return beats::TRawFileBeatClassification::largestFile(3, beats::TBeatClass::templateLengthAt(250), 20);
}

class StudyFileBound : public StudyLifecycleTest, public ::testing::WithParamInterface<StudyFileBoundCase> {};

TEST_P(StudyFileBound, IsRefusedOnItsSizeBeforeItIsRead) {
    const StudyFileBoundCase& row = GetParam();
    const std::int32_t id = storeProcessedStudy(*database_, newStudy());
    const std::filesystem::path file = folder_ / fileOf(id, row.extension);
    const std::uint64_t size = row.size();
    // Sets the length without writing any data: a file that grows is filled with zeros that take
    // up no room on disk, which makes the 2 GB rows quick to prepare.
    platform::BinaryFile(file, platform::BinaryFile::Mode::OpenExisting).truncate(size);
    database_ = std::make_unique<TRawFileZazudiDatabase>();
    // Memory and time are measured around the opening only. Reading one of the 2 GB files whole
    // would go far beyond the 64 MiB allowed.
    const test::PeakMemory memory;
    const auto start = std::chrono::steady_clock::now();
    study::TZazudiStudy* study = nullptr;
    std::string refusedFile;
    try {
        study = database_->openStudy(id);
    } catch (const UnreadableStudyFile& error) {
        refusedFile = error.file().string();
        EXPECT_NE(error.detail().find(file.string()), std::string::npos) << error.detail();
    }
    EXPECT_LT(memory.grownBytes(), std::uint64_t{64} << 20);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    switch (row.outcome) {
    case Outcome::Opens:
        ASSERT_NE(study, nullptr);
        EXPECT_TRUE(study->setAsideFiles.empty());
        break;
    case Outcome::EventsSetAside: {
        ASSERT_NE(study, nullptr);
        EXPECT_EQ(study->eventList->getCount(), 0);
        ASSERT_EQ(study->setAsideFiles.size(), 1u);
        EXPECT_EQ(study->setAsideFiles[0].file, file);
        // The file set aside keeps its full size: it is moved out of the way as it was, not cut to
        // the bound, so nothing in it is lost.
        EXPECT_EQ(std::filesystem::file_size(study->setAsideFiles[0].keptAs), size);
        const std::string told = setAsideFilesMessage(study->setAsideFiles);
        EXPECT_NE(told.find(file.string()), std::string::npos) << told;
        break;
    }
    case Outcome::Unreadable:
        EXPECT_EQ(study, nullptr);
        EXPECT_EQ(refusedFile, file.string());
        break;
    }
    if (study != nullptr) database_->closeStudy(study);
    // A refused file must be left as it was found: the failed opening may not cut it, replace it
    // or move it away.
    if (row.outcome == Outcome::Unreadable) {
        EXPECT_EQ(std::filesystem::file_size(file), size);
    }
}

// Rows in pairs fix the bound from both sides: exactly at the limit the study opens, and just past
// it the file is refused. The beats go past by a whole record, 165 of them, so the size still fits
// the layout of the file and only the bound can be the reason.
INSTANTIATE_TEST_SUITE_P(
    Files, StudyFileBound,
    ::testing::Values(
        StudyFileBoundCase{"EventsAtTheLimit", ".events",
                           [] { return study::TRawFileZazudiEventList::largestFile(kStoredRecordingS); }, Outcome::Opens},
        StudyFileBoundCase{"EventsOneBytePast", ".events",
                           [] { return study::TRawFileZazudiEventList::largestFile(kStoredRecordingS) + 1; },
                           Outcome::EventsSetAside},
        // What was found: 94 s and 2.86 GB to open, then written back whole at the close.
        StudyFileBoundCase{"EventsSparseOf2GB", ".events", [] { return std::uint64_t{2} << 30; },
                           Outcome::EventsSetAside},
        StudyFileBoundCase{"BeatsAtTheLimit", ".beats", [] { return beatFileOf(beats::mostBeats(kStoredRecordingS)); },
                           Outcome::Opens},
        StudyFileBoundCase{"BeatsOneRecordPast", ".beats",
                           [] { return beatFileOf(beats::mostBeats(kStoredRecordingS) + 1); }, Outcome::Unreadable},
        StudyFileBoundCase{"BeatsSparseOf2GB", ".beats", [] { return std::uint64_t{2} << 30; }, Outcome::Unreadable},
        StudyFileBoundCase{"ClassesOneBytePast", ".class", [] { return classFileLimit() + 1; }, Outcome::Unreadable},
        // What was found: a 30-minute study's 1.26 GB class file, read whole before it was refused.
        StudyFileBoundCase{"ClassesSparseOf1_26GB", ".class", [] { return std::uint64_t{1'260'000'000}; },
                           Outcome::Unreadable}),
    [](const ::testing::TestParamInfo<StudyFileBoundCase>& info) { return std::string(info.param.name); });
