#pragma once

#include <cstdint>

#include "beats/TBeat.h"

// The beats of one study in recording order (beat times increase with the index), addressed by
// index. The searches are built on the virtual reads only, so every implementation has them.
// Out-of-range indexes are answered with false or ignored; no operation reports an error of its own.
namespace zazudi::beats {

class TBeatList {
public:
    virtual ~TBeatList() = default;

    virtual std::int32_t getCount() = 0;
    // Fills out with beat i (its id becomes i, valid follows the stored class); false, out
    // untouched, when i is outside 0 to count-1.
    virtual bool getBeat(std::int32_t i, TBeat& out) = 0;
    virtual bool getNextBeat(std::int32_t i, TBeat& out) = 0;
    virtual bool getPreviousBeat(std::int32_t i, TBeat& out) = 0;
    virtual bool getFirstBeat(TBeat& out) = 0;
    virtual bool getLastBeat(TBeat& out) = 0;
    // Appends the beat and returns its index; the given beat's id is left as it is.
    virtual std::int32_t addBeat(const TBeat& beat) = 0;
    // Rewrites the beat whose index is beat.id; nothing when that id is outside the list.
    virtual void updateBeat(const TBeat& beat) = 0;
    // Sets the stored class of beat i to -1 (deleted) or to 0 (unclassified); nothing else changes.
    virtual void deleteBeat(std::int32_t i) = 0;
    virtual void undeleteBeat(std::int32_t i) = 0;
    virtual void flush() = 0;

    // Binary searches by time. On failure out holds the last beat read (untouched on an empty list).
    // The beat whose span [time, time + duration) contains t.
    bool findBeatAt(double t, TBeat& out);
    // The first beat whose time is later than t.
    bool findBeatAfter(double t, TBeat& out);
    // The last beat whose time is earlier than t.
    bool findBeatBefore(double t, TBeat& out);

    // The nearest valid beat after (before) beat i; false when only deleted beats follow (precede).
    bool getNextValidBeat(std::int32_t i, TBeat& out);
    bool getPreviousValidBeat(std::int32_t i, TBeat& out);

    // The time of the last beat; 0.0 for an empty list.
    double getLastBeatTime();
};

} // namespace zazudi::beats
