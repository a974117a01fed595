// The study and patient indexes as they grow to their bound: the database's start-up, which reads
// both whole, and the index part of every save of a study, which appends what changed to each
// index's journal and syncs it. Beside them, measured in the same run, what they cost before: the
// indexes read through a whole document with its field searches, and both rewritten whole at every
// save (written to a temporary file, synced and renamed). The fold of the journals into their
// indexes, on a thread of its own, is measured through the saves that take it and at a close that
// comes while it writes; the whole write beside them is what the save or the close that folded
// paid before. The budgets: start-up within a second, a save and a close within 100 ms.
//
// Every record is filled as a processed study fills it, with a conclusion of a few lines; the
// largest case is RecordIndex::kMaxRecords studies. A record may hold far more (a conclusion of up
// to 256 KB), so these are the indexes of a real workstation of that many studies, not the largest
// file the reader takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <unistd.h>

#include "database/DatabaseXml.h"
#include "database/IndexFormats.h"
#include "database/PatientRecordXml.h"
#include "database/RecordIndex.h"
#include "database/StudyFiles.h"
#include "database/StudyRecordXml.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/Cp1252Xml.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"

using namespace zazudi;
using namespace zazudi::database;

namespace {

constexpr std::size_t kConclusionBytes = 600;  // a few lines of rich text

StudyData studyRecord(std::int32_t id) {
    StudyData study;
    study.id = study.patientId = id;
    study.status = PROCESSED_STUDY;
    study.studyDateTime = "20240301101500";
    study.recordingDateTime = "20240229093000";
    study.ECGSampleFormat = "8 bits";
    study.ECGSamplingRate = "250";
    study.ECGChannels = "3";
    study.ECGChannelNames = "0=I;1=II;2=V5;";
    study.ECGChannelGains = "0=1;1=1;2=1;";
    study.ECGResolution = "25";
    study.ECGGainMin = "-127";
    study.ECGGainMax = "127";
    study.patientAge = "67";
    study.patientWeight = "78";
    study.patientHeight = "172";
    study.institutionName = "Hospital Universitario de Cardiología";
    study.doctorName = "Dra. Núñez";
    study.referringDoctorName = "Dr. Álvarez Fernández";
    study.treatment = "Bisoprolol 2,5 mg";
    study.indication = "Palpitaciones nocturnas y mareo";
    study.comments = "Retirado el registrador a las 24 horas";
    std::string conclusion = "{\\rtf1\\ansi Ritmo sinusal con extrasístoles ventriculares aisladas. ";
    while (conclusion.size() + 1 < kConclusionBytes) conclusion += "Sin pausas. ";
    conclusion.resize(kConclusionBytes - 1);
    study.conclusion = conclusion + "}";
    return study;
}

PatientData patientRecord(std::int32_t id) {
    PatientData patient;
    patient.id = id;
    patient.name = "María José";
    patient.surname = "García Pérez " + std::to_string(id);
    patient.gender = "F";
    patient.birthDate = "19570412";
    patient.personID = "12345678Z";
    patient.hospitalID = "HC-000123";
    patient.socialSecurity = "28/12345678/90";
    patient.address = "Calle de la Fuente del Berro, 12, 3º B";
    patient.city = "Madrid";
    patient.state = "Madrid";
    patient.phoneNumber = "+34 600 123 456";
    patient.paceMakerModel = "";
    return patient;
}

// A data folder below a temporary root holding both indexes of the number of studies; the folder
// is made again when a benchmark asks for another number, and removed when the program ends.
class Indexes {
public:
    static Indexes& of(std::size_t records) {
        static std::unique_ptr<Indexes> made;
        if (!made || made->records_ != records) {
            made.reset();
            made.reset(new Indexes(records));
        }
        return *made;
    }
    ~Indexes() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path folder() const { return platform::dataFolder(); }

