// The study report of a processed day prepared as the report frame prepares it: a new form on the
// report template, bound to the study (options read, views placed, texts translated), then every
// page prepared with its tables, trends, histograms, plots and event strips. Full disclosure off, as
// the default options have it.
#include <benchmark/benchmark.h>

#include <memory>

#include "DayBenchmark.h"
#include "OffscreenBenchmarks.h"
#include "platform/Prompts.h"
#include "report/form/TFormZazudiReport.h"
#include "study/TZazudiStudy.h"

namespace zazudi::report::form {
namespace {

void BM_PrepareDayReport(benchmark::State& state) {
    study::TZazudiStudy& day = bench::analysedDay();
    database::TZazudiDatabase& database = bench::processedDay().database();
    platform::SilentPrompts prompts;
    int sheets = 0;
    for (auto _ : state) {
        TFormZazudiReport form(database);
        form.setStudy(&day);
        const std::unique_ptr<engine::PreparedReport> prepared = form.prepare(prompts);
        sheets = prepared ? static_cast<int>(prepared->sheets().size()) : 0;
        benchmark::DoNotOptimize(prepared.get());
    }
    state.counters["sheets"] = sheets;
}
BENCHMARK(BM_PrepareDayReport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace zazudi::report::form

int main(int argc, char** argv) {
    return zazudi::bench::runOffscreenBenchmarks(argc, argv, [] { zazudi::bench::analysedDay(); });
}
