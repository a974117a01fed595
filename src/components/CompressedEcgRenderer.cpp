#include "components/CompressedEcgRenderer.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLine>
#include <QPalette>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "beats/TBeat.h"
#include "beats/TBeatList.h"
#include "components/CompressedEcgBeatLayout.h"
#include "components/CompressedEcgGeometry.h"
#include "components/QtColor.h"
#include "platform/FormatDateTime.h"
#include "platform/FormatSettings.h"
#include "platform/Numbers.h"
#include "platform/TDateTime.h"
#include "signal/TChannel.h"
#include "signal/TPacemakerFinder.h"
#include "signal/TSignal.h"

namespace zazudi::components {

namespace {

constexpr TColor kHatchColour = 0xD0D0D0;
constexpr TColor kUncoveredExpanded = 0xC0C0C0;
constexpr TColor kPacemakerColour = 0x000080;
constexpr int kSelectionOverhang = 3;
constexpr int kFocusFrameWidth = 3;

// Segments to draw, gathered by colour so that a page costs one call per colour, not per column.
class Strokes {
public:
    void add(TColor colour, const QLine& line) { byColour_[colour].push_back(line); }
    void draw(QPainter& painter, int width) const {
        for (const auto& [colour, lines] : byColour_) {
            painter.setPen(QPen(toQColor(colour), width));
            painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        }
    }

private:
    std::map<TColor, std::vector<QLine>> byColour_;
};

// Pixel spans of one column each, gathered by colour and filled in one call per colour.
class Columns {
public:
    // Rows top .. bottom, both included.
    void add(TColor colour, int x, int top, int bottom) { byColour_[colour].emplace_back(x, top, 1, bottom - top + 1); }
    void draw(QPainter& painter) const {
        painter.setPen(Qt::NoPen);
        for (const auto& [colour, rects] : byColour_) {
            painter.setBrush(toQColor(colour));
            painter.drawRects(rects.data(), static_cast<int>(rects.size()));
        }
    }

private:
    std::map<TColor, std::vector<QRect>> byColour_;
};

class PagePainter {
public:
    PagePainter(QPainter& painter, const CompressedEcgState& state, int width, int height)
        : painter_(painter),
          state_(state),
          page_(width, height, state.lineCount, state.lineLength, state.startTime),
          width_(width),
          height_(height) {}

    void draw() {
        clear();
        if (state_.signal != nullptr && state_.beatList != nullptr) drawMissingBeats();
        if (state_.beatList != nullptr && state_.selectedBeatId >= 0) drawSelection();
        if (state_.signal != nullptr && state_.visibleChannelCount() > 0) {
            prepareChannels();
            drawSignal();
            if (state_.pacemakerFinder != nullptr) drawPacemaker();
        }
        drawTimeLabels();
    }

private:
    struct Band {
        int channel;
        int k;
        std::int64_t scale;
    };

    QColor colour(const char* name) const { return toQColor(state_.colorCodes.color(name)); }
    int lineTop(int line) const { return line * page_.rowHeight(); }

    void clear() { painter_.fillRect(QRect(0, 0, width_, height_), colour("Background")); }

    void drawMissingBeats() {
        const QBrush hatch(toQColor(kHatchColour), Qt::BDiagPattern);
        for (const auto& gap : CompressedEcgBeatLayout(*state_.beatList, page_).missingBeats()) {
            painter_.fillRect(QRect(gap.left, lineTop(gap.line), gap.right - gap.left, page_.rowHeight()), hatch);
        }
    }

