#include "DayBenchmark.h"

#include "OffscreenBenchmarks.h"

namespace zazudi::bench {

tools::ProcessedStudy& processedDay() {
    static tools::ScratchFolder work;
    static tools::ProcessedStudy study(tools::dayCard(work.path()));
    return study;
}

} // namespace zazudi::bench

int main(int argc, char* argv[]) {
    return zazudi::bench::runOffscreenBenchmarks(argc, argv, [] { zazudi::bench::processedDay(); });
}
