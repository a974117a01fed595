#include "components/CompressedEcgRenderer.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLine>
#include <QPaintEngine>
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
constexpr int kPlateAlpha = 210;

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

// Pixel spans of one column each, set as bits of one page-sized mask per colour. A page holds
// hundreds of thousands of such spans: as rectangles each would cost a fill on screen and an
// operator in a PDF (a day of pages took minutes to print). On a raster device each mask is drawn
// as a bitmap in its colour, pixel for pixel what the spans cover. A PDF or printer keeps no
// transparent 1-bit mask, but it does keep an opaque black-and-white 1-bit image: black traces
// with nothing but a white ground under them (the report's pages) go as one such image; any
// other page falls back to one rectangle per run of a row.
class Columns {
public:
    Columns(int width, int height) : width_(width), height_(height) {}

    // Rows top .. bottom, both included; rows outside the page are left out.
    void add(TColor colour, int x, int top, int bottom) {
        if (x < 0 || x >= width_) return;
        Mask& mask = maskOf(colour);
        const uchar bit = static_cast<uchar>(1U << (x & 7));
        uchar* byte = mask.bits + (x >> 3);
        for (int y = std::max(top, 0), last = std::min(bottom, height_ - 1); y <= last; ++y) byte[y * mask.stride] |= bit;
    }

    // plainGround: the page holds only its ground of colour ground under the columns.
    void draw(QPainter& painter, TColor ground, bool plainGround) const {
        const QPaintEngine* engine = painter.paintEngine();
        if (engine != nullptr && engine->type() == QPaintEngine::Raster) {
            for (const auto& [colour, mask] : byColour_) {
                painter.setPen(toQColor(colour));
                painter.drawPixmap(0, 0, QBitmap::fromImage(mask.image));
            }
        } else if (plainGround && ground == kWhite && byColour_.size() == 1 && byColour_.begin()->first == kBlack) {
            QImage picture = byColour_.begin()->second.image.convertToFormat(QImage::Format_Mono);
            // Index 0 black (the traces), 1 white: the table a PDF writes as a 1-bit image.
            picture.invertPixels();
            picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
            painter.drawImage(0, 0, picture);
        } else {
            drawRuns(painter);
        }
    }

private:
    static constexpr TColor kBlack = 0x000000;
    static constexpr TColor kWhite = 0xFFFFFF;

    struct Mask {
        QImage image;
        uchar* bits = nullptr;  // the image's own, written without a detach check per row
        qsizetype stride = 0;
    };

    Mask& maskOf(TColor colour) {
        const auto found = byColour_.find(colour);
        if (found != byColour_.end()) return found->second;
        Mask mask{QImage(width_, height_, QImage::Format_MonoLSB)};
        // Bit 1 is drawn; bit 0 is the bitmap's transparent background.
        mask.image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        mask.image.fill(0);
        Mask& kept = byColour_.emplace(colour, std::move(mask)).first->second;
        kept.bits = kept.image.bits();
        kept.stride = kept.image.bytesPerLine();
        return kept;
    }

    void drawRuns(QPainter& painter) const {
        painter.setPen(Qt::NoPen);
        std::vector<QRect> runs;
        for (const auto& [colour, mask] : byColour_) {
            runs.clear();
            for (int y = 0; y < height_; ++y) {
                const uchar* line = mask.image.constScanLine(y);
                for (int x = 0; x < width_;) {
                    if ((line[x >> 3] & (1U << (x & 7))) == 0) {
                        ++x;
                        continue;
                    }
                    const int start = x;
                    while (x < width_ && (line[x >> 3] & (1U << (x & 7))) != 0) ++x;
                    runs.emplace_back(start, y, x - start, 1);
                }
            }
            painter.setBrush(toQColor(colour));
            painter.drawRects(runs.data(), static_cast<int>(runs.size()));
        }
    }

