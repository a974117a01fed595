#pragma once

#include <cstdlib>

#include "BeatTestSupport.h"
#include "WorkflowTestSupport.h"
#include "beats/TBeat.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"

// A study whose recording ends inside a block, for the views that average beats: a recording read
// in whole blocks gives the beats of its last seconds as flat lines.
namespace zazudi::test {

// Two blocks of 4096 frames and 1500 more: the recording ends 6 s into its third block.
constexpr int kPartialFrames = 2 * 4096 + 1500;

// Spikes 0.8 s apart from 1 s on, up to 100 at their peak; with stHeight, each followed by an ST
// segment that high from 40 to 240 ms after the peak.
inline signed char spikeSample(int frame, int stHeight) {
    const int fromFirst = frame - 250;
    if (fromFirst < -4) return 0;
    const int offset = (fromFirst + 100) % 200 - 100;
    if (offset >= -4 && offset <= 4) return static_cast<signed char>(100 - 20 * std::abs(offset));
    return static_cast<signed char>(offset >= 10 && offset < 60 ? stHeight : 0);
}

// The study of those spikes in the database's data folder, its beats in the list: each with its
// R wave on every channel and a regular rhythm. The list must outlive the study's use of it.
inline study::TZazudiStudy& partialBlockStudy(WorkflowDatabase& db, MemoryBeatList& list, int stHeight = 0) {
    study::TZazudiStudy& study =
        db.createStudy(250, kPartialFrames, [stHeight](int, int frame) { return spikeSample(frame, stHeight); });
    for (int i = 0; 1.0 + 0.8 * i + 0.2 < kPartialFrames / 250.0; ++i) {
        beats::TBeat beat(i, study.signal);
        const double peakS = 1.0 + 0.8 * i;
        beat.time = peakS - 0.1;
        beat.duration = 0.3;
        beat.setValue(beats::TBeat::RR, 0.8);
        beat.setValue(beats::TBeat::AverageRR, 0.8);
        for (int c = 0; c < study.signal->getChannelCount(); ++c) {
            beat.setMeasure(c, beats::TBeat::Fiducial, peakS);
            beat.setMeasure(c, beats::TBeat::RTime, peakS);
            beat.setMeasure(c, beats::TBeat::QrsPolarity, 1);
        }
        list.addBeat(beat);
    }
    study.beatList = &list;
    return study;
}

} // namespace zazudi::test
