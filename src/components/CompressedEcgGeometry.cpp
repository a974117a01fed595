/*
 * Maps seconds of recording to pixels of a page of text-like lines, and back. A time becomes a
 * count of lines from the page start: its whole part picks the row, its fraction the column. Beats
 * go through section2graphic and then pieces, which cuts the result at the line ends, while the
 * band functions turn sample values into pixel rows. Nothing changes after construction, so calls
 * may come in any order.
 */
#include "components/CompressedEcgGeometry.h"

#include <algorithm>
#include <cmath>

namespace zazudi::components {

namespace {

constexpr int kSecondsPerDay = 86'400;
constexpr double kLabelStep = 10.0;

int wholeLines(double lines) { return static_cast<int>(std::floor(lines)); }

} // namespace

// The row height is a whole number, so up to lineCount - 1 pixels at the bottom belong to no row.
// The line length is kept as given, which is why the methods dividing by it test it first.
CompressedEcgGeometry::CompressedEcgGeometry(int width, int height, int lineCount, double lineLength, double startTime)
    : width_(std::max(width, 0)),
      lineCount_(std::max(lineCount, 1)),
      lineLength_(lineLength),
      startTime_(startTime),
      rowHeight_(std::max(height, 0) / std::max(lineCount, 1)) {}

CompressedEcgGeometry::Section CompressedEcgGeometry::section2graphic(double time, double duration) const {
    const double t0 = time;
    const double t1 = time + duration;
    // Both ends are exclusive: a beat that stops exactly at the page start is off the page.
    if (t1 <= startTime_ || t0 >= startTime_ + pageDuration() || lineLength_ <= 0.0) return {};
    const double q = 1.0 / lineLength_;
    const double a = (t0 - startTime_) * q;
    const double b = (t1 - startTime_) * q;
    Section section;
    // With 8 s lines, 800 columns and a page from 0, a beat at 22 s lasting 4 s gives a = 2.75 and
    // b = 3.25: left 600, right 200, top at row 2, bottom below row 3.
    section.left = static_cast<int>(width_ * (a - std::floor(a)));
    section.right = static_cast<int>(width_ * (b - std::floor(b)));
    section.top = wholeLines(a) * rowHeight_;
    section.bottom = (wholeLines(b) + 1) * rowHeight_;
    return section;
}

std::vector<CompressedEcgGeometry::Piece> CompressedEcgGeometry::pieces(const Section& section) const {
    std::vector<Piece> result;
    if (section.empty() || rowHeight_ <= 0) return result;
    const int first = wholeLines(static_cast<double>(section.top) / rowHeight_);
    const int last = wholeLines(static_cast<double>(section.bottom) / rowHeight_) - 1;
    for (int line = std::max(first, 0); line <= std::min(last, lineCount_ - 1); ++line) {
        Piece piece{line, line == first ? section.left : 0, line == last ? section.right : width_, line != first,
                    line != last};
        // A beat ending exactly on a line end has right 0 on the next line; that empty piece is
        // dropped here.
        if (piece.right > piece.left) result.push_back(piece);
    }
    return result;
}

int CompressedEcgGeometry::columnAt(double offset) const {
    if (lineLength_ <= 0.0) return 0;
    return static_cast<int>(width_ * offset / lineLength_);
}

double CompressedEcgGeometry::timeAt(int x, int y) const {
    const int line = rowHeight_ > 0 ? y / rowHeight_ : 0;
    const double across = width_ > 0 ? static_cast<double>(x) / width_ : 0.0;
    return (line + across) * lineLength_ + startTime_;
}

std::vector<CompressedEcgGeometry::TimeLabel> CompressedEcgGeometry::timeLabels(double secondOfDayAtSignalStart) const {
    std::vector<TimeLabel> labels;
    if (lineLength_ <= 0.0 || rowHeight_ <= 0) return labels;
    // The page start as a time of day, to the millisecond, so that binary noise of the date-time
    // does not push a whole ten seconds to the next ten.
    const double pageStart = std::round((secondOfDayAtSignalStart + startTime_) * 1000.0) / 1000.0;
    double label = std::ceil(pageStart / kLabelStep) * kLabelStep;
    // Truncating keeps labels on whole seconds: with 7.5 s lines, 20 is followed by 27, then 34.
    for (int i = 0; i < lineCount_; ++i, label = std::trunc(label + lineLength_)) {
        const double fromPageStart = label - pageStart;
        const int line = wholeLines(fromPageStart / lineLength_);
        if (line < 0 || line >= lineCount_) continue;
        // Past midnight the label wraps, 86405 becoming 5.
        const auto ofDay = static_cast<long long>(label) % kSecondsPerDay;
        labels.push_back({static_cast<int>(ofDay < 0 ? ofDay + kSecondsPerDay : ofDay), line,
                          columnAt(fromPageStart - line * lineLength_)});
    }
    return labels;
}

int CompressedEcgGeometry::dateLabelX(int dateWidth, int labelLeft, int labelRight) {
    constexpr int margin = 5;
    constexpr int gap = 10;
    const bool overlaps = margin < labelRight + gap && labelLeft - gap < margin + dateWidth;
    return overlaps ? labelRight + gap : margin;
}

int CompressedEcgGeometry::bandHeight(int rowHeight, int visibleCount) {
    return visibleCount > 0 ? rowHeight / visibleCount : 0;
}

int CompressedEcgGeometry::bandCentre(int line, int k, int bandHeight) const {
    return line * rowHeight_ + bandHeight / 2 + k * bandHeight;
}

std::int64_t CompressedEcgGeometry::amplitudeScale(int bandHeight, double factor) {
    return static_cast<std::int64_t>(static_cast<double>(bandHeight) * 256.0 * factor);
}

// The shift removes the 256 of amplitudeScale and divides by the sample range: band 40, factor 1
// and 8 bits give scale 10240, so value 64 lies 10 rows above the centre.
int CompressedEcgGeometry::rowOf(int centre, std::int64_t scale, int value, int resolution) {
    return centre - static_cast<int>((scale * value) >> (resolution + 8));
}

int CompressedEcgGeometry::rowInBand(int line, int k, int bandHeight, std::int64_t scale, int value,
                                     int resolution) const {
    const int row = rowOf(bandCentre(line, k, bandHeight), scale, value, resolution);
    // std::clamp needs its upper bound not below the lower, which a band without height would
    // break.
    if (bandHeight <= 0) return row;
    const int top = line * rowHeight_ + k * bandHeight;
    return std::clamp(row, top, top + bandHeight - 1);
}

// The last position still fills the page: 95 s in 10 s lines is 10 lines, so 4 per page gives 6.
int CompressedEcgGeometry::scrollMaximum(double duration, double lineLength, int lineCount) {
    if (lineLength <= 0.0 || duration <= 0.0) return 0;
    const auto lines = static_cast<long long>(std::ceil(duration / lineLength));
    return lines > lineCount ? static_cast<int>(lines - lineCount) : 0;
}

} // namespace zazudi::components
