// Deleting a thousand events of one category in the arrhythmia view of a processed day, as a
// physician who selects every row of a long list and deletes them: the beat edits, the event list
// and count, the one notice to the study's observers, the tree and list rebuilt, the next row
// selected. The day is taken through the workstation's road once before any timing (ZAZUDI_DAY_CARD
// names its card, as for the component benchmarks; otherwise the shared records are joined into
// one), which leaves its analyses registered and computed. Each iteration writes a thousand ventricular pairs over fresh
// beats of the day into the results, outside the timing.
#include <QListWidget>
#include <benchmark/benchmark.h>
#include <vector>

#include "DayBenchmark.h"
#include "OffscreenBenchmarks.h"
#include "analysis/TEventList.h"
#include "analysis/TValue.h"
#include "beats/TBeat.h"
#include "beats/TBeatList.h"
#include "study/TZazudiStudy.h"
#include "views/ArrhythmiaCategories.h"
#include "views/TFrameArrhythmia.h"

namespace {

using namespace zazudi;

constexpr int kEvents = 1000;
constexpr int kPairsNode = 1;
constexpr int kPairsCode = 0;

using bench::processedDay;

// The day as the road left it: its analyses registered and computed.
study::TZazudiStudy& analysedDay() {
    return processedDay().study();
}

// kEvents pairs of two valid beats each from the beat `from` on, each ending at the valid beat that
// follows it, as the ventricular analysis records a pair; the id after the last beat used.
std::int32_t writePairs(study::TZazudiStudy& study, std::int32_t from) {
    const views::ArrhythmiaCategory& pairs = *views::ArrhythmiaCategories::find(kPairsCode);
    std::vector<analysis::TEvento>& events = views::ArrhythmiaCategories::eventsOf(study, pairs)->events;
    events.clear();
    beats::TBeat first;
    beats::TBeat second;
    beats::TBeat after;
    std::int32_t id = from;
    while (static_cast<int>(events.size()) < kEvents && study.beatList->getNextValidBeat(id, first) &&
           study.beatList->getNextValidBeat(first.id, second) && study.beatList->getNextValidBeat(second.id, after)) {
        analysis::TEvento pair;
        pair.set(first.time, after.time - first.time, 2.0);
        events.push_back(pair);
        id = after.id;
    }
    views::ArrhythmiaCategories::countOf(study, pairs)->value = static_cast<double>(events.size());
    return id;
}

void BM_DeleteThousandPairs(benchmark::State& state) {
    study::TZazudiStudy& study = analysedDay();
    views::TFrameArrhythmia frame;
    frame.setStudy(&study);
    std::int32_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        next = writePairs(study, next);
        frame.updateTree();
        frame.selectNode(kPairsNode);
        frame.listArrhythmia().selectAll();
        if (frame.listArrhythmia().count() != kEvents) state.SkipWithError("the day has too few beats left");
        state.ResumeTiming();
        frame.deleteEvents();
    }
    frame.setStudy(nullptr);
}
BENCHMARK(BM_DeleteThousandPairs)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ListThousandPairs(benchmark::State& state) {
    study::TZazudiStudy& study = analysedDay();
    writePairs(study, 0);
    views::TFrameArrhythmia frame;
    frame.setStudy(&study);
    frame.selectNode(kPairsNode);
    for (auto _ : state) frame.updateList();
    frame.setStudy(nullptr);
}
BENCHMARK(BM_ListThousandPairs)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    return zazudi::bench::runOffscreenBenchmarks(argc, argv, [] { analysedDay(); });
}
