/*
 * Builds the shared day before any benchmark is timed.
 */
#include "DayBenchmark.h"
#include "OffscreenBenchmarks.h"

int main(int argc, char* argv[]) {
    return zazudi::bench::runOffscreenBenchmarks(argc, argv, [] { zazudi::bench::processedDay(); });
}
