/*
 * Draws a short ECG strip from copied samples and beats. setSignal() makes both copies for the
 * start and duration set at that moment, so those setters have to be called first. drawGraphic()
 * then lays the painter on the trace grid, builds one renderer state, draws each column with its
 * own channels and puts the heart rate on top. The copies are held by shared pointers, and
 * writeState() and readState() carry them and the settings through the state text.
 */
#include "report/graphics/TfrxEcgView.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/LinearEcgRenderer.h"
#include "report/graphics/StateText.h"
#include "platform/FormatFloat.h"
#include "signal/TPacemakerFinder.h"

namespace zazudi::report::graphics {

// beats_ starts as an empty list and is never null: the drawing, the state text and beats()
// dereference it without a test.
TfrxEcgView::TfrxEcgView(std::string name)
    : TfrxCustomGraphicView(std::move(name)), beats_(std::make_shared<const std::vector<StripBeat>>()) {}

std::unique_ptr<engine::ReportObject> TfrxEcgView::clone() const {
    // Both views share the copied samples and beats. That works because setSignal() and
    // readState() put new objects in place and do not alter the shared ones.
    return std::unique_ptr<engine::ReportObject>(new TfrxEcgView(*this));
}

void TfrxEcgView::writeState(StateTextWriter& out) const {
    if (signal_) {
        signal_->writeState(out);
    } else {
        out.integer(0);
    }
    out.integer(static_cast<long long>(beats_->size()));
    for (const StripBeat& beat : *beats_) {
        out.number(beat.time);
        out.number(beat.rr);
    }
    for (const double value : {startTime_, duration_, baselineOffset_, verticalScale_, recordingStart_}) out.number(value);
    for (const bool on : {singleColumn, showTimeLabels, showGrid, showCalibration}) out.flag(on);
}

void TfrxEcgView::readState(StateTextReader& in) {
    // A copy's channel count comes first: 0 means none.
    StateTextReader peek = in;
    // peek is a second reader with its own position. For 0, in takes over that position and so
    // passes the item; otherwise in still stands before the count, which CopiedSignal::readState()
    // needs to read. A count above 4 throws.
    if (peek.integer(0, 4) == 0) {
        in = peek;
        signal_.reset();
    } else {
        signal_ = CopiedSignal::readState(in);
    }
    // Two numbers per beat, so a damaged count is refused before the vector is allocated.
    std::vector<StripBeat> beats(in.count(2));
    for (StripBeat& beat : beats) {
        beat.time = in.number();
        beat.rr = in.number();
    }
    beats_ = std::make_shared<const std::vector<StripBeat>>(std::move(beats));
    for (double* value : {&startTime_, &duration_, &baselineOffset_, &verticalScale_, &recordingStart_}) *value = in.number();
    for (bool* on : {&singleColumn, &showTimeLabels, &showGrid, &showCalibration}) *on = in.flag();
}

void TfrxEcgView::setDuration(double seconds) {
    // A NaN fails the comparison too and leaves the duration as it was.
    if (seconds >= 0.1) duration_ = seconds;
}

// Channels are renumbered by their place in the copy: flags {1, 0, 1} copy channels 0 and 2 as 0
// and 1. A flag list shorter than the channel count leaves the remaining channels out. Later
// changes of start or duration move the drawn window but not the copied span.
void TfrxEcgView::setSignal(signal::TSignal& signal, beats::TBeatList* beats, const std::vector<unsigned char>& channelFlags) {
    std::vector<int> channels;
    for (int c = 0; c < signal.getChannelCount() && c < static_cast<int>(channelFlags.size()) && channels.size() < 4; ++c) {
        if (channelFlags[static_cast<std::size_t>(c)] != 0) channels.push_back(c);
    }
    signal_.reset();
    if (!channels.empty())
        signal_ = std::make_shared<CopiedSignal>(signal, channels, signal.secondsToSamples(startTime_),
                                                 signal.secondsToSamples(duration_));
    beats_ = std::make_shared<const std::vector<StripBeat>>(beats ? copyStripBeats(*beats, startTime_, duration_)
                                                                  : std::vector<StripBeat>{});
}

// Four channels in two columns make 2 rows: indices 0 and 1 give q / rows = 0, the first column,
// and 2 and 3 give 1, the second. Three channels make 1 row, so index 2 belongs to neither column.
std::array<bool, 4> TfrxEcgView::columnChannels(int channelCount, int columns, int column) {
    std::array<bool, 4> shown{};
    const int rows = columns > 0 ? channelCount / columns : 0;
    if (rows <= 0) return shown;
    for (int q = 0; q < std::min(channelCount, 4); ++q) shown[static_cast<std::size_t>(q)] = q / rows == column;
    return shown;
}

// Expects the painter as layOnTraceGrid() leaves it, with a font sized in pixels. The state only
// points to the signal and the number forms, so it must not outlive the view.
components::LinearEcgState TfrxEcgView::stripState(const QPainter& painter, const QRect& grid) const {
    components::LinearEcgState state;
    state.signal = signal_.get();
    state.startTime = startTime_;
    state.visibleTime = duration_;
    state.viewTime = duration_;
    state.heightUnit = verticalScale_;
    state.verticalOffset = baselineOffset_;
    state.signalStart = recordingStart_;
    state.showAnnotations = marksBeats_;
    state.showCalibrator = showCalibration;
    state.showGrid = showGrid;
    state.showTimeLabels = showTimeLabels;
    state.fillBackground = fillsBackground_;
    // Every beat of a report strip shows its RR, whatever the zoom.
    state.annotationDetail = 0.0;
    state.colorCodes.set("NameLabel", 0);
    state.fontPixelSize = painter.font().pixelSize();
    state.numberForms = numberForms();
    // Traces 0.2 mm wide.
    const double width = grid.width() * 0.2 / std::max(widthMM(), 1e-6);
    // A grid 2100 pixels wide for a 100 mm view gives 4.2, cut to 4 pixels. The limits keep a
    // trace at least one pixel wide and hold the int conversion in range when the view has almost
    // no width.
    state.traceWidth = std::max(1, static_cast<int>(std::min(width, 1e3)));
    return state;
}

void TfrxEcgView::drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext& context) const {
    // Filled in device pixels, hence before layOnTraceGrid() changes the painter's coordinates.
    if (fillsBackground_) painter.fillRect(device, Qt::white);
    const int columns = singleColumn ? 1 : 2;
    // Without a row (no channel, or fewer channels than columns) only the frame shows.
    if (channelCount() / columns == 0) return;
    double cell = 1.0;
    const QRect grid = layOnTraceGrid(painter, device, context, cell);
    if (duration_ > 0) {
        components::LinearEcgState state = stripState(painter, grid);
        // signal_ is set here: without it channelCount() is 0 and the method has already returned.
        // The finder and the beat list below are only pointed to by the state, so they have to
        // live until the last column is drawn.
        const std::unique_ptr<signal::TPacemakerFinder> pacemaker =
            marksBeats_ ? std::make_unique<signal::TPacemakerFinder>(signal_.get(), signal_->getPacemakerMark()) : nullptr;
        state.pacemakerFinder = pacemaker.get();
        StripBeatList beatList(*beats_, signal_.get());
        if (marksBeats_) state.beatList = &beatList;
        const double columnWidth = static_cast<double>(grid.width()) / columns;
        for (int c = 0; c < columns; ++c) {
            // Only the channels and the target change from column to column; both cover the same
            // time span.
            state.visibleChannels = columnChannels(channelCount(), columns, c);
            if (std::none_of(state.visibleChannels.begin(), state.visibleChannels.end(), [](bool b) { return b; })) continue;
            const QRectF target(c * columnWidth, 0, columnWidth, grid.height());
            components::LinearEcgRenderer().draw(painter, target, state);
        }
        if (!singleColumn && showGrid) {
            painter.setPen(QPen(Qt::gray, 2));
            painter.drawLine(QPointF(columnWidth, 0), QPointF(columnWidth, grid.height()));
        }
    }
    const std::optional<double> rate = stripHeartRate(*beats_);
    if (!rate) return;
    // Bold is set before the metrics are taken, so that the plate fits the text as drawn.
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    const QFontMetrics metrics = painter.fontMetrics();
    const int hx = metrics.horizontalAdvance(QStringLiteral("0")) / 2;
    const int hy = metrics.height() / 2;
    const QPoint at(grid.width() - heartRateHalfWidths_ * hx, heartRateTop_ + heartRateHalfHeights_ * hy);
    const QString text = QString::fromStdString(platform::formatFloat("0 'bpm'", *rate));
    // On the paper's colour, as the clock labels: a tall wave of the top lead ran through the digits.
    painter.fillRect(QRect(at.x(), at.y(), metrics.horizontalAdvance(text), metrics.height()), Qt::white);
    // drawText() takes the baseline, so the ascent is added to bring the top of the text to the
    // top of the plate.
    painter.drawText(at + QPoint(0, metrics.ascent()), text);
}

} // namespace zazudi::report::graphics
