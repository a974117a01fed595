#pragma once

#include <functional>

namespace zazudi::bench {

// The main of a benchmark program that draws: an application object on the offscreen platform
// (unless QT_QPA_PLATFORM names another), then `prepare` (building shared data outside the timed
// runs), then every benchmark the command line selects.
int runOffscreenBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {});

} // namespace zazudi::bench
