// The study list of the open-study dialog and the study organizer: every study of the index with
// its patient, on a database of 5,000 studies. The goal is well under a second for the listing.
#include <benchmark/benchmark.h>

#include "LargeDatabase.h"
#include "database/TRawFileZazudiDatabase.h"

using namespace zazudi::database;
using zazudi::bench::kLargeDatabaseStudies;
using zazudi::bench::largeDatabase;

namespace {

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
        if (listed != kLargeDatabaseStudies) state.SkipWithError("a study lost its patient");
    }
}
BENCHMARK(BM_ListStudiesWithPatients)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
