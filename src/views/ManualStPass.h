#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "beats/TBeat.h"
#include "beats/TBeatAverager.h"
#include "signal/VectorPropio.h"

namespace zazudi::study {
class TZazudiStudy;
}
namespace zazudi::workflow {
class WholeRecording;
}

// The manual ST pass without its dialog: every beat of the study once, in list order; each valid
// beat joins a 20 s running average, and the ST level (measure 11) and the sign of the ST slope
// (measure 12) of every channel are read off that average at three calipers the user places and
// may move during the pass. The beat list is written beat by beat and committed once, when the pass
// ends however it ends. The pass changes no result and notifies no observer: its dialog does that.
namespace zazudi::views {

// Offsets in samples from the averager's fiducial index (0.3 s into the averaged window).
struct STCaliper {
    int iso = 0;
    int j = 0;
    int st = 0;
    bool operator==(const STCaliper&) const = default;
};

class ManualStPass {
public:
    static constexpr double kAveragerRangeS = 20.0;
    static constexpr double kPreviewS = 60.0;
    enum class Point { Iso, J, ST };

    explicit ManualStPass(study::TZazudiStudy& study);
    ~ManualStPass();

    // At 250 Hz: -24, 25, 45 samples (-0.1 s, 0.1 s, 0.18 s rounded as the signal rounds).
    static STCaliper defaultCaliper(int samplingRate);
    // Default calipers on every channel, and the average of the valid beats of the first minute
    // (of which the averager keeps the last 20 s) as the picture before the pass.
    void prepare();

    int channelCount() const noexcept { return channelCount_; }
    const STCaliper& caliper(int channel) const { return calipers_[static_cast<std::size_t>(channel)]; }
    // One sample earlier (-1) or later (+1). The caliper stays inside the average: fiducial index +
    // offset is kept within 0 ... window length - 1, so a click past either end does nothing.
    void moveCaliper(int channel, Point point, int delta);
    // "ST=J+%i": the J-to-ST distance in whole milliseconds.
    std::string stLabel(int channel) const;
    // The average index of an offset, inside the average.
    int indexOf(int offset) const;

    bool stLevelRelativeToJ = false;

    // The pass: start, then one turn per beat until ended(). While paused a turn measures nothing and
    // stays on the same beat. requestStop ends the pass at its next turn.
    void start();
    // Measures the current beat (when valid and not paused) and moves on; returns true while the pass
    // goes on. Throws what the beat list throws.
    bool turn();
    // Commits the beat list; once, after the last turn (or a failed one).
    void finish();
    void setPaused(bool paused) noexcept { paused_ = paused; }
    bool paused() const noexcept { return paused_; }
    void requestStop() noexcept { stopRequested_ = true; }
    bool ended() const noexcept { return ended_; }
    // The pass reached the end of the list without a stop request.
    bool completed() const noexcept { return ended_ && !stopRequested_; }
    // Beat index x 100 / beat count of the beat last turned on (99 on the last of 100 or more).
    int percent() const noexcept { return percent_; }
    // The index of the beat last measured; -1 before any.
    std::int32_t lastMeasured() const noexcept { return lastMeasured_; }

    const beats::TBeatAverager& averager() const noexcept { return *averager_; }
    signal::VectorPropio average(int channel) const { return averager_->getAverage(channel); }

private:
    void measure(beats::TBeat& beat);

    study::TZazudiStudy& study_;
    // Every frame of the recording, the last partial block's too, for the averager that reads it:
    // in whole blocks the beats of the last seconds got the ST level of a flat line.
    std::unique_ptr<workflow::WholeRecording> recording_;
    std::unique_ptr<beats::TBeatAverager> averager_;
    int channelCount_ = 0;
    std::array<STCaliper, beats::TBeat::maxChannels> calipers_{};
    bool paused_ = false;
    bool stopRequested_ = false;
    bool ended_ = false;
    bool haveBeat_ = false;
    beats::TBeat beat_{0, nullptr};
    std::int32_t count_ = 0;
    int percent_ = 0;
    std::int32_t lastMeasured_ = -1;
};

} // namespace zazudi::views
