/*
 * Accumulates the beats of one class as running sums and derives from them, on demand, the figures
 * a further beat is compared with. A beat enters as a 0.5 s window around its fiducial point on
 * each channel, scaled to unit norm so that large beats weigh no more than small ones. addBeat and
 * removeBeat read the beat from the beat list and make opposite changes to the sums, while
 * mergeFrom adds another class's sums without reading the signal. The class keeps only beat ids,
 * and writes its own id into the beats through the list. Averages divide by the number of ids, so
 * restored sums need their id list restored too.
 */
#include "beats/TBeatClass.h"

#include <algorithm>
#include <cmath>

#include "beats/BasicTypeLabels.h"
#include "beats/Correlation.h"
#include "beats/SignalWindow.h"
#include "beats/StoredNumbers.h"
#include "beats/TBeatList.h"
#include "signal/TSignal.h"

namespace zazudi::beats {

namespace {
constexpr double windowBeforeS = 0.1;
constexpr double windowAfterS = 0.4;
constexpr double maxRRDeviationS = 0.2;
constexpr double maxRRDifferenceDeviationS = 0.1;
constexpr double minShapeCorrelation = 0.8;

// The measure is a double; a plain cast of a value outside int's range would be undefined, hence
// the saturating conversion.
int polarityOf(const TBeat& beat, int channel) {
    return truncateSaturated<int>(beat.getMeasure(channel, TBeat::QrsPolarity));
}
} // namespace

// The clamp keeps every channel index inside the fixed arrays of TBeat::maxChannels entries. A
// null signal gives 0 channels and length 0, so the channel loops and isChannel keep windowStart
// from dereferencing it.
TBeatClass::TBeatClass(std::int32_t id, signal::TSignal* signal, TBeatList* beatList)
    : id_(id),
      signal_(signal),
      beatList_(beatList),
      channelCount_(signal != nullptr ? std::clamp(signal->getChannelCount(), 0, TBeat::maxChannels) : 0),
      templateLength_(signal != nullptr ? templateLengthAt(signal->getSamplingRate()) : 0) {
    for (int c = 0; c < channelCount_; ++c) templates_[c] = signal::VectorPropio(templateLength_);
}

int TBeatClass::templateLengthAt(double samplingRateHz) {
    // At 250 Hz this gives 250 * 0.5 = 125 samples.
    return truncateSaturated<int>(samplingRateHz * (windowBeforeS + windowAfterS));
}

int TBeatClass::windowStart(const TBeat& beat, int channel) const {
    const double fiducialS = beat.getMeasure(channel, TBeat::Fiducial);
    return truncateSaturated<int>((fiducialS - windowBeforeS) * signal_->getSamplingRate());
}

signal::VectorPropio TBeatClass::getBeatWaveform(const TBeat& beat, int channel) const {
    if (!isChannel(channel)) return signal::VectorPropio(templateLength_);
    return meanRemovedWindow(*signal_, channel, windowStart(beat, channel), templateLength_);
}

signal::VectorPropio TBeatClass::getUnitWaveform(const TBeat& beat, int channel) const {
    signal::VectorPropio waveform = getBeatWaveform(beat, channel);
    waveform.normalize();
    return waveform;
}

std::vector<signal::VectorPropio> TBeatClass::getUnitWaveforms(const TBeat& beat) const {
    std::vector<signal::VectorPropio> waveforms;
    waveforms.reserve(static_cast<std::size_t>(channelCount_));
    for (int c = 0; c < channelCount_; ++c) {
        waveforms.push_back(signalWindow(*signal_, c, windowStart(beat, c), templateLength_));
    }
    signal::VectorPropio::subtractMeans(waveforms);
    signal::VectorPropio::normalizeEach(waveforms);
    return waveforms;
}

// An id the list cannot read changes nothing. The same id added twice counts twice, in the members
// and in the sums.
void TBeatClass::addBeat(std::int32_t beatId) {
    TBeat beat;
    if (!beatList_->getBeat(beatId, beat)) return;
    memberIds_.push_back(beatId);
    if (beat.getValue(TBeat::PacemakerPulse) > 0.0) paced_ = true;
    const std::vector<signal::VectorPropio> waveforms = getUnitWaveforms(beat);
    for (int c = 0; c < channelCount_; ++c) {
        templates_[c].add(waveforms[static_cast<std::size_t>(c)]);
        // Widening to 64 bits first keeps the addition itself from overflowing before the result
        // is brought back to 32 bits.
        polaritySums_[c] = sumSaturated(std::int64_t{polaritySums_[c]} + polarityOf(beat, c));
        if (beat.hasMeasure(c, TBeat::QrsDuration)) qrsDurationSums_[c] += beat.getMeasure(c, TBeat::QrsDuration);
    }
    rrSum_ += beat.getValue(TBeat::RR);
    // The difference is signed: an RR of 0.6 s against a running average of 0.8 s adds -0.2, so
    // early beats pull the sum down.
    rrDifferenceSum_ += beat.getValue(TBeat::RR) - beat.getValue(TBeat::AverageRR);
    beat.classId = id_;
    beatList_->updateBeat(beat);
}

void TBeatClass::removeBeat(std::int32_t beatId) {
    const auto member = std::find(memberIds_.begin(), memberIds_.end(), beatId);
    if (member == memberIds_.end()) return;
    memberIds_.erase(member);
    TBeat beat;
    if (!beatList_->getBeat(beatId, beat)) return;
    // The contribution is worked out again rather than remembered, so the beat's measures and the
    // signal must still be what they were when it was added, or the sums drift from the members.
    const std::vector<signal::VectorPropio> waveforms = getUnitWaveforms(beat);
    for (int c = 0; c < channelCount_; ++c) {
        templates_[c].subtractVector(waveforms[static_cast<std::size_t>(c)]);
        polaritySums_[c] = sumSaturated(std::int64_t{polaritySums_[c]} - polarityOf(beat, c));
        if (beat.hasMeasure(c, TBeat::QrsDuration)) qrsDurationSums_[c] -= beat.getMeasure(c, TBeat::QrsDuration);
    }
    rrSum_ -= beat.getValue(TBeat::RR);
    rrDifferenceSum_ -= beat.getValue(TBeat::RR) - beat.getValue(TBeat::AverageRR);
}

void TBeatClass::mergeFrom(TBeatClass& other) {
    // Merging a class with itself would never end: each pass appends to the very list whose length
    // bounds the loop.
    if (&other == this) return;
    for (int position = 0; position < other.getBeatCount(); ++position) {
        memberIds_.push_back(other.memberIds_[position]);
        TBeat beat;
        if (other.getBeat(position, beat)) {
            beat.classId = id_;
            beatList_->updateBeat(beat);
        }
    }
    for (int c = 0; c < std::min(channelCount_, other.channelCount_); ++c) {
        templates_[c].add(other.templates_[c]);
        polaritySums_[c] = sumSaturated(std::int64_t{polaritySums_[c]} + other.polaritySums_[c]);
        qrsDurationSums_[c] += other.qrsDurationSums_[c];
    }
    rrSum_ += other.rrSum_;
    rrDifferenceSum_ += other.rrDifferenceSum_;
}

bool TBeatClass::getBeat(int position, TBeat& out) {
    if (position < 0 || position >= getBeatCount()) return false;
    return beatList_->getBeat(memberIds_[position], out);
}

// The type must be 0 to 5: for other codes the lookup gives null, from which no string can be
// built. The text is assembled apart and moved in last, so when the lookup throws, the old label
// stays.
void TBeatClass::setLabel(int basicType, std::string_view subtype) {
    basicType_ = basicType;
    subtype_ = subtype;
    std::string label = BasicTypeLabels::shared().label(basicType);
    if (!subtype_.empty()) label += "/" + subtype_;
    label_ = std::move(label);
}

signal::VectorPropio TBeatClass::getTemplate(int channel) const {
    if (memberIds_.empty() || !isChannel(channel)) return signal::VectorPropio(templateLength_);
    // Unit vectors that differ average to less than unit norm (two at right angles to about 0.71),
    // so the average is normalized again before it serves in correlations.
    signal::VectorPropio average = signal::scaleVector(1.0 / getBeatCount(), templates_[channel]);
    average.normalize();
    return average;
}

double TBeatClass::getAverageRR() const { return memberIds_.empty() ? 0.0 : rrSum_ / getBeatCount(); }

double TBeatClass::getAverageRRDifference() const {
    return memberIds_.empty() ? 0.0 : rrDifferenceSum_ / getBeatCount();
}

int TBeatClass::getPolarity(int channel) const {
    if (!isChannel(channel)) return 0;
    // The two comparisons yield 1, 0 or -1: a sum of 7 gives 1 - 0, a sum of -3 gives 0 - 1, and a
    // balanced sum gives 0.
    return (polaritySums_[channel] > 0) - (polaritySums_[channel] < 0);
}

double TBeatClass::getAverageQRSDuration(int channel) const {
    if (memberIds_.empty() || !isChannel(channel)) return 0.0;
    return qrsDurationSums_[channel] / getBeatCount();
}

// The cheap tests on stored measures come first, so the signal is read only for beats that pass
// them. With a class average RR of 0.8 s, a beat at 0.95 s goes on and one at 1.05 s is refused.
// An empty class matches nothing, as its template is all zeros.
bool TBeatClass::matches(const TBeat& beat) const {
    for (int c = 0; c < channelCount_; ++c) {
        if (polarityOf(beat, c) != getPolarity(c)) return false;
    }
    const double rr = beat.getValue(TBeat::RR);
    if (std::fabs(getAverageRR() - rr) > maxRRDeviationS) return false;
    const double rrDifference = rr - beat.getValue(TBeat::AverageRR);
    if (std::fabs(getAverageRRDifference() - rrDifference) > maxRRDifferenceDeviationS) return false;
    for (int c = 0; c < channelCount_; ++c) {
        if (getPolarity(c) == 0) continue;
        // Convolving with the reversed waveform is correlation, and between unit-norm vectors it
        // cannot exceed 1, which gives the 0.8 bound its scale. One channel above it is enough.
        if (maxConvolution(getUnitWaveform(beat, c).reversed(), getTemplate(c)) > minShapeCorrelation) return true;
    }
    return false;
}

std::span<const double> TBeatClass::getTemplateData(int channel) const {
    if (!isChannel(channel)) return {};
    return templates_[channel].elements();
}

void TBeatClass::setTemplateData(int channel, const std::vector<double>& values) {
    // A sum of another length belongs to a different sampling rate's window and could not be
    // combined with this signal's waveforms.
    if (!isChannel(channel) || static_cast<int>(values.size()) != templateLength_) return;
    templates_[channel] = signal::VectorPropio(values);
}

std::int32_t TBeatClass::getPolaritySum(int channel) const { return isChannel(channel) ? polaritySums_[channel] : 0; }

void TBeatClass::setPolaritySum(int channel, std::int32_t sum) {
    if (isChannel(channel)) polaritySums_[channel] = sum;
}

double TBeatClass::getQRSDurationSum(int channel) const { return isChannel(channel) ? qrsDurationSums_[channel] : 0.0; }

void TBeatClass::setQRSDurationSum(int channel, double sum) {
    if (isChannel(channel)) qrsDurationSums_[channel] = sum;
}

} // namespace zazudi::beats
