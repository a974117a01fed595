/*
 * Turns a sliding queue of beats into one mean waveform per channel. Each addition trims the queue
 * and then recomputes everything from the beats left, so no rounding error builds up from adding
 * and removing waveforms. The recomputation first settles the reference channel, then counts the
 * beats that pass selection against it, and finally sums their weighted windows. The signal is
 * read again each time and must outlive the averager.
 */
#include "beats/TBeatAverager.h"

#include <algorithm>

#include "beats/SignalWindow.h"
#include "beats/StoredNumbers.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "signal/TSignal.h"

namespace zazudi::beats {

namespace {
constexpr double windowS = 0.8;
constexpr double preS = 0.3;
constexpr double minRRS = 0.2;
constexpr double maxRRS = 2.0;
constexpr double minRRRatio = 0.85;
constexpr double maxRRRatio = 1.2;
constexpr int ventricularType = 1;

bool hasPositiveR(const TBeat& beat, int channel) {
    return beat.hasMeasure(channel, TBeat::RTime) && beat.getMeasure(channel, TBeat::QrsPolarity) == 1.0;
}
} // namespace

TBeatAverager::TBeatAverager(signal::TSignal* signal, TBeatClassification* classification, double rangeS)
    : windowLength(truncateSaturated<int>(signal->getSamplingRate() * windowS)),
      preSamples(truncateSaturated<int>(signal->getSamplingRate() * preS)),
      rangeS_(rangeS),
      signal_(signal),
      classification_(classification),
      channelCount_(std::clamp(signal->getChannelCount(), 0, TBeat::maxChannels)) {
    // Needs windowLength and channelCount_, which the initialisers have set by now; at 250 Hz a
    // window is 200 samples with 75 before the alignment point.
    clear();
}

void TBeatAverager::clear() {
    beats_.clear();
    averagedCount_ = 0;
    for (int c = 0; c < channelCount_; ++c) averages_[c] = signal::VectorPropio(windowLength);
}

bool TBeatAverager::addBeat(const TBeat& beat) {
    // The new beat goes in first because the range is measured back from it: with a range of 10 s
    // and a beat at 25 s, one at 15 s is dropped and one at 15.1 s stays.
    beats_.push_back(beat);
    while (!beats_.empty() && beats_.back().time - beats_.front().time >= rangeS_) beats_.pop_front();
    return computeAverages();
}

signal::VectorPropio TBeatAverager::getAverage(int channel) const {
    return channel >= 0 && channel < channelCount_ ? averages_[channel] : signal::VectorPropio(windowLength);
}

signal::VectorPropio TBeatAverager::getBeatWaveform(int channel, double t) const {
    if (channel < 0 || channel >= channelCount_) return signal::VectorPropio(windowLength);
    const int start = truncateSaturated<int>((t - preS) * signal_->getSamplingRate());
    return meanRemovedWindow(*signal_, channel, start, windowLength);
}

bool TBeatAverager::isSelected(const TBeat& beat) const {
    if (!hasPositiveR(beat, referenceChannel_)) return false;
    const double rr = beat.getValue(TBeat::RR);
    const double averageRR = beat.getValue(TBeat::AverageRR);
    // An unset interval reads -1.0 and gives ratio 0, which the limits reject. An RR of 0.8 s
    // against an average of 1.0 s is also refused as too early, while 0.9 s passes.
    const double ratio = rr > 0.0 && averageRR > 0.0 ? rr / averageRR : 0.0;
    if (!(rr > minRRS && rr < maxRRS && ratio > minRRRatio && ratio < maxRRRatio)) return false;
    if (beat.classId >= 1 && classification_ != nullptr) {
        // A beat whose class is not found still counts; only a known ventricular class excludes
        // it.
        const TBeatClass* beatClass = classification_->getClass(beat.classId);
        if (beatClass != nullptr && beatClass->getBasicType() == ventricularType) return false;
    }
    return true;
}

bool TBeatAverager::computeAverages() {
    for (int c = 0; c < channelCount_; ++c) averages_[c] = signal::VectorPropio(windowLength);

    std::array<int, TBeat::maxChannels> positiveR{};
    for (const TBeat& beat : beats_) {
        for (int c = 0; c < channelCount_; ++c) positiveR[c] += hasPositiveR(beat, c);
    }
    // On a tie the lowest channel wins. This must precede the count below, since isSelected reads
    // referenceChannel_.
    referenceChannel_ = static_cast<int>(std::max_element(positiveR.begin(), positiveR.begin() + channelCount_) -
                                         positiveR.begin());

    averagedCount_ = static_cast<int>(std::count_if(beats_.begin(), beats_.end(),
                                                    [this](const TBeat& beat) { return isSelected(beat); }));
    if (averagedCount_ == 0) return false;
    const double weight = 1.0 / averagedCount_;
    for (const TBeat& beat : beats_) {
        if (!isSelected(beat)) continue;
        // One R time serves all channels, which keeps their waves in step with each other in the
        // averages.
        const double rTime = beat.getMeasure(referenceChannel_, TBeat::RTime);
        for (int c = 0; c < channelCount_; ++c) {
            averages_[c] = signal::sumVectors(averages_[c], signal::scaleVector(weight, getBeatWaveform(c, rTime)));
        }
    }
    return true;
}

} // namespace zazudi::beats
