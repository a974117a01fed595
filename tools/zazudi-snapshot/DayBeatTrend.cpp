#include "DayBeatTrend.h"

#include "beats/TBeatList.h"
#include "study/TZazudiStudy.h"

namespace zazudi::tools {

DayBeatTrend::DayBeatTrend(study::TZazudiStudy& study, double signalStart, beats::TBeat::Value which) {
    constexpr double kSecondsPerDay = 86400.0;
    beats::TBeat beat;
    const int count = study.beatList->getCount();
    times_.reserve(static_cast<std::size_t>(count));
    values_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (!study.beatList->getBeat(i, beat) || !beat.valid) continue;
        const double value = beat.getValue(which);
        // A beat without a heart rate (0) has none to show, as the heart-rate analysis leaves it out.
        if (which == beats::TBeat::HeartRate && value <= 0.0) continue;
        times_.push_back(signalStart + beat.time / kSecondsPerDay);
        values_.push_back(value);
    }
}

} // namespace zazudi::tools
