#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "analysis/EventStretch.h"
#include "analysis/TCountGroupTrend.h"
#include "analysis/TEventList.h"
#include "analysis/TSumGroupTrend.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"

namespace zazudi::analysis {

// "ARRHYTHMIA": bradycardia and tachycardia episodes. An episode is a run of consecutive valid
// beats whose heart rate stays strictly below the bradycardia limit (above the tachycardia
// limit); the first beat that no longer does closes it, and it is recorded when it lasted at
// least 5 s from its first beat to that closing beat. Beat types play no part. An episode lying
// within one the physician deleted is not recorded: no beat edit tells it apart, so the deletions
// are asked for at every run.
class TArrhythmiaAnalysis : public TZazudiAnalysis {
public:
    TArrhythmiaAnalysis(int bradycardiaBpmLimit, int tachycardiaBpmLimit);

    void beginAnalysis() override;
    void analyzeBeat(const beats::TBeat& beat) override;
    void endAnalysis() override;

    // The stretches of the episodes the physician deleted, by the key of their event list
    // ("BRADY_EVENTS", "TACHY_EVENTS"). Asked at every beginAnalysis, so that a deletion made since
    // the last run counts; without a source every episode is recorded.
    using DeletedEpisodes = std::function<std::vector<EventStretch>(std::string_view eventsKey)>;
    void setDeletedEpisodes(DeletedEpisodes source) { deletedEpisodes_ = std::move(source); }

    // Read by the arrhythmia view to caption its categories.
    const int bradycardiaBPMLimit;
    const int tachycardiaBPMLimit;

    static constexpr double minimumEpisodeSeconds = 5.0;

private:
    enum class Episode { none, bradycardia, tachycardia };

    struct EpisodeResults {
        TEventList& events;
        TValue& count;
        TCountGroupTrend& countPerHour;
        TSumGroupTrend& beatCountPerHour;
        const std::vector<EventStretch>& deleted;
    };

    void closeEpisode(const EpisodeResults& results, double closingTime);

    TEventList& bradyEvents_;                 // "BRADY_EVENTS": value = lowest rate of the episode
    TEventList& tachyEvents_;                 // "TACHY_EVENTS": value = highest rate of the episode
    TValue& bradyCount_;                      // "BRADY_COUNT"
    TValue& tachyCount_;                      // "TACHY_COUNT"
    TCountGroupTrend& bradyCountPerHour_;     // "BRADY_COUNT_PER_HOUR": in the closing beat's hour
    TCountGroupTrend& tachyCountPerHour_;     // "TACHY_COUNT_PER_HOUR"
    TSumGroupTrend& bradyBeatCountPerHour_;   // "BRADY_BEAT_COUNT_PER_HOUR": the episode's beats
    TSumGroupTrend& tachyBeatCountPerHour_;   // "TACHY_BEAT_COUNT_PER_HOUR"

    DeletedEpisodes deletedEpisodes_;
    std::vector<EventStretch> deletedBrady_;  // as the source gave them at the run's beginning
    std::vector<EventStretch> deletedTachy_;

    int episodeBeatCount_ = 0;  // the opening beat and every beat that continued it
    double episodeStart_ = 0.0;
    Episode episodeType_ = Episode::none;
    double episodeExtremeBpm_ = 0.0;
};

} // namespace zazudi::analysis
