#include "DayBenchmark.h"

#include "study/TZazudiStudy.h"

namespace zazudi::bench {

tools::ProcessedStudy& processedDay() {
    // Declared before the study so that it is destroyed after it.
    static tools::ScratchFolder work;
    static tools::ProcessedStudy study(tools::dayCard(work.path()));
    return study;
}

study::TZazudiStudy& analysedDay() {
    // The initialiser runs once, so later calls skip the computation and return processedDay()'s
    // own study.
    static study::TZazudiStudy& study = []() -> study::TZazudiStudy& {
        study::TZazudiStudy& day = processedDay().study();
        day.updateResults(nullptr);
        return day;
    }();
    return study;
}

} // namespace zazudi::bench
