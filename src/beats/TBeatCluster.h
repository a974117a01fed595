#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "beats/TBeat.h"
#include "signal/VectorPropio.h"

namespace zazudi::signal {
class TSignal;
}

// One group of beats alike in shape and rhythm, built while a recording is processed. Per channel
// it keeps a running unit-norm template cut from wavelet scale 2^3 around the fiducial point, a
// running QRS width, and the running RR interval and RR ratio of its beats; the polarity pattern,
// the channels compared and the paced state come from its first beat and never change.
//
// The running values weigh the k-th beat 2^-(k-1): they settle on the first beats, so a cluster
// keeps the shape that founded it instead of drifting towards whatever joins it later.
namespace zazudi::beats {

class TBeatClass;
class TWaveletTransform;

class TBeatCluster {
public:
    // The wavelet scale whose samples make the beat windows (index 2: the dyadic scale 2^3).
    static constexpr int kWindowScale = 2;

    TBeatCluster(std::int32_t id, signal::TSignal* signal, TWaveletTransform* transform, double preTimeS,
                 double postTimeS);

    std::int32_t getId() const noexcept { return id_; }
    std::int32_t getBeatCount() const noexcept { return beatCount_; }
    bool isChannelUsed(int channel) const { return channelUsed_[static_cast<std::size_t>(channel)]; }
    int getPolarity(int channel) const { return polarity_[static_cast<std::size_t>(channel)]; }
    bool isPaced() const noexcept { return paced_; }
    double getAverageRR() const noexcept { return averageRRS_; }
    double getRRRatio() const noexcept { return rrRatio_; }
    // The running QRS duration, s; 0 when the cluster has none on the channel.
    double getQRSWidth(int channel) const { return qrsWidthS_[static_cast<std::size_t>(channel)]; }
    const signal::VectorPropio& getTemplate(int channel) const { return templates_[static_cast<std::size_t>(channel)]; }
    double getWeight() const noexcept { return weight_; }
    // Ascending, each id once.
    const std::vector<std::int32_t>& getBeatIds() const noexcept { return beatIds_; }
    int getChannelCount() const noexcept { return channelCount_; }

    // The beat's window on the channel, from preTime before its fiducial point to postTime after
    // it, decimated by 4 and not normalised. Samples outside the signal read 0.
    signal::VectorPropio getBeatWaveform(const TBeat& beat, int channel) const;
    // The window made unit-norm and reversed: what getCorrelation convolves with the template.
    // A caller that tries one beat against many clusters computes it once.
    signal::VectorPropio getReversedUnitWaveform(const TBeat& beat, int channel) const;

    // On every channel, whether the beat has a QRS polarity exactly where the first beat had one.
    bool matchesPolarityPresence(const TBeat& beat) const;
    // On every channel, the beat's QRS polarity is the first beat's.
    bool matchesPolarity(const TBeat& beat) const;
    // The largest cross-correlation over all shifts of the unit-norm window and the template.
    double getCorrelation(const TBeat& beat, int channel) const;
    double getCorrelation(const signal::VectorPropio& reversedUnitWaveform, int channel) const;
    // getCorrelation(...) >= least, answered without the outputs that cannot reach it.
    bool correlationReaches(const signal::VectorPropio& reversedUnitWaveform, int channel, double least) const;
    double getRRDistance(const TBeat& beat) const;
    double getRRRatioDistance(const TBeat& beat) const;
    // 9999.9 when exactly one of cluster and beat has a QRS duration on the channel, 0 when neither.
    double getQRSWidthDistance(const TBeat& beat, int channel) const;

    // Per channel, a beat's reversed unit window when one was already computed.
    using ReversedWindows = std::array<std::optional<signal::VectorPropio>, TBeat::maxChannels>;
    // Computes the windows missing on the channels, their norms side by side: a beat that reaches
    // one channel's correlation needs every channel's window, if only to join a cluster.
    void fillReversedUnitWaveforms(const TBeat& beat, ReversedWindows& windows) const;
    // The templates take the beat's unit windows; those given reversed in `known` are not read
    // again from the signal, and the others are added to it.
    void addBeat(const TBeat& beat, ReversedWindows& known);
    void addBeat(const TBeat& beat);
    // Takes over the other cluster's beats and statistics, weighted by the beat counts; the other
    // cluster is left as it was. Polarities, used channels, paced state and weight stay this one's.
    void merge(const TBeatCluster& other);
    // Adds every member to the class, in ascending beat id.
    void assignTo(TBeatClass& beatClass) const;

    // The beat's RR ratio: value 0 / value 1, 0 when value 1 is not above 0.
    static double rrRatioOf(const TBeat& beat);
    // The beat's QRS polarity on the channel, as the polarity tests compare it.
    static int polarityOf(const TBeat& beat, int channel);
    // getQRSWidthDistance from the cluster's running width and the beat's QRS duration, if it has one.
    static double qrsWidthDistance(double clusterWidthS, bool beatHasWidth, double beatWidthS);

private:
    std::int32_t id_;
    signal::TSignal* signal_;
    TWaveletTransform* transform_;
    double preTimeS_;
    int channelCount_;
    int windowLength_;
    std::int32_t beatCount_ = 0;
    // A sorted vector rather than a set: a day's beats would each take a node of their own, and
    // they come mostly in ascending id, so that nearly every one is appended.
    std::vector<std::int32_t> beatIds_;
    std::array<bool, TBeat::maxChannels> channelUsed_{};
    std::array<int, TBeat::maxChannels> polarity_{};
    std::array<signal::VectorPropio, TBeat::maxChannels> templates_;
    double averageRRS_ = 0.0;
    double rrRatio_ = 0.0;
    std::array<double, TBeat::maxChannels> qrsWidthS_{};
    double weight_ = 1.0;
    bool paced_ = false;
};

} // namespace zazudi::beats
