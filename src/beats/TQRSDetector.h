#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <vector>

#include "beats/IQRSDetectorObserver.h"
#include "beats/TBeat.h"
#include "signal/VectorPropio.h"

namespace zazudi::signal {
class TPacemakerFinder;
class TSignal;
}

namespace zazudi::beats {

class RunningRR;
class TBeatList;

// The beat detector's framework. A concrete detector reports, per channel and block, the marks it
// found (detectBlock); the framework queues them per channel, joins the marks that the channels
// give for one heartbeat, measures each joined beat and appends it to the beat list, then tells
// the observers.
//
// Calling order: construct; setBeatList (and setPacemakerFinder for a paced study); begin;
// processNextBlock while getCurrentTime is below the end; finish. Every call from one thread; a
// concrete detector may work ahead in threads of its own (ParallelQRSDetector).
class TQRSDetector {
public:
    static constexpr int kMaxChannels = 4;
    // A position that was not found; a position counts as present from kFirstPresent on.
    static constexpr std::int32_t kMissing = -999999999;
    static constexpr std::int32_t kFirstPresent = -999999998;

    // The positions of one beat in one channel, as sample indices: relative to the block start as
    // detectBlock writes them, absolute once queued. Only the fiducial is always present.
    struct BeatData {
        std::int32_t fiducial = 0;
        std::int32_t pPeak = kMissing;
        std::int32_t qPeak = kMissing;
        std::int32_t rPeak = kMissing;
        std::int32_t sPeak = kMissing;
        std::int32_t tPeak = kMissing;
        std::int32_t qrsOnset = kMissing;
        std::int32_t qrsEnd = kMissing;
        std::int32_t pOnset = kMissing;
        std::int32_t pEnd = kMissing;
        std::int32_t tOnset = kMissing;
        std::int32_t tEnd = kMissing;
        std::int16_t pPolarity = 0;  // +1, -1, or 0 when the wave was not found
        std::int16_t qrsPolarity = 0;
        std::int16_t tPolarity = 0;

        static bool isPresent(std::int32_t position) noexcept { return position >= kFirstPresent; }
        // Every position but the fiducial missing, every polarity 0.
        void clear() noexcept { *this = BeatData{fiducial}; }
    };

    // A running mean of the last n positive values. add returns the mean of the values stored
    // before it, so the value just added counts from the next call on; 0.0 and negative values
    // take a place but never count.
    class TAverager {
    public:
        explicit TAverager(int n) : values_(static_cast<std::size_t>(n), 0.0) {}
        double add(double v);
        void reset();
        double getAverage() const noexcept { return average_; }

    private:
        std::vector<double> values_;
        double average_ = 0.0;
        std::size_t next_ = 0;
    };

    TQRSDetector();
    virtual ~TQRSDetector();
    TQRSDetector(const TQRSDetector&) = delete;
    TQRSDetector& operator=(const TQRSDetector&) = delete;

    // Fills out[0 .. n-1] (room for one block of records) with the marks of that channel in that
    // block, positions relative to the block start, and returns n.
    virtual int detectBlock(int channel, int block, BeatData out[]) = 0;
    // The band-passed signal on which flatness and QRS energy are measured.
    virtual signal::TSignal* getSignal() = 0;

    // Examines `signal` (8-bit samples) from the block that holds `startS` on; beats before startS
    // and, when endS is after startS, after endS are dropped. channel -1 examines every channel,
    // otherwise that one only. Averagers, queues and observers keep their contents.
    virtual void begin(signal::TSignal* signal, double startS, double endS, int channel);
    // Measures every mark still queued. A beat held back as possibly early is dropped.
    virtual void finish();

    // Detects, joins and measures one block of every channel.
    void processNextBlock();
    // The time at which the next block starts, s.
    double getCurrentTime() const;

    // Where measured beats go; none (the default) measures and hands on nothing. Not owned.
    void setBeatList(TBeatList* beatList) noexcept { beatList_ = beatList; }
    // Marks paced beats; none for a study without pacemaker. Not owned.
    void setPacemakerFinder(const signal::TPacemakerFinder* finder) noexcept { pacemakerFinder_ = finder; }

    // The same observer may be added twice; removal removes every entry of it.
    void addObserver(IQRSDetectorObserver* observer);
    void removeObserver(IQRSDetectorObserver* observer);

    signal::TSignal* getExaminedSignal() const noexcept { return signal_; }
    int getSelectedChannel() const noexcept { return channel_; }
    bool hasManyMarks(int channel) const { return manyMarks_.at(static_cast<std::size_t>(channel)); }
    int getQuality(int channel) const { return quality_.at(static_cast<std::size_t>(channel)); }

    // Clipping in a window of samples: unless both its extremes stay within half the range
    // (+-2^(bits-2)), it is saturated when it holds four or more runs of two or more samples within
    // 2 of an extreme beyond half the range, or when such runs on one side last more than 0.35 s.
    static bool isSaturated(const signal::VectorPropio& window, int rateHz, int bits);
    // The same, for a window whose least and greatest samples are known.
    static bool isSaturated(const signal::VectorPropio& window, double min, double max, int rateHz, int bits);
    // Whether a window with these extremes may be saturated: false when both stay within half the
    // range, as isSaturated first tests.
    static bool mayBeSaturated(double min, double max, int bits);

protected:
    // Set by the concrete detector after each block of a channel: the channel gave more than four
    // marks in it, and the block's quality from 0 to 3 (3 best).
    void setBlockQuality(int channel, bool manyMarks, int quality);

    void notifyObservers(TBeat& beat);

private:
    using Records = std::array<BeatData, kMaxChannels>;
    using Flags = std::array<bool, kMaxChannels>;

    void queueMarks(int channelCount, int base);
    // Joins and measures queued marks: all of them when final, else while some channel holds
    // three or more (each channel keeps its last two marks until more arrive).
    void emitBeats(bool final);
    void measureBeat(Records& records, const Flags& joined);
    // Appends the beat to the list, taking its id from the list, and tells the observers.
    void handOn(TBeat& beat);

    TBeatList* beatList_ = nullptr;
    signal::TSignal* signal_ = nullptr;
    const signal::TPacemakerFinder* pacemakerFinder_ = nullptr;
    int currentBlock_ = 0;
    std::int32_t beatCount_ = 0;
    double startTimeS_ = 0.0;
    double endTimeS_ = 0.0;
    int channel_ = -1;
    std::array<bool, kMaxChannels> manyMarks_{};
    std::array<int, kMaxChannels> quality_{};
    std::array<std::deque<BeatData>, kMaxChannels> queues_;
    // The marks detectBlock reported for the current block, reused from block to block.
    std::array<std::vector<BeatData>, kMaxChannels> blockMarks_;
    std::array<int, kMaxChannels> markCounts_{};
    TBeat lastBeat_;
    TBeat heldBeat_;
    std::unique_ptr<RunningRR> rrAverage_;
    std::array<TAverager, kMaxChannels> energyAveragers_{TAverager(10), TAverager(10), TAverager(10), TAverager(10)};
    std::list<IQRSDetectorObserver*> observers_;
    // The screening's window of the examined signal.
    signal::VectorPropio shortWindow_;
};

} // namespace zazudi::beats
