#pragma once

#include <array>
#include <memory>
#include <vector>

#include "components/LinearEcgState.h"
#include "report/graphics/CopiedSignal.h"
#include "report/graphics/StripBeats.h"
#include "report/graphics/TfrxCustomGraphicView.h"

namespace zazudi::report::graphics {

// A short ECG strip of chosen channels with its heart rate, drawn through the display's strip
// renderer from the view's own copy of the samples and beats: the event pages' reference strip.
// By default the channels stand in two columns side by side, both over the whole span, with grid,
// clock labels and a calibration pulse. A view with no channel, or with fewer channels than
// columns, has no row and draws nothing but its frame.
class TfrxEcgView : public TfrxCustomGraphicView {
public:
    explicit TfrxEcgView(std::string name);
    std::unique_ptr<engine::ReportObject> clone() const override;
    std::string className() const override { return "TfrxEcgView"; }

    void setStartTime(double seconds) { startTime_ = seconds; }
    // Below 0.1 s is ignored.
    void setDuration(double seconds);
    // Millivolts per centimetre.
    void setVerticalScale(double millivoltsPerCentimetre) { verticalScale_ = millivoltsPerCentimetre; }
    // Date-time of the recording's first sample; 0: not known (the clock counts from the start).
    void setRecordingStart(double dateTime) { recordingStart_ = dateTime; }
    // Copies the span [start time, start time + duration) of the channels whose flag is set (at
    // most four, in channel order) and the valid beats of the span; beats may be null.
    void setSignal(signal::TSignal& signal, beats::TBeatList* beats, const std::vector<unsigned char>& channelFlags);

    bool singleColumn = false;
    bool showTimeLabels = true;
    bool showGrid = true;
    bool showCalibration = true;

    double startTime() const noexcept { return startTime_; }
    double duration() const noexcept { return duration_; }
    double verticalScale() const noexcept { return verticalScale_; }
    double baselineOffset() const noexcept { return baselineOffset_; }
    double recordingStart() const noexcept { return recordingStart_; }
    int channelCount() const noexcept { return signal_ ? signal_->getChannelCount() : 0; }
    const CopiedSignal* copiedSignal() const noexcept { return signal_.get(); }
    const std::vector<StripBeat>& beats() const noexcept { return *beats_; }

    // The copied channels that column `column` of `columns` shows: the first channelCount /
    // columns channels fill the first column from the top, the next as many the second. None
    // when that quotient is 0.
    static std::array<bool, 4> columnChannels(int channelCount, int columns, int column);

protected:
    TfrxEcgView(const TfrxEcgView&) = default;
    void drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext& context) const override;
    // The copied channels (none: a channel count of 0), the beats as time and RR, then start,
    // duration, baseline offset, vertical scale, recording start and the four switches.
    void writeState(StateTextWriter& out) const override;
    void readState(StateTextReader& in) override;

    // What the signal strip does otherwise: it fills its background, marks beats and pacemaker
    // pulses, and places its heart rate lower and further left.
    bool fillsBackground_ = false;
    bool marksBeats_ = false;
    int heartRateHalfWidths_ = 14;
    int heartRateHalfHeights_ = 1;
    int heartRateTop_ = 0;

private:
    components::LinearEcgState stripState(const QPainter& painter, const QRect& grid) const;

    double startTime_ = 0.0;
    double duration_ = 10.0;
    double baselineOffset_ = 5.0;  // mm below the middle of a channel's row
    double verticalScale_ = 1.0;
    double recordingStart_ = 0.0;
    std::shared_ptr<CopiedSignal> signal_;
    std::shared_ptr<const std::vector<StripBeat>> beats_;
};

} // namespace zazudi::report::graphics