    void drawSelection() {
        beats::TBeat beat;
        if (!state_.beatList->getBeat(state_.selectedBeatId, beat)) return;
        const int penWidth = 2;
        painter_.setPen(QPen(colour("SignalSelect"), penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter_.setBrush(QBrush(colour("BackSelect"), beat.valid ? Qt::SolidPattern : Qt::DiagCrossPattern));
        for (const auto& piece : page_.pieces(page_.section2graphic(beat.time, beat.duration))) {
            // Where the section wraps, the outline runs past the page edge so that it does not close there.
            const int left = piece.openStart ? -kSelectionOverhang : piece.left;
            const int right = piece.openEnd ? width_ + kSelectionOverhang : piece.right;
            const QRect box(left, lineTop(piece.line), right - left, page_.rowHeight());
            // The pen straddles the path: inset by half its width, the outline stays inside the box.
            painter_.drawRect(QRectF(box).adjusted(1.0, 1.0, -1.0, -1.0));
            if (state_.focused) drawRaisedFrame(box);
        }
        painter_.setBrush(Qt::NoBrush);
    }

    void drawRaisedFrame(const QRect& box) {
        const QPalette palette = QGuiApplication::palette();
        const QColor light = palette.color(QPalette::Light);
        const QColor dark = palette.color(QPalette::Dark);
        for (int i = 0; i < kFocusFrameWidth; ++i) {
            const QRect edge = box.adjusted(i, i, -i, -i);
            if (edge.width() <= 0 || edge.height() <= 0) break;
            painter_.fillRect(QRect(edge.left(), edge.top(), edge.width(), 1), light);
            painter_.fillRect(QRect(edge.left(), edge.top(), 1, edge.height()), light);
            painter_.fillRect(QRect(edge.left(), edge.bottom(), edge.width(), 1), dark);
            painter_.fillRect(QRect(edge.right(), edge.top(), 1, edge.height()), dark);
        }
    }

    void prepareChannels() {
        const signal::TSignal& signal = *state_.signal;
        bandHeight_ = CompressedEcgGeometry::bandHeight(page_.rowHeight(), state_.visibleChannelCount());
        resolution_ = signal.getResolution();
        lineSamples_ = signal.secondsToSamples(state_.lineLength);
        firstSample_ = signal.secondsToSamples(state_.startTime);
        int k = 0;
        for (int c = 0; c < signal.getChannelCount() && c < CompressedEcgState::kChannels; ++c) {
            if (!state_.visibleChannels[static_cast<std::size_t>(c)]) continue;
            bands_.push_back({c, k++, CompressedEcgGeometry::amplitudeScale(bandHeight_, state_.channelHeights[static_cast<std::size_t>(c)])});
        }
        if (state_.beatList != nullptr) {
            colourMap_ = CompressedEcgBeatLayout(*state_.beatList, page_).columnColours(state_.classification, state_.colorCodes);
        }
    }

    int lineFirstSample(int line) const { return firstSample_ + line * lineSamples_; }
    int row(int line, const Band& band, int value) const {
        return CompressedEcgGeometry::rowOf(page_.bandCentre(line, band.k, bandHeight_), band.scale, value, resolution_);
    }
    // The colour map's entry, or `uncovered` where no valid beat lies; the trace colour without beats.
    TColor columnColour(int line, int column, TColor uncovered, TColor trace) const {
        if (colourMap_.empty()) return trace;
        const TColor mapped = colourMap_[static_cast<std::size_t>(line) * static_cast<std::size_t>(width_) +
                                         static_cast<std::size_t>(std::clamp(column, 0, width_ - 1))];
        return mapped == -1 ? uncovered : mapped;
    }

    void drawSignal() {
        if (lineSamples_ <= 0) return;
        if (lineSamples_ < width_) {
            drawSignalExpanded();
        } else {
            drawSignalCompressed();
        }
    }

    void drawSignalCompressed() {
        const TColor trace = state_.colorCodes.color("Signal");
        const TColor weak = state_.colorCodes.color("WeakSignal");
        std::vector<int> minima(static_cast<std::size_t>(width_));
        std::vector<int> maxima(static_cast<std::size_t>(width_));
        Columns columns;
        for (int line = 0; line < page_.lineCount(); ++line) {
            for (const Band& band : bands_) {
                const signal::TChannel* channel = state_.signal->getChannel(band.channel);
                std::fill(minima.begin(), minima.end(), 0);
                std::fill(maxima.begin(), maxima.end(), 0);
                channel->getMinMax(lineFirstSample(line), lineSamples_, minima.data(), maxima.data(), 0, width_,
                                   state_.signal->getPacemakerMark(), false);
                std::int64_t sum = 0;
                for (int x = 0; x < width_; ++x) sum += (minima[static_cast<std::size_t>(x)] + maxima[static_cast<std::size_t>(x)]) >> 1;
                const auto baseline = static_cast<int>(sum / width_);
                for (int x = 0; x < width_; ++x) {
                    const int low = row(line, band, minima[static_cast<std::size_t>(x)] - baseline);
                    const int high = row(line, band, maxima[static_cast<std::size_t>(x)] - baseline);
                    // A segment from the minimum's row to the maximum's, that end excluded.
                    columns.add(columnColour(line, x, weak, trace), x, low == high ? low : high + 1, low);
                }
            }
        }
        columns.draw(painter_);
    }

    // The samples first - 1 .. first + count, truncated as the signal's single reads are.
    void readSamples(int channel, int first, int count) {
        buffer_.resize(static_cast<std::size_t>(count) + 2);
        state_.signal->getSamples(channel, first - 1, count + 2, buffer_.data());
        samples_.resize(buffer_.size());
        std::transform(buffer_.begin(), buffer_.end(), samples_.begin(), [](double v) { return static_cast<int>(v); });
    }

    void drawSignalExpanded() {
        const TColor trace = state_.colorCodes.color("Signal");
        const int mark = state_.signal->getPacemakerMark();
        const int n = lineSamples_;
        const double step = static_cast<double>(width_) / n;
        Strokes strokes;
        for (int line = 0; line < page_.lineCount(); ++line) {
            for (const Band& band : bands_) {
                // samples_[j + 1] is sample j of the line; j = n is the next line's first.
                readSamples(band.channel, lineFirstSample(line), n + 1);
                std::int64_t sum = 0;
                for (int j = 0; j < n; ++j) sum += samples_[static_cast<std::size_t>(j) + 1];
                const auto baseline = static_cast<int>(sum / n);
                const auto value = [&](int j) {
                    const std::size_t at = static_cast<std::size_t>(j) + 1;
                    const int v = samples_[at] == mark ? (samples_[at - 1] + samples_[at + 1]) >> 1 : samples_[at];
                    return v - baseline;
                };
                double x = 0.0;
                QPoint from(0, row(line, band, value(0)));
                for (int j = 1; j <= n; ++j) {
                    const TColor colour = columnColour(line, static_cast<int>(x), kUncoveredExpanded, trace);
                    x += step;
                    const QPoint to(static_cast<int>(x), row(line, band, value(j)));
                    strokes.add(colour, QLine(from, to));
                    from = to;
                }
            }
        }
        strokes.draw(painter_, 1);
    }

    void drawPacemaker() {
        const int n = lineSamples_;
        if (n <= 0) return;
        Strokes ticks;
        const int reach = bandHeight_ >> 2;
        for (int line = 0; line < page_.lineCount(); ++line) {
            const int first = lineFirstSample(line);
            std::vector<int> means;
            for (const Band& band : bands_) {
                readSamples(band.channel, first, n);
                std::int64_t sum = 0;
                for (int j = 0; j < n; ++j) sum += samples_[static_cast<std::size_t>(j) + 1];
                means.push_back(static_cast<int>(sum / n));
            }
            for (int p = state_.pacemakerFinder->find(first, first + n); p != 0;
                 p = state_.pacemakerFinder->find(p + 1, first + n)) {
                const auto x = static_cast<int>(static_cast<std::int64_t>(p - first) * width_ / n);
                for (std::size_t b = 0; b < bands_.size(); ++b) {
                    const int y = row(line, bands_[b], means[b]);
                    ticks.add(kPacemakerColour, QLine(x, y - reach, x, y + reach));
                }
            }
        }
        ticks.draw(painter_, 2);
    }

    static std::string clockText(int secondOfDay) {
        return platform::formatC("%02d:%02d:%02d", secondOfDay / 3600 % 24, secondOfDay / 60 % 60, secondOfDay % 60);
    }

    double secondOfDayAtSignalStart() const {
        if (!(state_.signalStart > 0.0)) return 0.0;
        const platform::DateTimeParts parts = platform::decodeDateTime(state_.signalStart);
        return (parts.hour * 60 + parts.minute) * 60 + parts.second + parts.millisecond / 1000.0;
    }

    void drawTimeLabels() {
        QFont font = painter_.font();
        font.setBold(true);
        painter_.setFont(font);
        painter_.setPen(colour("TimeLabel"));
        painter_.setBrush(Qt::NoBrush);
        const QFontMetrics metrics(font);
        const int ascent = metrics.ascent();
        int firstLeft = -1;
        int firstRight = -1;
        for (const auto& label : page_.timeLabels(secondOfDayAtSignalStart())) {
            const QString text = QString::fromStdString(clockText(label.secondOfDay));
            const int textWidth = metrics.horizontalAdvance(text);
            const int top = lineTop(label.line);
            // A mark at the labelled time, the text beside it (before it near the right edge).
            painter_.drawLine(label.x, top, label.x, top + metrics.height() - 1);
            const int left = label.x + 3 + textWidth <= width_ ? label.x + 3 : label.x - 3 - textWidth;
            painter_.drawText(left, top + ascent, text);
            if (label.line == 0 && firstLeft < 0) {
                firstLeft = std::min(left, label.x);
                firstRight = std::max(left + textWidth, label.x);
            }
        }
        if (state_.signalStart > 0.0) {
            const QString date = QString::fromStdString(platform::formatDateTime(
                platform::formatSettings().shortDateFormat, state_.signalStart + state_.startTime / 86400.0));
            const int x = firstLeft < 0 ? 5 : CompressedEcgGeometry::dateLabelX(metrics.horizontalAdvance(date), firstLeft, firstRight);
            painter_.drawText(x, ascent, date);
        }
    }

    QPainter& painter_;
    const CompressedEcgState& state_;
    const CompressedEcgGeometry page_;
    const int width_;
    const int height_;
    std::vector<Band> bands_;
    std::vector<TColor> colourMap_;
    int bandHeight_ = 0;
    int resolution_ = 8;
    int lineSamples_ = 0;
    int firstSample_ = 0;
    std::vector<double> buffer_;
    std::vector<int> samples_;
};

} // namespace

void CompressedEcgRenderer::draw(QPainter& painter, const QRectF& target, const CompressedEcgState& state) const {
    const int width = static_cast<int>(target.width());
    const int height = static_cast<int>(target.height());
    if (width <= 0 || height <= 0) return;
    painter.save();
    painter.translate(target.topLeft());
    painter.setClipRect(QRect(0, 0, width, height));
    painter.setRenderHint(QPainter::Antialiasing, false);
    PagePainter(painter, state, width, height).draw();
    painter.restore();
}

} // namespace zazudi::components
