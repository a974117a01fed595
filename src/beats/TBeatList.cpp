/*
 * Looks beats up by time and steps between valid ones, using only the virtual reads. The searches
 * halve an index range and rely on beat times rising with the index; each probe overwrites out,
 * which serves as both scratch space and result.
 */
#include "beats/TBeatList.h"

namespace zazudi::beats {

bool TBeatList::findBeatAt(double t, TBeat& out) {
    std::int32_t lo = 0;
    std::int32_t hi = getCount() - 1;
    while (hi >= lo) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        getBeat(mid, out);
        if (t < out.time) {
            hi = mid - 1;
        } else if (t >= out.time + out.duration) {
            // A t equal to the end of the span belongs to a later beat.
            lo = mid + 1;
        } else {
            return true;
        }
    }
    return false;
}

bool TBeatList::findBeatAfter(double t, TBeat& out) {
    std::int32_t lo = 0;
    std::int32_t hi = getCount() - 1;
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        getBeat(mid, out);
        if (t < out.time) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    // An empty list starts with hi at -1, so it fails here before any read.
    if (lo != hi) return false;
    // The last probe may have read another beat, so lo is read again; its time still fails the
    // test when no beat is later than t.
    getBeat(lo, out);
    return t < out.time;
}

bool TBeatList::findBeatBefore(double t, TBeat& out) {
    std::int32_t lo = 0;
    std::int32_t hi = getCount() - 1;
    while (lo < hi) {
        // Rounds up because lo = mid keeps mid: with lo 3 and hi 4, rounding down would probe 3
        // forever.
        const std::int32_t mid = lo + (hi - lo + 1) / 2;
        getBeat(mid, out);
        if (t > out.time) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    if (lo != hi) return false;
    getBeat(lo, out);
    return t > out.time;
}

bool TBeatList::getNextValidBeat(std::int32_t i, TBeat& out) {
    if (!getNextBeat(i, out)) return false;
    while (!out.valid) {
        // Each read sets out.id to the index it fetched, so the walk advances from there.
        if (!getNextBeat(out.id, out)) return false;
    }
    return true;
}

bool TBeatList::getPreviousValidBeat(std::int32_t i, TBeat& out) {
    if (!getPreviousBeat(i, out)) return false;
    while (!out.valid) {
        if (!getPreviousBeat(out.id, out)) return false;
    }
    return true;
}

double TBeatList::getLastBeatTime() {
    TBeat last(0, nullptr);
    // On an empty list the index is -1 and last stays as constructed.
    getBeat(getCount() - 1, last);
    return last.time;
}

} // namespace zazudi::beats
