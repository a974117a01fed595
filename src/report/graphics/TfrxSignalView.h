#pragma once

#include "report/graphics/TfrxEcgView.h"

namespace zazudi::report::graphics {

// The main ECG strip of an event: every channel in one column on white, with grid, calibration
// pulses, clock labels, channel names, pacemaker pulses (drawn at the mean of their neighbours
// and marked on every channel), each beat's mark with its RR interval, and the heart rate. A beat
// without a positive RR is marked grey without text.
class TfrxSignalView : public TfrxEcgView {
public:
    explicit TfrxSignalView(std::string name);
    std::unique_ptr<engine::ReportObject> clone() const override;
    std::string className() const override { return "TfrxSignalView"; }

    // Copies every channel of the span and its beats.
    void setSignal(signal::TSignal& signal, beats::TBeatList* beats);

protected:
    TfrxSignalView(const TfrxSignalView&) = default;
};

} // namespace zazudi::report::graphics
