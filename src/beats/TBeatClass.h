#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "beats/TBeat.h"
#include "signal/VectorPropio.h"

namespace zazudi::signal {
class TSignal;
}

// One morphology class of a study's beats: its members in the order they were added, its label and
// running sums (RR, RR difference, QRS polarity and duration, unit-norm waveforms) from which the
// averages and templates are derived on demand. The sums follow the member list exactly (added on
// add, subtracted on remove, added on merge) and are never recomputed from the members: the class
// file stores and restores them as they are, so a reopened study reads no waveform.
namespace zazudi::beats {

class TBeatList;

class TBeatClass {
public:
    // Ids: 0 the class of unclassified beats, -1 the class of deleted beats, 1 and above ordinary.
    TBeatClass(std::int32_t id, signal::TSignal* signal, TBeatList* beatList);

    // The samples of a channel's template (the beat's window) in a signal of that rate.
    static int templateLengthAt(double samplingRateHz);

    // Adds beat beatId of the beat list, rewriting its class id in the list.
    void addBeat(std::int32_t beatId);
    // Takes the first occurrence of beatId out; a non-member is ignored. The beat's stored class is
    // left for the caller, who moves it to another class or deletes it.
    void removeBeat(std::int32_t beatId);
    // Takes over the other class's members (rewriting their class ids) and sums; no waveform is read
    // again and the other class is left as it was.
    void mergeFrom(TBeatClass& other);
    // Reads the member at that position (0 the first added); false, out untouched, out of range.
    bool getBeat(int position, TBeat& out);
    // Basic type 0 to 5 and an optional subtype (empty: none). The label is rebuilt from the current
    // basic label; that lookup may throw after the type and subtype are stored.
    void setLabel(int basicType, std::string_view subtype = {});

    // The beat's mean-removed window on the channel: 0.1 s before to 0.4 s after its fiducial point.
    signal::VectorPropio getBeatWaveform(const TBeat& beat, int channel) const;
    // The average unit-norm waveform, scaled to unit norm; zeros for an empty class.
    signal::VectorPropio getTemplate(int channel) const;
    double getAverageRR() const;
    double getAverageRRDifference() const;
    // The sign of the channel's polarity sum.
    int getPolarity(int channel) const;
    double getAverageQRSDuration(int channel) const;
    // Whether a further beat fits: same polarities, RR and RR difference close to the averages, and
    // a waveform correlating above 0.8 with the template on some polar channel.
    bool matches(const TBeat& beat) const;

    std::int32_t getId() const { return id_; }
    int getBasicType() const { return basicType_; }
    const std::string& getSubtype() const { return subtype_; }
    const std::string& getLabel() const { return label_; }
    int getBeatCount() const { return static_cast<int>(memberIds_.size()); }
    bool isPaced() const { return paced_; }

    // What the class file saves and restores; the setters replace the value and do nothing else.
    const std::vector<std::int32_t>& getBeatIds() const { return memberIds_; }
    void setBeatIds(std::vector<std::int32_t> ids) { memberIds_ = std::move(ids); }
    int getTemplateLength() const { return templateLength_; }
    // The channel's template sum (templateLength values), valid until the template changes; empty
    // for a channel outside the signal.
    std::span<const double> getTemplateData(int channel) const;
    // Takes templateLength values; ignored for a channel outside the signal or another length.
    void setTemplateData(int channel, const std::vector<double>& values);
    double getRRSum() const { return rrSum_; }
    void setRRSum(double sum) { rrSum_ = sum; }
    double getRRDifferenceSum() const { return rrDifferenceSum_; }
    void setRRDifferenceSum(double sum) { rrDifferenceSum_ = sum; }
    std::int32_t getPolaritySum(int channel) const;
    void setPolaritySum(int channel, std::int32_t sum);
    double getQRSDurationSum(int channel) const;
    void setQRSDurationSum(int channel, double sum);

    int getChannelCount() const { return channelCount_; }

private:
    bool isChannel(int channel) const { return channel >= 0 && channel < channelCount_; }
    // Where the beat's window on the channel starts.
    int windowStart(const TBeat& beat, int channel) const;
    signal::VectorPropio getUnitWaveform(const TBeat& beat, int channel) const;
    // getUnitWaveform on every channel, the channels' sums taken side by side.
    std::vector<signal::VectorPropio> getUnitWaveforms(const TBeat& beat) const;

    std::int32_t id_;
    signal::TSignal* signal_;
    TBeatList* beatList_;
    int channelCount_;
    int templateLength_;
    std::vector<std::int32_t> memberIds_;
    int basicType_ = -1;
    std::string subtype_;
    std::string label_;
    std::array<signal::VectorPropio, TBeat::maxChannels> templates_;
    double rrSum_ = 0.0;
    double rrDifferenceSum_ = 0.0;
    std::array<std::int32_t, TBeat::maxChannels> polaritySums_{};
    std::array<double, TBeat::maxChannels> qrsDurationSums_{};
    bool paced_ = false;
};

} // namespace zazudi::beats