    // The files of each processed study beside the indexes, empty: a start-up lists them all. Made
    // once per folder, on first asking, so that the index benchmarks before run as they did.
    void makeStudyFiles() {
        if (studyFilesMade_) return;
        for (std::size_t i = 1; i <= records_; ++i) {
            for (const char* extension : kStudyFileExtensions) {
                const std::filesystem::path file = studyFilePath(folder(), static_cast<std::int32_t>(i), extension);
                platform::BinaryFile(file, platform::BinaryFile::Mode::CreateOrTruncate).close();
            }
        }
        studyFilesMade_ = true;
    }
    std::uintmax_t studyBytes() const { return std::filesystem::file_size(folder() / kStudyIndexFormat.fileName); }
    std::uintmax_t patientBytes() const { return std::filesystem::file_size(folder() / kPatientIndexFormat.fileName); }

private:
    explicit Indexes(std::size_t records) : records_(records) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zazudi-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        platform::setFolders(std::make_shared<platform::RootedFolders>(root_, root_));
        platform::createPrivateFolder(folder());
        RecordIndex<StudyData> studies(folder(), kStudyIndexFormat);
        RecordIndex<PatientData> patients(folder(), kPatientIndexFormat);
        for (std::size_t i = 1; i <= records; ++i) {
            const auto id = static_cast<std::int32_t>(i);
            studies.append(studyRecord(id));
            patients.append(patientRecord(id));
        }
        studies.save();
        patients.save();
    }

    std::size_t records_;
    std::filesystem::path root_;
    bool studyFilesMade_ = false;
};

void reportSizes(benchmark::State& state, const Indexes& indexes) {
    state.counters["STUDIES_MB"] = static_cast<double>(indexes.studyBytes()) / 1e6;
    state.counters["PATIENTS_MB"] = static_cast<double>(indexes.patientBytes()) / 1e6;
}

// The database's start-up: both indexes read, and the folder looked over for what a crash left.
void BM_StartUp(benchmark::State& state) {
    const Indexes& indexes = Indexes::of(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        TRawFileZazudiDatabase database;
        benchmark::DoNotOptimize(&database);
    }
    reportSizes(state, indexes);
}

// The same with every study's files beside the indexes, as on a workstation: the look over the
// folder for what a crash left lists seven files per study.
void BM_StartUpWithStudyFiles(benchmark::State& state) {
    Indexes& indexes = Indexes::of(static_cast<std::size_t>(state.range(0)));
    indexes.makeStudyFiles();
    for (auto _ : state) {
        TRawFileZazudiDatabase database;
        benchmark::DoNotOptimize(&database);
    }
    reportSizes(state, indexes);
}

// The reading of both indexes as start-up did it before the scan: each file transcoded, parsed
// into a document and every field searched for in its record.
template <typename Record>
std::size_t readThroughDocument(const std::filesystem::path& file, const char* recordName,
                                bool (*read)(pugi::xml_node, Record&)) {
    pugi::xml_document document;
    platform::parseCp1252Xml(platform::readWholeFile(file), document, file.string());
    std::vector<Record> records;
    for (const pugi::xml_node element : document.document_element().children(recordName)) {
        Record record;
        if (read(element, record)) records.push_back(record);
    }
    return records.size();
}

void BM_ReadThroughDocument(benchmark::State& state) {
    const Indexes& indexes = Indexes::of(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(readThroughDocument<StudyData>(indexes.folder() / kStudyIndexFormat.fileName,
                                                                kStudyIndexFormat.recordName, readStudyData));
        benchmark::DoNotOptimize(readThroughDocument<PatientData>(indexes.folder() / kPatientIndexFormat.fileName,
                                                                  kPatientIndexFormat.recordName, readPatientData));
    }
    reportSizes(state, indexes);
}

// Both indexes saved as a save goes (journal or whole file), or each written whole.
template <bool whole>
void saveBoth(RecordIndex<StudyData>& studies, RecordIndex<PatientData>& patients) {
    if (whole) {
        studies.saveWhole();
        patients.saveWhole();
    } else {
        studies.save();
        patients.save();
    }
}

// What a save of one study (its record changed) writes of the indexes: one journal entry each;
// with whole, both rewritten, as before the journal.
template <bool whole>
void BM_SaveChangedStudy(benchmark::State& state) {
    const auto records = static_cast<std::int32_t>(state.range(0));
    const Indexes& indexes = Indexes::of(static_cast<std::size_t>(records));
    RecordIndex<StudyData> studies(indexes.folder(), kStudyIndexFormat);
    RecordIndex<PatientData> patients(indexes.folder(), kPatientIndexFormat);
    studies.load();
    patients.load();
    StudyData study = *studies.find(records / 2);
    PatientData patient = patientRecord(records / 2);
    int round = 0;
    for (auto _ : state) {
        study.comments = "Revisado " + std::to_string(++round);
        patient.phoneNumber = "+34 600 000 " + std::to_string(round % 1000);
        studies.replaceFirst(study);
        patients.replaceFirst(patient);
        saveBoth<whole>(studies, patients);
    }
    reportSizes(state, indexes);
}