    int width_;
    int height_;
    std::map<TColor, Mask> byColour_;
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
        if (state_.signal != nullptr) {
            lineSamples_ = state_.signal->secondsToSamples(state_.lineLength);
            firstSample_ = state_.signal->secondsToSamples(state_.startTime);
        }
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
            underlay_ = true;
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
            underlay_ = true;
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
    // The line's samples that the recording holds: a line past its end draws no trace, the line
    // holding the end stops there.
    std::int64_t recordedAfter(int line) const { return std::int64_t(state_.signal->getSampleCount()) - lineFirstSample(line); }
    int lineRecorded(int line) const { return static_cast<int>(std::clamp<std::int64_t>(recordedAfter(line), 0, lineSamples_)); }
    // The columns of the line's recorded samples, at the line's own samples per column.
    int recordedColumns(int line) const {
        if (state_.signal == nullptr) return width_;
        return lineSamples_ > 0 ? static_cast<int>(std::int64_t(lineRecorded(line)) * width_ / lineSamples_) : 0;
    }
    int row(int line, const Band& band, int value) const {
        return page_.rowInBand(line, band.k, bandHeight_, band.scale, value, resolution_);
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
        // Signal that no beat covers (a missed QRS, a pause, noise) is what the reader must see.
        const TColor weak = visibleOn(state_.colorCodes.color("WeakSignal"), state_.colorCodes.color("Background"), trace);
        const int mark = state_.signal->getPacemakerMark();
        std::vector<int> minima(static_cast<std::size_t>(width_));
        std::vector<int> maxima(static_cast<std::size_t>(width_));
        Columns columns(width_, height_);
        for (int line = 0; line < page_.lineCount(); ++line) {
            const int recorded = lineRecorded(line);
            const int columnCount = recordedColumns(line);
            if (columnCount <= 0) continue;
            const int first = lineFirstSample(line);
            for (const Band& band : bands_) {
                std::fill(minima.begin(), minima.end(), 0);
                std::fill(maxima.begin(), maxima.end(), 0);
                // One bulk read of the line (and the sample after it) instead of a call per sample.
                readSamples(band.channel, first, recorded);
                const auto value = [this, first, mark](int index) {
                    const std::size_t at = static_cast<std::size_t>(index - first) + 1;
                    return samples_[at] == mark ? samples_[at + 1] : samples_[at];
                };
                signal::TChannel::minMaxColumns(value, first, recorded, minima.data(), maxima.data(), 0, columnCount, -1);
                std::int64_t sum = 0;
                for (int x = 0; x < columnCount; ++x) sum += (minima[static_cast<std::size_t>(x)] + maxima[static_cast<std::size_t>(x)]) >> 1;
                const auto baseline = static_cast<int>(sum / columnCount);
                for (int x = 0; x < columnCount; ++x) {
                    const int low = row(line, band, minima[static_cast<std::size_t>(x)] - baseline);
                    const int high = row(line, band, maxima[static_cast<std::size_t>(x)] - baseline);
                    // A segment from the minimum's row to the maximum's, that end excluded.
                    columns.add(columnColour(line, x, weak, trace), x, low == high ? low : high + 1, low);
                }
            }
        }
        columns.draw(painter_, state_.colorCodes.color("Background"), !underlay_);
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
            const int recorded = lineRecorded(line);
            if (recorded <= 0) continue;
            // The last point: the next line's first sample, or the recording's last one.
            const int last = static_cast<int>(std::min<std::int64_t>(n, recordedAfter(line) - 1));
            for (const Band& band : bands_) {
                // samples_[j + 1] is sample j of the line; j = n is the next line's first.
                readSamples(band.channel, lineFirstSample(line), n + 1);
                std::int64_t sum = 0;
                for (int j = 0; j < recorded; ++j) sum += samples_[static_cast<std::size_t>(j) + 1];
                const auto baseline = static_cast<int>(sum / recorded);
                const auto value = [&](int j) {
                    const std::size_t at = static_cast<std::size_t>(j) + 1;
                    const int v = samples_[at] == mark ? (samples_[at - 1] + samples_[at + 1]) >> 1 : samples_[at];
                    return v - baseline;
                };
                double x = 0.0;
                QPoint from(0, row(line, band, value(0)));
                for (int j = 1; j <= last; ++j) {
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
            const int recorded = lineRecorded(line);
            if (recorded <= 0) continue;
            std::vector<int> means;
            for (const Band& band : bands_) {
                readSamples(band.channel, first, recorded);
                std::int64_t sum = 0;
                for (int j = 0; j < recorded; ++j) sum += samples_[static_cast<std::size_t>(j) + 1];
                means.push_back(static_cast<int>(sum / recorded));
            }
            for (int p = state_.pacemakerFinder->find(first, first + recorded); p != 0;
                 p = state_.pacemakerFinder->find(p + 1, first + recorded)) {
                const auto x = static_cast<int>(static_cast<std::int64_t>(p - first) * width_ / n);
                for (std::size_t b = 0; b < bands_.size(); ++b) {
                    const int y = row(line, bands_[b], means[b]);
                    ticks.add(kPacemakerColour, QLine(x, y - reach, x, y + reach));
                }
            }
        }
        ticks.draw(painter_, 2);
    }

    // Under a label, when the state asks for it: the background, mostly opaque, so that the traces
    // drawn before do not cross the text and still show faintly through.
    void drawPlate(const QRect& box) {
        if (!state_.timeLabelPlates) return;
        QColor ground = colour("Background");
        ground.setAlpha(kPlateAlpha);
        painter_.fillRect(box, ground);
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
            // No clock time where the recording has ended.
            if (label.x >= recordedColumns(label.line)) continue;
            const QString text = QString::fromStdString(clockText(label.secondOfDay));
            const int textWidth = metrics.horizontalAdvance(text);
            const int top = lineTop(label.line);
            // A mark at the labelled time, the text beside it (before it near the right edge).
            const int left = label.x + 3 + textWidth <= width_ ? label.x + 3 : label.x - 3 - textWidth;
            drawPlate(QRect(std::min(left, label.x) - 1, top, textWidth + 5, metrics.height()));
            painter_.drawLine(label.x, top, label.x, top + metrics.height() - 1);
            painter_.drawText(left, top + ascent, text);
            if (label.line == 0 && firstLeft < 0) {
                firstLeft = std::min(left, label.x);
                firstRight = std::max(left + textWidth, label.x);
            }
        }
        if (state_.signalStart > 0.0) {
            const QString date = QString::fromStdString(platform::formatDateTime(
                platform::formatSettings().shortDateFormat, state_.signalStart + state_.startTime / 86400.0));
            const int dateWidth = metrics.horizontalAdvance(date);
            const int x = firstLeft < 0 ? 5 : CompressedEcgGeometry::dateLabelX(dateWidth, firstLeft, firstRight);
            drawPlate(QRect(x - 1, 0, dateWidth + 2, metrics.height()));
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
    bool underlay_ = false;  // something lies under the traces besides the ground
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
