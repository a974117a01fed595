/*
 * Measures how close a beat lies to a cluster and folds the beats that join into the cluster's
 * running values. A beat's window is cut from the wavelet transform, made unit-norm and reversed,
 * so that convolving it with a template gives their cross-correlation; an array of such windows
 * passes from the tests to addBeat, which computes only those still empty. No limit is applied to
 * the distances here: TBeatClusterGroup holds the tolerances and decides who joins. The first beat
 * added fixes what the polarity tests compare against, and both addBeat and merge bring the
 * templates back to unit norm.
 */
#include "beats/TBeatCluster.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "beats/Correlation.h"
#include "beats/StoredNumbers.h"
#include "beats/TBeatClass.h"
#include "beats/TWaveletTransform.h"
#include "signal/TSignal.h"

namespace zazudi::beats {

namespace {
// In seconds, far beyond the difference of two real QRS durations, so a missing width on one side
// reads as a mismatch.
constexpr double noWidthDistance = 9999.9;

// Two halvings, each rounding up: 10 samples become 5, then 3, which are the samples 0, 4 and 8.
int decimatedLength(int length) { return ((length + 1) / 2 + 1) / 2; }
} // namespace

// The signal must not be null, since its channel count and sampling rate are read here. Signal and
// transform are kept as plain pointers and must outlive the cluster's reading of windows.
TBeatCluster::TBeatCluster(std::int32_t id, signal::TSignal* signal, TWaveletTransform* transform, double preTimeS,
                           double postTimeS)
    : id_(id),
      signal_(signal),
      transform_(transform),
      preTimeS_(preTimeS),
      channelCount_(std::clamp(signal->getChannelCount(), 0, TBeat::maxChannels)),
      windowLength_(truncateSaturated<int>(signal->getSamplingRate() * (preTimeS + postTimeS))) {
    for (auto& channelTemplate : templates_) channelTemplate = signal::VectorPropio(decimatedLength(windowLength_));
}

signal::VectorPropio TBeatCluster::getBeatWaveform(const TBeat& beat, int channel) const {
    const double fiducialS = beat.getMeasure(channel, TBeat::Fiducial);
    // With a fiducial point at 10 s, 0.25 s before it and 200 samples per second, the window
    // starts at sample 1950. It comes out negative for a beat too near the start of the recording.
    const int start = truncateSaturated<int>((fiducialS - preTimeS_) * signal_->getSamplingRate());
    // Kept between calls: every beat of a day reads one. Every fourth sample is kept, as two
    // halvings keep them.
    thread_local std::vector<double> samples;
    samples.resize(static_cast<std::size_t>(windowLength_));
    transform_->getScale(kWindowScale)->getSamples(channel, start, windowLength_, samples.data());
    signal::VectorPropio waveform(decimatedLength(windowLength_));
    // The rounded-up length keeps the index inside the buffer: for 10 samples the last one read is
    // 8.
    for (int i = 0; i < waveform.getCount(); ++i) waveform[i] = samples[4 * static_cast<std::size_t>(i)];
    return waveform;
}

signal::VectorPropio TBeatCluster::getReversedUnitWaveform(const TBeat& beat, int channel) const {
    signal::VectorPropio window = getBeatWaveform(beat, channel);
    window.normalize();
    window.reverse();
    return window;
}

bool TBeatCluster::matchesPolarityPresence(const TBeat& beat) const {
    for (int c = 0; c < channelCount_; ++c) {
        if ((polarityOf(beat, c) != 0) != channelUsed_[c]) return false;
    }
    return true;
}

bool TBeatCluster::matchesPolarity(const TBeat& beat) const {
    for (int c = 0; c < channelCount_; ++c) {
        if (polarityOf(beat, c) != polarity_[c]) return false;
    }
    return true;
}

double TBeatCluster::getCorrelation(const TBeat& beat, int channel) const {
    return getCorrelation(getReversedUnitWaveform(beat, channel), channel);
}

double TBeatCluster::getCorrelation(const signal::VectorPropio& reversedUnitWaveform, int channel) const {
    return maxConvolution(reversedUnitWaveform, templates_[channel]);
}

// Above the double just below least is at least least.
bool TBeatCluster::correlationReaches(const signal::VectorPropio& reversedUnitWaveform, int channel,
                                      double least) const {
    return correlationExceeds(reversedUnitWaveform, templates_[channel],
                              std::nextafter(least, -std::numeric_limits<double>::infinity()));
}

double TBeatCluster::getRRDistance(const TBeat& beat) const {
    return std::fabs(averageRRS_ - beat.getValue(TBeat::RR));
}

double TBeatCluster::getRRRatioDistance(const TBeat& beat) const { return std::fabs(rrRatio_ - rrRatioOf(beat)); }

double TBeatCluster::getQRSWidthDistance(const TBeat& beat, int channel) const {
    return qrsWidthDistance(qrsWidthS_[channel], beat.hasMeasure(channel, TBeat::QrsDuration),
                            beat.getMeasure(channel, TBeat::QrsDuration));
}

double TBeatCluster::qrsWidthDistance(double clusterWidthS, bool beatHasWidth, double beatWidthS) {
    // A running width of 0 stands for no width. Widths of 0.10 and 0.12 s give 0.02.
    if (clusterWidthS > 0.0) return beatHasWidth ? std::fabs(clusterWidthS - beatWidthS) : noWidthDistance;
    return beatHasWidth ? noWidthDistance : 0.0;
}

void TBeatCluster::fillReversedUnitWaveforms(const TBeat& beat, ReversedWindows& windows) const {
    // The missing windows are packed without gaps so that they can be normalised together;
    // channels remembers where each one goes back.
    std::vector<int> channels;
    std::vector<signal::VectorPropio> computed;
    for (int c = 0; c < channelCount_; ++c) {
        if (windows[static_cast<std::size_t>(c)]) continue;
        channels.push_back(c);
        computed.push_back(getBeatWaveform(beat, c));
    }
    signal::VectorPropio::normalizeEach(computed);
    for (std::size_t k = 0; k < channels.size(); ++k) {
        computed[k].reverse();
        windows[static_cast<std::size_t>(channels[k])] = std::move(computed[k]);
    }
}

void TBeatCluster::addBeat(const TBeat& beat) {
    ReversedWindows windows;
    addBeat(beat, windows);
}

void TBeatCluster::addBeat(const TBeat& beat, ReversedWindows& known) {
    // Must run before the count is raised. A channel without polarity in this first beat stays
    // unused for the cluster's whole life.
    if (beatCount_ == 0) {
        for (int c = 0; c < channelCount_; ++c) {
            polarity_[c] = polarityOf(beat, c);
            channelUsed_[c] = polarity_[c] != 0;
        }
        paced_ = beat.hasValue(TBeat::PacemakerPulse);
    }
    ++beatCount_;
    // Leaves a window on every channel of the cluster, which the unchecked dereference in the loop
    // below relies on.
    fillReversedUnitWaveforms(beat, known);
    for (int c = 0; c < channelCount_; ++c) {
        // A reversed unit window read backwards is the unit window, element for element.
        const signal::VectorPropio& window = *known[static_cast<std::size_t>(c)];
        const int last = window.getCount() - 1;
        // In place, the same two products and one sum per element as scaling both and adding.
        signal::VectorPropio& shape = templates_[c];
        for (int i = 0; i < shape.getCount(); ++i) shape[i] = (1.0 - weight_) * shape[i] + weight_ * window[last - i];
        // A beat without a measured duration leaves the running width as it was, rather than
        // pulling it towards 0.
        if (beat.hasMeasure(c, TBeat::QrsDuration)) {
            qrsWidthS_[c] = weight_ * beat.getMeasure(c, TBeat::QrsDuration) + (1.0 - weight_) * qrsWidthS_[c];
        }
    }
    // A blend of unit vectors is shorter than one: two orthogonal ones at half weight each give a
    // norm of about 0.71.
    signal::VectorPropio::normalizeEach(std::span(templates_.data(), static_cast<std::size_t>(channelCount_)));
    averageRRS_ = (1.0 - weight_) * averageRRS_ + weight_ * beat.getValue(TBeat::RR);
    rrRatio_ = (1.0 - weight_) * rrRatio_ + weight_ * rrRatioOf(beat);
    // The first beat enters at weight 1 and so replaces the initial zeros. RR intervals of 0.8,
    // 1.0 and 0.6 s give running values of 0.8, 0.9 and 0.825.
    weight_ *= 0.5;
    if (beatIds_.empty() || beatIds_.back() < beat.id) {
        // The last id is not below this one here, so lower_bound finds an element and can be
        // dereferenced. An id already present is not stored again.
        beatIds_.push_back(beat.id);
    } else if (const auto at = std::lower_bound(beatIds_.begin(), beatIds_.end(), beat.id); *at != beat.id) {
        beatIds_.insert(at, beat.id);
    }
}

void TBeatCluster::merge(const TBeatCluster& other) {
    const std::int32_t total = beatCount_ + other.beatCount_;
    // Clusters of 3 and 1 beats weigh 0.75 and 0.25. At least one of the two must hold a beat, or
    // the division is 0 by 0.
    const double wa = static_cast<double>(beatCount_) / total;
    const double wb = static_cast<double>(other.beatCount_) / total;
    for (int c = 0; c < channelCount_; ++c) {
        templates_[c] = signal::sumVectors(signal::scaleVector(wa, templates_[c]),
                                           signal::scaleVector(wb, other.templates_[c]));
        templates_[c].normalize();
        qrsWidthS_[c] = wa * qrsWidthS_[c] + wb * other.qrsWidthS_[c];
    }
    averageRRS_ = wa * averageRRS_ + wb * other.averageRRS_;
    rrRatio_ = wa * rrRatio_ + wb * other.rrRatio_;
    beatCount_ = total;
    std::vector<std::int32_t> members;
    members.reserve(beatIds_.size() + other.beatIds_.size());
    // Needs both lists ascending, which addBeat maintains, and yields an ascending list with a
    // shared id kept once.
    std::set_union(beatIds_.begin(), beatIds_.end(), other.beatIds_.begin(), other.beatIds_.end(),
                   std::back_inserter(members));
    beatIds_ = std::move(members);
}

void TBeatCluster::assignTo(TBeatClass& beatClass) const {
    for (std::int32_t beatId : beatIds_) beatClass.addBeat(beatId);
}

int TBeatCluster::polarityOf(const TBeat& beat, int channel) {
    return truncateSaturated<int>(beat.getMeasure(channel, TBeat::QrsPolarity));
}

double TBeatCluster::rrRatioOf(const TBeat& beat) {
    const double averageRR = beat.getValue(TBeat::AverageRR);
    // An RR interval of 0.6 s against an average of 0.8 s gives 0.75. The test avoids dividing by
    // an average of 0.
    return averageRR > 0.0 ? beat.getValue(TBeat::RR) / averageRR : 0.0;
}

} // namespace zazudi::beats