// What adding a study (a restore, a new study) writes: a record appended to each index, then both
// saved; the record is taken out again outside the measure, so that the indexes stay as they were.
template <bool whole>
void BM_SaveAddedStudy(benchmark::State& state) {
    const auto records = static_cast<std::int32_t>(state.range(0));
    const Indexes& indexes = Indexes::of(static_cast<std::size_t>(records));
    RecordIndex<StudyData> studies(indexes.folder(), kStudyIndexFormat);
    RecordIndex<PatientData> patients(indexes.folder(), kPatientIndexFormat);
    studies.load();
    patients.load();
    const StudyData last = *studies.find(records);
    studies.removeFirst(last.id);
    patients.removeFirst(last.id);
    for (auto _ : state) {
        studies.append(last);
        patients.append(patientRecord(last.id));
        saveBoth<whole>(studies, patients);
        state.PauseTiming();
        studies.removeFirst(last.id);
        patients.removeFirst(last.id);
        studies.save();
        patients.save();
        state.ResumeTiming();
    }
    studies.append(last);
    studies.save();
    patients.append(patientRecord(last.id));
    patients.save();
    reportSizes(state, indexes);
}

// Both indexes written whole as saveWhole wrote them before they were formatted straight into
// their bytes: a document of every record, serialized to UTF-8, transcoded to ISO-8859-1, then
// written to a temporary file, synced and renamed.
template <typename Record>
void writeThroughDocument(const std::filesystem::path& file, const IndexFormat<Record>& format,
                          void (*write)(pugi::xml_node, const Record&), const std::vector<Record>& records) {
    pugi::xml_document document;
    pugi::xml_node root = startDocument(document, format.rootName);
    for (const Record& record : records) write(root.append_child(format.recordName), record);
    platform::replaceFileAtomically(file, platform::serializeCp1252Xml(document));
}

// The fold: both indexes written whole, as the close does once their journals have grown, and a
// save whose journal would pass its bound; before, through the document.
template <bool throughDocument>
void BM_WriteWhole(benchmark::State& state) {
    const Indexes& indexes = Indexes::of(static_cast<std::size_t>(state.range(0)));
    RecordIndex<StudyData> studies(indexes.folder(), kStudyIndexFormat);
    RecordIndex<PatientData> patients(indexes.folder(), kPatientIndexFormat);
    studies.load();
    patients.load();
    for (auto _ : state) {
        if (throughDocument) {
            writeThroughDocument(studies.file(), kStudyIndexFormat, writeStudyData, studies.records());
            writeThroughDocument(patients.file(), kPatientIndexFormat, writePatientData, patients.records());
        } else {
            studies.saveWhole();
            patients.saveWhole();
        }
    }
    reportSizes(state, indexes);
}

