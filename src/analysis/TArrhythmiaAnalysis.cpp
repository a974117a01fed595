#include "analysis/TArrhythmiaAnalysis.h"

#include <algorithm>

#include "beats/TBeat.h"

namespace zazudi::analysis {
namespace {

// Beat times are whole milliseconds, and their difference in doubles can fall a few ulps short of
// the whole number of seconds it stands for (8.014 - 3.014 < 5.0): an episode of exactly the
// minimum duration would then be lost. Far below a millisecond, far above the rounding.
constexpr double kDurationTolerance = 1e-6;

} // namespace

TArrhythmiaAnalysis::TArrhythmiaAnalysis(int bradycardiaBpmLimit, int tachycardiaBpmLimit)
    : bradycardiaBPMLimit(bradycardiaBpmLimit), tachycardiaBPMLimit(tachycardiaBpmLimit),
      bradyEvents_(addResult<TEventList>("BRADY_EVENTS")), tachyEvents_(addResult<TEventList>("TACHY_EVENTS")),
      bradyCount_(addResult<TValue>("BRADY_COUNT")), tachyCount_(addResult<TValue>("TACHY_COUNT")),
      bradyCountPerHour_(addResult<TCountGroupTrend>("BRADY_COUNT_PER_HOUR")),
      tachyCountPerHour_(addResult<TCountGroupTrend>("TACHY_COUNT_PER_HOUR")),
      bradyBeatCountPerHour_(addResult<TSumGroupTrend>("BRADY_BEAT_COUNT_PER_HOUR")),
      tachyBeatCountPerHour_(addResult<TSumGroupTrend>("TACHY_BEAT_COUNT_PER_HOUR")) {}

void TArrhythmiaAnalysis::beginAnalysis() {
    bradyEvents_.events.clear();
    tachyEvents_.events.clear();
    bradyCount_.value = 0.0;
    tachyCount_.value = 0.0;
    sizeBins(bradyCountPerHour_, 1);
    sizeBins(tachyCountPerHour_, 1);
    sizeBins(bradyBeatCountPerHour_, 1);
    sizeBins(tachyBeatCountPerHour_, 1);
    episodeBeatCount_ = 0;
    episodeType_ = Episode::none;
    episodeExtremeBpm_ = 0.0;
    deletedBrady_.clear();
    deletedTachy_.clear();
    if (deletedEpisodes_) {
        deletedBrady_ = deletedEpisodes_("BRADY_EVENTS");
        deletedTachy_ = deletedEpisodes_("TACHY_EVENTS");
    }
}

void TArrhythmiaAnalysis::analyzeBeat(const beats::TBeat& beat) {
    const double r = beat.getValue(beats::TBeat::HeartRate);
    const double t = beat.time;
    // A rate of 0 or below (never computed) closes an open episode and opens none.
    if (episodeType_ == Episode::bradycardia) {
        if (r > 0.0 && r < bradycardiaBPMLimit) {
            ++episodeBeatCount_;
            if (r < episodeExtremeBpm_) episodeExtremeBpm_ = r;
        } else {
            closeEpisode({bradyEvents_, bradyCount_, bradyCountPerHour_, bradyBeatCountPerHour_, deletedBrady_}, t);
        }
    }
    if (episodeType_ == Episode::tachycardia) {
        if (r > 0.0 && r > tachycardiaBPMLimit) {
            ++episodeBeatCount_;
            if (r > episodeExtremeBpm_) episodeExtremeBpm_ = r;
        } else {
            closeEpisode({tachyEvents_, tachyCount_, tachyCountPerHour_, tachyBeatCountPerHour_, deletedTachy_}, t);
        }
    }
    // The beat that closed an episode may open one of the other kind at once.
    if (r > 0.0 && episodeType_ == Episode::none) {
        if (r > tachycardiaBPMLimit)
            episodeType_ = Episode::tachycardia;
        else if (r < bradycardiaBPMLimit)
            episodeType_ = Episode::bradycardia;
        else
            return;
        episodeBeatCount_ = 1;
        episodeStart_ = t;
        episodeExtremeBpm_ = r;
    }
}

void TArrhythmiaAnalysis::endAnalysis() {}

void TArrhythmiaAnalysis::closeEpisode(const EpisodeResults& results, double closingTime) {
    const double duration = closingTime - episodeStart_;
    const bool deleted = std::any_of(results.deleted.begin(), results.deleted.end(), [&](const EventStretch& stretch) {
        return stretch.covers(episodeStart_, duration);
    });
    if (!deleted && duration >= minimumEpisodeSeconds - kDurationTolerance) {
        TEvento event;
        event.set(episodeStart_, duration, episodeExtremeBpm_);
        results.events.events.push_back(event);
        results.count.value += 1.0;
        // The whole episode counts in the hour of its closing beat, also across an hour boundary.
        results.countPerHour.add(closingTime, 1.0);
        results.beatCountPerHour.add(closingTime, episodeBeatCount_);
    }
    episodeType_ = Episode::none;
    episodeBeatCount_ = 0;
    episodeExtremeBpm_ = 0.0;
}

} // namespace zazudi::analysis
