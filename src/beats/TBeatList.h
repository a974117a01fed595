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
    // Between these, an update of a beat that a read running forward has just fetched may be held
    // in memory and written with its neighbours; endUpdates writes what is held and throws "error
    // writing file" when it cannot. For a sweep that rewrites the beats in order: one write per
    // beat would cost a system call each. An edit of the user's is never held. By default every
    // update is written at once.
    virtual void beginUpdates() {}
    virtual void endUpdates() {}

    // Holds the list's updates (beginUpdates) for its lifetime; finish writes them and reports a
    // failure. Left without finish (an exception is under way), it writes what it can.
    class UpdateRun {
    public:
        explicit UpdateRun(TBeatList& list) : list_(list) { list_.beginUpdates(); }
        ~UpdateRun() {
            if (finished_) return;
            try {
                list_.endUpdates();
            } catch (...) {
            }
        }
        UpdateRun(const UpdateRun&) = delete;
        UpdateRun& operator=(const UpdateRun&) = delete;
        void finish() {
            finished_ = true;
            list_.endUpdates();
        }

    private:
        TBeatList& list_;
        bool finished_ = false;
    };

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
