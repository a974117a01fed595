/*
 * Draws a long stretch of ECG as consecutive lines, from the view's own copy of the samples.
 * setSignal() copies as much as the lines hold, so start time, line length and line count must be
 * set before it. drawGraphic() hands the copy and the settings to the compressed renderer on the
 * trace grid. The state text holds the same data, with a channel count of 0 standing for no copy.
 */
#include "report/graphics/TfrxFullDisclosureView.h"

#include <QPainter>

#include "components/CompressedEcgRenderer.h"
#include "report/graphics/StateText.h"
#include "signal/TPacemakerFinder.h"

namespace zazudi::report::graphics {

std::unique_ptr<engine::ReportObject> TfrxFullDisclosureView::clone() const {
    // The copied samples are shared with the new view; setSignal() and readState() replace the
    // pointer, so neither view changes the other's.
    return std::unique_ptr<engine::ReportObject>(new TfrxFullDisclosureView(*this));
}

void TfrxFullDisclosureView::writeState(StateTextWriter& out) const {
    if (signal_) {
        signal_->writeState(out);
    } else {
        out.integer(0);
    }
    out.number(startTime_);
    out.number(lineLength_);
    out.integer(lineCount_);
    out.number(gain_);
    out.number(recordingStart_);
}

void TfrxFullDisclosureView::readState(StateTextReader& in) {
    StateTextReader peek = in;
    // Looks at the channel count through a second reader, because CopiedSignal::readState() has to
    // read that count itself; only a 0 is consumed here.
    if (peek.integer(0, 4) == 0) {
        in = peek;
        signal_.reset();
    } else {
        signal_ = CopiedSignal::readState(in);
    }
    startTime_ = in.number();
    lineLength_ = in.number();
    // The lower bound keeps the rule of setLineCount(), at least one line.
    lineCount_ = static_cast<int>(in.integer(1, 100000));
    gain_ = in.number();
    recordingStart_ = in.number();
}

void TfrxFullDisclosureView::setLineLength(double seconds) {
    // A shorter line, or NaN, leaves the former length in place.
    if (seconds >= 10.0) lineLength_ = seconds;
}

void TfrxFullDisclosureView::setLineCount(int count) {
    if (count >= 1) lineCount_ = count;
}

void TfrxFullDisclosureView::setSignal(signal::TSignal& signal, const std::vector<unsigned char>& channelFlags) {
    std::vector<int> channels;
    for (int c = 0; c < signal.getChannelCount() && c < static_cast<int>(channelFlags.size()) && channels.size() < 4; ++c) {
        if (channelFlags[static_cast<std::size_t>(c)] != 0) channels.push_back(c);
    }
    // Dropped first, so a call that selects no channel does not leave an earlier copy on show.
    signal_.reset();
    if (channels.empty()) return;
    // Twelve lines of 300 s copy 3600 s from the start time. Raising the line count afterwards
    // does not extend the copy.
    signal_ = std::make_shared<CopiedSignal>(signal, channels, signal.secondsToSamples(startTime_),
                                             signal.secondsToSamples(lineCount_ * lineLength_));
}

void TfrxFullDisclosureView::drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext& context) const {
    // Has to precede layOnTraceGrid(), after which device would be scaled a second time.
    painter.fillRect(device, Qt::white);
    components::CompressedEcgState state;
    state.signal = signal_.get();
    state.startTime = startTime_;
    state.lineLength = lineLength_;
    state.lineCount = lineCount_;
    // One gain for all channels.
    state.channelHeights.fill(gain_);
    state.signalStart = recordingStart_;
    // Grey on plates: silver over the traces of a printed page was not readable.
    state.colorCodes.set("TimeLabel", 0x707070);
    state.timeLabelPlates = true;
    // Without a signal the finder stays null, as does state.signal. Otherwise it must live until
    // the renderer has drawn, since the state holds a plain pointer to it.
    const std::unique_ptr<signal::TPacemakerFinder> pacemaker =
        signal_ ? std::make_unique<signal::TPacemakerFinder>(signal_.get(), signal_->getPacemakerMark()) : nullptr;
    state.pacemakerFinder = pacemaker.get();
    double cell = 1.0;
    const QRect grid = layOnTraceGrid(painter, device, context, cell);
    components::CompressedEcgRenderer().draw(painter, grid, state);
}

} // namespace zazudi::report::graphics
