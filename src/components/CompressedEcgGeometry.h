#pragma once

#include <cstdint>
#include <vector>

namespace zazudi::components {

// Where things lie on a page of compressed ECG of width x height pixels: lineCount rows of
// height / lineCount pixels, pixel column x of line i standing for the time
// startTime + (i + x / width) x lineLength seconds.
class CompressedEcgGeometry {
public:
    // A beat's section on the page. Right < Left when it crosses the end of a line: then it covers
    // Left to the right edge of the line at row Top and the left edge to Right on the next line.
    struct Section {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
        bool crossesLineEnd() const { return right < left; }
    };
    // Columns left .. right - 1 of one line of the page; a piece that goes on at the start of the
    // next line ends open, one that comes from the end of the line before starts open.
    struct Piece {
        int line = 0;
        int left = 0;
        int right = 0;
        bool openStart = false;
        bool openEnd = false;
        bool operator==(const Piece&) const = default;
    };
    // A clock label: the time of day it shows and where that time lies on the page.
    struct TimeLabel {
        int secondOfDay = 0;
        int line = 0;
        int x = 0;
        bool operator==(const TimeLabel&) const = default;
    };

    CompressedEcgGeometry(int width, int height, int lineCount, double lineLength, double startTime);

    int width() const noexcept { return width_; }
    int lineCount() const noexcept { return lineCount_; }
    double lineLength() const noexcept { return lineLength_; }
    double startTime() const noexcept { return startTime_; }
    double pageDuration() const noexcept { return lineCount_ * lineLength_; }
    int rowHeight() const noexcept { return rowHeight_; }
    // Start of line i in seconds from the signal's first sample.
    double lineStart(int line) const noexcept { return startTime_ + line * lineLength_; }

    // The section [time, time + duration) of a beat; empty when it lies wholly off the page.
    Section section2graphic(double time, double duration) const;
    // The parts of a section on lines 0 .. lineCount - 1: one per line it touches (two across a line
    // end), lines off the page and empty parts left out.
    std::vector<Piece> pieces(const Section& section) const;
    // Column of a time `offset` seconds after the start of a line (truncated toward zero).
    int columnAt(double offset) const;
    // The time under a pixel, as a click reads it.
    double timeAt(int x, int y) const;

    // Clock labels of the lines for a recording whose first sample is at secondOfDayAtSignalStart
    // (seconds since midnight). The first label is the page start rounded up to a whole ten seconds
    // and each further one follows by a line length; every label lies at the x of its own time,
    // so a label rounded up from 10:23:17 to 10:23:20 stands three seconds into its line. Labels
    // whose time falls off the page are left out.
    std::vector<TimeLabel> timeLabels(double secondOfDayAtSignalStart) const;

    // Where the date goes on the first line: at the left edge unless the first clock label stands
    // there (covering columns labelLeft .. labelRight), then just after that label.
    static int dateLabelX(int dateWidth, int labelLeft, int labelRight);

    // Band height and the centre row of the k-th visible channel of a line.
    static int bandHeight(int rowHeight, int visibleCount);
    int bandCentre(int line, int k, int bandHeight) const;
    // The amplitude scale of a channel with the factor, and the row of a value (relative to its
    // baseline) for samples of `resolution` bits; the shift rounds toward minus infinity.
    static std::int64_t amplitudeScale(int bandHeight, double factor);
    static int rowOf(int centre, std::int64_t scale, int value, int resolution);
    // The row of a value of the k-th visible channel of a line, kept inside that channel's band: a
    // trace taller than its band (a large factor, a baseline far from the samples' middle) ran
    // into the neighbouring channels and merged with them.
    int rowInBand(int line, int k, int bandHeight, std::int64_t scale, int value, int resolution) const;

    // The scroll bar's maximum in lines for a recording of `duration` seconds.
    static int scrollMaximum(double duration, double lineLength, int lineCount);

private:
    int width_;
    int lineCount_;
    double lineLength_;
    double startTime_;
    int rowHeight_;
};

} // namespace zazudi::components
