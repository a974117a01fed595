/*
 * Configures the general ECG view as a single-column strip with background and beat marks, and
 * fills it with all channels.
 */
#include "report/graphics/TfrxSignalView.h"

namespace zazudi::report::graphics {

TfrxSignalView::TfrxSignalView(std::string name) : TfrxEcgView(std::move(name)) {
    singleColumn = true;
    fillsBackground_ = true;
    marksBeats_ = true;
    heartRateHalfWidths_ = 20;
    heartRateHalfHeights_ = 3;
    heartRateTop_ = 2;
}

std::unique_ptr<engine::ReportObject> TfrxSignalView::clone() const {
    return std::unique_ptr<engine::ReportObject>(new TfrxSignalView(*this));
}

void TfrxSignalView::setSignal(signal::TSignal& signal, beats::TBeatList* beats) {
    // One flag of 1 per channel selects them all, so the base class leaves none out.
    TfrxEcgView::setSignal(signal, beats, std::vector<unsigned char>(static_cast<std::size_t>(signal.getChannelCount()), 1));
}

} // namespace zazudi::report::graphics
