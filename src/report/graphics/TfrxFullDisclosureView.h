#pragma once

#include <memory>
#include <vector>

#include "report/graphics/CopiedSignal.h"
#include "report/graphics/TfrxCustomGraphicView.h"

namespace zazudi::report::graphics {

// One full-disclosure page: lineCount lines of lineLength seconds from the page's start, each
// holding one trace per chosen channel, the clock time of each line (rounded up to ten seconds
// and standing where that time falls), the page's date and the pacemaker pulses, drawn through
// the compressed-ECG renderer from the page's own copy of the samples. Printed, the traces are
// laid on a grid of DrawContext::traceDpi instead of the printer's own.
class TfrxFullDisclosureView : public TfrxCustomGraphicView {
public:
    explicit TfrxFullDisclosureView(std::string name) : TfrxCustomGraphicView(std::move(name)) {}
    std::unique_ptr<engine::ReportObject> clone() const override;
    std::string className() const override { return "TfrxFullDisclosureView"; }

    void setStartTime(double seconds) { startTime_ = seconds; }
    // Below 10 s is ignored.
    void setLineLength(double seconds);
    // Below 1 is ignored.
    void setLineCount(int count);
    // The full range of the samples spans gain x the height of one channel strip.
    void setGain(double gain) { gain_ = gain; }
    void setRecordingStart(double dateTime) { recordingStart_ = dateTime; }
    // Copies the page (line count x line length from the start time, all set before) of the
    // channels whose flag is set.
    void setSignal(signal::TSignal& signal, const std::vector<unsigned char>& channelFlags);

    double startTime() const noexcept { return startTime_; }
    double lineLength() const noexcept { return lineLength_; }
    int lineCount() const noexcept { return lineCount_; }
    double gain() const noexcept { return gain_; }
    double recordingStart() const noexcept { return recordingStart_; }
    int channelCount() const noexcept { return signal_ ? signal_->getChannelCount() : 0; }
    const CopiedSignal* copiedSignal() const noexcept { return signal_.get(); }

protected:
    TfrxFullDisclosureView(const TfrxFullDisclosureView&) = default;
    void drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext& context) const override;
    // The copied page (none: a channel count of 0), then start time, line length, line count, gain
    // and recording start.
    void writeState(StateTextWriter& out) const override;
    void readState(StateTextReader& in) override;

private:
    double startTime_ = 0.0;
    double lineLength_ = 30.0;
    int lineCount_ = 40;
    double gain_ = 2.5;
    double recordingStart_ = 0.0;
    std::shared_ptr<CopiedSignal> signal_;
};

} // namespace zazudi::report::graphics
