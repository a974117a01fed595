/*
 * Walks the beat list once, in list order, and keeps the RR value of the valid beats.
 */
#include "DayRrIntervals.h"

#include "beats/TBeat.h"
#include "beats/TBeatList.h"
#include "study/TZazudiStudy.h"

namespace zazudi::tools {

DayRrIntervals::DayRrIntervals(study::TZazudiStudy& study) {
    beats::TBeat beat;
    const int count = study.beatList->getCount();
    values_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // getBeat must succeed before beat.valid is read, as beat is reused between rounds.
        if (study.beatList->getBeat(i, beat) && beat.valid) values_.push_back(beat.getValue(beats::TBeat::RR));
    }
}

} // namespace zazudi::tools