// One save of a reviewed study, the save-th of a run: its record and its patient's changed.
void saveReviewed(RecordIndex<StudyData>& studies, RecordIndex<PatientData>& patients, std::int64_t save) {
    const auto records = static_cast<std::int64_t>(studies.records().size());
    StudyData study = *studies.find(1 + static_cast<std::int32_t>(save % records));
    study.comments = "Revisado " + std::to_string(save);
    studies.replaceFirst(study);
    patients.replaceFirst(patientRecord(study.id));
    saveBoth<false>(studies, patients);
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The journals' bound lowered, so that a few saves reach the fold: the fold costs what the
// records make, not what the journal holds.
constexpr IndexSaveLimits kFoldSoon{.foldBytes = 64 * 1024};

std::uintmax_t journalBytes(const std::filesystem::path& journal) {
    std::error_code noJournal;
    const std::uintmax_t bytes = std::filesystem::file_size(journal, noJournal);
    return noJournal ? 0 : bytes;
}

// Saves one study at a time, a tenth of a second apart, until both indexes have begun a fold and
// taken it (the journal written again for the fold's file shrinks): the iteration's time is the
// longest save. The counters set the saves that took a step of a fold's end (the rename of its
// file, then the journal written again) beside the others, whose longest is the disk's own tail
// under the machine's load, and give the time from the fold's first save to its last.
void BM_SavesThroughAFold(benchmark::State& state) {
    const Indexes& indexes = Indexes::of(static_cast<std::size_t>(state.range(0)));
    RecordIndex<StudyData> studies(indexes.folder(), kStudyIndexFormat, kFoldSoon);
    RecordIndex<PatientData> patients(indexes.folder(), kPatientIndexFormat, kFoldSoon);
    studies.load();
    patients.load();
    std::int64_t save = 0;
    double longestStepMs = 0;
    double longestOtherMs = 0;
    for (auto _ : state) {
        const std::int64_t first = save;
        std::optional<std::chrono::steady_clock::time_point> foldBegun;
        bool studiesFolded = false;
        bool patientsFolded = false;
        std::vector<double> savesMs;
        std::vector<bool> steps;  // a save that shrinks the journal and the one before it, which took the fold
        while (!studiesFolded || !patientsFolded) {
            const std::uintmax_t studyJournal = journalBytes(studies.journalFile());
            const std::uintmax_t patientJournal = journalBytes(patients.journalFile());
            const auto start = std::chrono::steady_clock::now();
            saveReviewed(studies, patients, save++);
            savesMs.push_back(millisecondsSince(start));
            steps.push_back(false);
            if (!foldBegun && journalBytes(studies.journalFile()) >= kFoldSoon.foldBytes / 2) foldBegun = start;
            const bool studiesShrank = journalBytes(studies.journalFile()) < studyJournal;
            const bool patientsShrank = journalBytes(patients.journalFile()) < patientJournal;
            if ((studiesShrank || patientsShrank) && steps.size() > 1) steps[steps.size() - 2] = steps.back() = true;
            studiesFolded = studiesFolded || studiesShrank;
            patientsFolded = patientsFolded || patientsShrank;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        double worstMs = 0;
        for (std::size_t i = 0; i < savesMs.size(); ++i) {
            worstMs = std::max(worstMs, savesMs[i]);
            double& longest = steps[i] ? longestStepMs : longestOtherMs;
            longest = std::max(longest, savesMs[i]);
        }
        state.SetIterationTime(worstMs / 1000);
        state.counters["saves"] = static_cast<double>(save - first);
        state.counters["fold_round_ms"] = foldBegun ? millisecondsSince(*foldBegun) : 0;
    }
    state.counters["longest_fold_step_ms"] = longestStepMs;
    state.counters["longest_other_save_ms"] = longestOtherMs;
    reportSizes(state, indexes);
}

// The close of both indexes as their folds write: a fold still writing is stopped and its file
// removed, one that has written its file gives it the index's name. Beside it, the close of both
// without a fold.
void BM_CloseDuringFold(benchmark::State& state) {
    const Indexes& indexes = Indexes::of(static_cast<std::size_t>(state.range(0)));
    std::int64_t save = 0;
    for (auto _ : state) {
        auto studies = std::make_unique<RecordIndex<StudyData>>(indexes.folder(), kStudyIndexFormat, kFoldSoon);
        auto patients = std::make_unique<RecordIndex<PatientData>>(indexes.folder(), kPatientIndexFormat, kFoldSoon);
        studies->load();
        patients->load();
        while (journalBytes(studies->journalFile()) < kFoldSoon.foldBytes / 2 ||
               journalBytes(patients->journalFile()) < kFoldSoon.foldBytes / 2) {
            saveReviewed(*studies, *patients, save++);
        }
        // Some records into the fold, the file begun.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto start = std::chrono::steady_clock::now();
        studies.reset();
        patients.reset();
        state.SetIterationTime(millisecondsSince(start) / 1000);
        // Folded again, so that the next iteration begins with the indexes alone; their close,
        // without a journal or a fold, is what freeing the records costs.
        studies = std::make_unique<RecordIndex<StudyData>>(indexes.folder(), kStudyIndexFormat);
        patients = std::make_unique<RecordIndex<PatientData>>(indexes.folder(), kPatientIndexFormat);
        studies->load();
        patients->load();
        studies->saveWhole();
        patients->saveWhole();
        const auto plain = std::chrono::steady_clock::now();
        studies.reset();
        patients.reset();
        state.counters["close_without_fold_ms"] = millisecondsSince(plain);
    }
    reportSizes(state, indexes);
}

// The start-up's reading of both indexes with the largest journal a save leaves (a save that would
// pass it folds): one changed study and patient per save, as many saves as fit.
void BM_LoadWithFullJournal(benchmark::State& state) {
    const auto records = static_cast<std::int32_t>(state.range(0));
    const Indexes& indexes = Indexes::of(static_cast<std::size_t>(records));
    // The fold, begun at half of its bound, kept from emptying the journal being filled.
    constexpr IndexSaveLimits kNoFold{.foldBytes = 2 * IndexSaveLimits{}.foldBytes};
    std::int64_t saves = 0;
    {
        RecordIndex<StudyData> studies(indexes.folder(), kStudyIndexFormat, kNoFold);
        RecordIndex<PatientData> patients(indexes.folder(), kPatientIndexFormat, kNoFold);
        studies.load();
        patients.load();
        const std::uintmax_t foldBytes = IndexSaveLimits{}.foldBytes;
        std::uintmax_t journal = 0;
        // Stops a save short of the fold: a save costs some 2 KB of the study journal.
        while (journal + 16 * 1024 < foldBytes) {
            saveReviewed(studies, patients, saves);
            std::error_code noJournal;
            journal = std::filesystem::file_size(studies.journalFile(), noJournal);
            ++saves;
        }
    }
    for (auto _ : state) {
        RecordIndex<StudyData> studies(indexes.folder(), kStudyIndexFormat);
        RecordIndex<PatientData> patients(indexes.folder(), kPatientIndexFormat);
        studies.load();
        patients.load();
        benchmark::DoNotOptimize(studies.records().data());
    }
    state.counters["saves"] = static_cast<double>(saves);
    // Folded again, so that the benchmarks after this one start from the indexes alone.
    RecordIndex<StudyData> studies(indexes.folder(), kStudyIndexFormat);
    RecordIndex<PatientData> patients(indexes.folder(), kPatientIndexFormat);
    studies.load();
    patients.load();
    studies.saveWhole();
    patients.saveWhole();
    reportSizes(state, indexes);
}

} // namespace

// Each number of studies in turn, its benchmarks over one folder before the next is made.
int main(int argc, char** argv) {
    for (const std::int64_t records : {std::int64_t{2000}, std::int64_t{10000}, std::int64_t{20000}, std::int64_t{50000},
                                       static_cast<std::int64_t>(RecordIndex<StudyData>::kMaxRecords)}) {
        for (const auto& [name, function] : {std::pair{"BM_StartUp", &BM_StartUp},
                                             std::pair{"BM_ReadThroughDocument", &BM_ReadThroughDocument},
                                             std::pair{"BM_SaveChangedStudy", &BM_SaveChangedStudy<false>},
                                             std::pair{"BM_SaveChangedStudyWhole", &BM_SaveChangedStudy<true>},
                                             std::pair{"BM_SaveAddedStudy", &BM_SaveAddedStudy<false>},
                                             std::pair{"BM_SaveAddedStudyWhole", &BM_SaveAddedStudy<true>},
                                             std::pair{"BM_WriteWhole", &BM_WriteWhole<false>},
                                             std::pair{"BM_WriteWholeThroughDocument", &BM_WriteWhole<true>}}) {
            benchmark::RegisterBenchmark(name, function)->Arg(records)->Unit(benchmark::kMillisecond)->UseRealTime();
        }
        for (const auto& [name, function] : {std::pair{"BM_SavesThroughAFold", &BM_SavesThroughAFold},
                                             std::pair{"BM_CloseDuringFold", &BM_CloseDuringFold}}) {
            benchmark::RegisterBenchmark(name, function)->Arg(records)->Unit(benchmark::kMillisecond)->UseManualTime();
        }
        // Last for its number: the files stay in the folder once made.
        benchmark::RegisterBenchmark("BM_StartUpWithStudyFiles", &BM_StartUpWithStudyFiles)
            ->Arg(records)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // Some four thousand synced saves fill the journal: at the bound alone.
    benchmark::RegisterBenchmark("BM_LoadWithFullJournal", &BM_LoadWithFullJournal)
        ->Arg(static_cast<std::int64_t>(RecordIndex<StudyData>::kMaxRecords))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
