/*
 * Copies a strip's beats out of a beat list, derives the heart rate from them and offers them
 * again as a beat list. The copy keeps only time and RR, so getBeat() rebuilds the other fields a
 * reader of the list needs. A beat's index in the copy serves as its id, which is what lets
 * getNextBeat() and getPreviousBeat() step by one.
 */
#include "report/graphics/StripBeats.h"

#include "beats/TBeat.h"

namespace zazudi::report::graphics {

std::vector<StripBeat> copyStripBeats(beats::TBeatList& list, double start, double duration) {
    std::vector<StripBeat> result;
    beats::TBeat beat;
    bool found = list.findBeatAt(start, beat) || list.findBeatAfter(start, beat);
    for (; found && beat.time < start + duration; found = list.getNextBeat(beat.id, beat)) {
        // Invalid beats are left out, but the walk goes on from their id.
        if (beat.valid) result.push_back({beat.getMeasure(0, beats::TBeat::Fiducial), beat.getValue(beats::TBeat::RR)});
    }
    return result;
}

std::optional<double> stripHeartRate(const std::vector<StripBeat>& beats) {
    int counted = 0;
    double total = 0.0;
    for (const StripBeat& beat : beats) {
        if (beat.rr > 0.0 && beat.rr < 2.0) {
            ++counted;
            total += beat.rr;
        }
    }
    if (counted == 0) return std::nullopt;
    // RRs of 0.8, 1.0 and 2.5 s count two beats over 1.8 s: 2 x 60 / 1.8 = 66.7. The divisor is
    // above 0, since each counted RR is.
    return counted * 60.0 / total;
}

bool StripBeatList::getBeat(std::int32_t i, beats::TBeat& out) {
    // Also ends the walks: stepping past the last beat or before the first arrives here with an
    // index out of range.
    if (i < 0 || i >= getCount()) return false;
    const StripBeat& copied = beats_[static_cast<std::size_t>(i)];
    out.clear();
    // A beat holds measures only with a signal that has the channel.
    out.setId(i, signal_);
    out.time = copied.time;
    out.duration = 0.0;
    out.valid = true;
    out.setMeasure(0, beats::TBeat::Fiducial, copied.time);
    out.setValue(beats::TBeat::RR, copied.rr);
    out.setValue(beats::TBeat::AverageRR, copied.rr);
    return true;
}

} // namespace zazudi::report::graphics
