// The study list of the open-study dialog and the study organizer: every study of the index with
// its patient, on a database of 5,000 studies. The goal is well under a second for the listing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "database/IndexFormats.h"
#include "database/RecordIndex.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"

using namespace zazudi::database;

namespace {

constexpr std::int32_t kStudies = 5000;

// A data folder below a temporary root, with the two indexes of kStudies studies, for the run.
class LargeDatabase {
public:
    LargeDatabase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zazudi-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        zazudi::platform::setFolders(std::make_shared<zazudi::platform::RootedFolders>(root_, root_));
        const std::filesystem::path folder = zazudi::platform::dataFolder();
        zazudi::platform::createPrivateFolder(folder);
        RecordIndex<StudyData> studies(folder, kStudyIndexFormat);
        RecordIndex<PatientData> patients(folder, kPatientIndexFormat);
        for (std::int32_t id = 1; id <= kStudies; ++id) {
            StudyData study;
            study.id = study.patientId = id;
            study.status = PROCESSED_STUDY;
            study.studyDateTime = "20240301101500";
            study.ECGChannelNames = "0=I;1=II;2=V5;";
            study.doctorName = "Dra. Núñez";
            study.conclusion = "Ritmo sinusal con extrasístoles ventriculares aisladas.";
            studies.append(study);
            PatientData patient;
            patient.id = id;
            patient.name = "Íñigo";
            patient.surname = "García Pérez";
            patient.hospitalID = "HC-000123";
            patients.append(patient);
        }
        studies.save();
        patients.save();
    }
    ~LargeDatabase() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
};

LargeDatabase& largeDatabase() {
    static LargeDatabase database;
    return database;
}

void BM_OpenDatabase(benchmark::State& state) {
    largeDatabase();
    for (auto _ : state) {
        TRawFileZazudiDatabase database;
        benchmark::DoNotOptimize(&database);
    }
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond);

void BM_ListStudiesWithPatients(benchmark::State& state) {
    largeDatabase();
    TRawFileZazudiDatabase database;
    for (auto _ : state) {
        std::int32_t listed = 0;
        StudyData study;
        PatientData patient;
        for (bool more = database.firstStudy(study); more; more = database.nextStudy(study)) {
            if (database.findPatient(study.patientId, patient)) ++listed;
            benchmark::DoNotOptimize(patient);
        }
        if (listed != kStudies) state.SkipWithError("a study lost its patient");
    }
}
BENCHMARK(BM_ListStudiesWithPatients)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
