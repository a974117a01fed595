/*
 * Works out the numbers behind a chart's scales: windows, bins, mark steps, pixels and row tints.
 * A step function picks a distance that leaves room for a label, and scaleMarks then walks the
 * axis by it, placing each mark through AxisMap. Results that are not finite and positive turn
 * into an empty step or bin count, which the later stages accept and answer with nothing. The
 * functions share no state; the classes hold only what their constructors derive.
 */
#include "components/ChartScale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/FormatDateTime.h"
#include "platform/FormatFloat.h"

namespace zazudi::components {

bool usableWindow(double lo, double hi) {
    // The span is tested as well, since two finite ends of opposite sign can lie so far apart that
    // their difference overflows to infinity.
    const double span = hi - lo;
    return std::isfinite(lo) && std::isfinite(hi) && std::isfinite(span) && span > 0.0;
}

void splitMantissaExponent(double x, double& mantissa, int& exponent) {
    exponent = 0;
    if (!std::isfinite(x)) {
        mantissa = x;
        return;
    }
    // Works on the magnitude and puts the sign back at the end: -250 goes to 25 and 2.5, giving
    // -2.5 and exponent 2; 0.04 gives 4 and -2. Zero enters neither loop, as multiplying it by ten
    // would never reach 1.
    double m = std::fabs(x);
    if (m >= 10.0) {
        do {
            ++exponent;
            m = m * 0.1;
        } while (m >= 10.0);
    } else if (m > 0.0 && m < 1.0) {
        do {
            --exponent;
            m = m * 10.0;
        } while (m < 1.0);
    }
    mantissa = x < 0.0 ? -m : m;
}

HistogramBinning::HistogramBinning(double minValue, double maxValue, double binSize)
    : minValue_(minValue), maxValue_(maxValue) {
    if (!usableWindow(minValue, maxValue) || !std::isfinite(binSize) || binSize <= 0.0) return;
    const long double quotient =
        (static_cast<long double>(maxValue) - static_cast<long double>(minValue)) / binSize;
    // Tested before the cast, because converting a value beyond the int range is undefined.
    if (!(quotient < static_cast<long double>(std::numeric_limits<int>::max()) + 1.0L)) return;
    binCount_ = static_cast<int>(quotient);
    // Taken from the whole bin count, not from binSize, so the bins fill the window exactly: 0..1
    // by 0.3 gives 3 bins, each a third wide. A range smaller than binSize gives 0 bins, and binOf
    // then returns -1 throughout.
    binsPerUnit_ = binCount_ / (maxValue - minValue);
}

int HistogramBinning::binOf(double x) const {
    // Checked against the maximum itself: (max - min) x k may round just below the bin count.
    if (binCount_ == 0 || !std::isfinite(x) || x >= maxValue_) return -1;
    // With 3 bins over 0..1, 0.5 lies at 1.5 and falls in bin 1, -0.2 at -0.6 truncates into bin
    // 0, and -0.4 at -1.2 has none.
    const double position = (x - minValue_) * binsPerUnit_;
    if (!(position > -1.0)) return -1;
    // A value just below the maximum may round up to the bin count; it still lies in the last bin.
    return std::min(static_cast<int>(std::fmin(position, binCount_)), binCount_ - 1);
}

int saturatePixel(double coordinate) {
    constexpr double limit = AxisMap::kPixelLimit;
    if (std::isnan(coordinate)) return -AxisMap::kPixelLimit;
    if (coordinate >= limit) return AxisMap::kPixelLimit;
    if (coordinate <= -limit) return -AxisMap::kPixelLimit;
    return static_cast<int>(coordinate);
}

int AxisMap::pixel(double v) const {
    // With origin 170, minimum 0 and scale -1.7, the value 50 gives -84.5, cut to -84, and so
    // pixel 86. An infinite value times a zero scale is NaN and is caught below.
    const double offset = (v - minimum) * scale + 0.5;
    if (std::isnan(offset)) return -kPixelLimit;
    // The offset is truncated before the origin is added, and the sum is formed as a double and
    // saturated again, so neither step can overflow an int.
    return saturatePixel(static_cast<double>(origin) + saturatePixel(offset));
}

namespace {

bool finitePositive(double x) { return std::isfinite(x) && x > 0.0; }

ScaleStep checked(double interval, double step) {
    // The inputs may be fine and the product still overflow or underflow; this turns such a result
    // into no scale.
    if (!finitePositive(interval) || !finitePositive(step)) return {};
    return {interval, step};
}

} // namespace

ScaleStep markStep(double labelSize, double pixelsPerUnit, double interval) {
    const double intervalPixels = pixelsPerUnit * interval;
    if (!finitePositive(interval) || !finitePositive(intervalPixels) || !std::isfinite(labelSize)) return {};
    // At 10 pixels per unit and interval 1, a label of 40 pixels gives 4 + 1 = 5 intervals, 50
    // pixels. The added 1 keeps a gap even where the label fills whole intervals exactly.
    const double multiple = std::trunc(std::fmax(labelSize, 0.0) / intervalPixels) + 1.0;
    return checked(interval, multiple * interval);
}

ScaleStep trendValueStep(double labelHeight, double pixelsPerUnit) {
    if (!finitePositive(pixelsPerUnit) || !finitePositive(labelHeight)) return {};
    double mantissa = 0.0;
    int exponent = 0;
    splitMantissaExponent(labelHeight / pixelsPerUnit, mantissa, exponent);
    // A label 12 pixels high at 4 pixels per unit spans 3 units, so the interval is 5. At 6 pixels
    // per unit it spans 2; that interval is exactly 12 pixels, so the step below doubles to 4.
    const double rounded = mantissa <= 2.0 ? 2.0 : mantissa <= 5.0 ? 5.0 : 10.0;
    const double interval = std::pow(10.0, exponent) * rounded;
    if (!finitePositive(interval)) return {};
    return checked(interval, (std::floor(labelHeight / (pixelsPerUnit * interval)) + 1.0) * interval);
}

ScaleStep trendTimeStep(double labelWidth, double pixelsPerDay) {
    constexpr double kSecondsPerDay = 86400.0;
    if (!finitePositive(pixelsPerDay) || !finitePositive(labelWidth)) return {};
    // At 86400 pixels per day a label 30 wide needs 40 seconds and takes the 60 second base. At
    // 216 pixels per day no base reaches the 16000 seconds needed, so the hour is used, 9 pixels
    // wide, and the step becomes 4 hours.
    const double seconds = (labelWidth + 10.0) * kSecondsPerDay / pixelsPerDay;
    constexpr std::array<double, 8> kBases{1, 5, 10, 30, 60, 300, 600, 1800};
    double base = 3600.0;
    for (double candidate : kBases) {
        if (candidate >= seconds) {
            base = candidate;
            break;
        }
    }
    const double interval = base * (1.0 / kSecondsPerDay);
    return checked(interval, (std::floor(labelWidth / (pixelsPerDay * interval)) + 1.0) * interval);
}

ValueWindow windowIncluding(ValueWindow window, double step, double lowest, double highest) {
    if (!usableWindow(window.minimum, window.maximum) || !std::isfinite(step) || step <= 0.0) return window;
    // A hair of tolerance, so that a value a rounding away from the edge adds no step.
    const auto stepsBeyond = [step](double distance) { return std::ceil(distance / step - 1e-9); };
    // Window -2.5..2.5 with step 0.5 and a lowest value of -5.7: 3.2 beyond the edge is 6.4 steps,
    // rounded up to 7, so the minimum becomes -6.
    if (std::isfinite(lowest) && lowest < window.minimum)
        window.minimum -= stepsBeyond(window.minimum - lowest) * step;
    if (std::isfinite(highest) && highest > window.maximum)
        window.maximum += stepsBeyond(highest - window.maximum) * step;
    return window;
}

ValueWindow histogramWindowIncluding(ValueWindow window, double step, double lowest, double highest) {
    if (!usableWindow(window.minimum, window.maximum) || !std::isfinite(step) || step <= 0.0) return window;
    ValueWindow widened = windowIncluding(window, step, lowest, highest);
    // HistogramBinning gives no bin to a value at the maximum, so a highest value of 3 that has
    // just widened the window to 3 needs one more step.
    if (std::isfinite(highest) && highest >= widened.maximum) widened.maximum += step;
    // The reach is measured from the window passed in and cut to whole steps: for -2.5..2.5 by 0.5
    // it is 10, so a highest value of 80 widens the maximum only to 12.5. The limits must come
    // after the widening they cut back.
    const double reach = std::floor(kHistogramReach * (window.maximum - window.minimum) / step + 1e-9) * step;
    widened.minimum = std::max(widened.minimum, window.minimum - reach);
    widened.maximum = std::min(widened.maximum, window.maximum + reach);
    return widened;
}

std::vector<ScaleMark> scaleMarks(const AxisMap& axis, double step, int limit) {
    std::vector<ScaleMark> marks;
    if (!finitePositive(step) || !std::isfinite(axis.minimum) || !std::isfinite(axis.scale) || axis.scale == 0.0)
        return marks;
    // floor gives the multiple at or below the minimum, also for negative values: with step 1,
    // -2.7 gives -3, which lies before the axis and moves up to -2.
    double v = std::floor(axis.minimum / step) * step;
    if (v < axis.minimum) v += step;
    // A limit beyond the saturated pixels could never be reached.
    limit = std::clamp(limit, -AxisMap::kPixelLimit, AxisMap::kPixelLimit);
    const auto beforeLimit = [&](int pixel) { return axis.scale > 0.0 ? pixel < limit : pixel > limit; };
    // Pixels move toward the limit as v grows, whichever sign the scale has, so the first mark at
    // or past the limit ends the walk.
    for (int pixel = axis.pixel(v); std::isfinite(v) && beforeLimit(pixel); pixel = axis.pixel(v)) {
        marks.push_back({v, pixel});
        const double next = v + step;
        if (!(next > v)) break;  // the step is lost below the value's precision
        v = next;
    }
    return marks;
}

std::string scaleLabel(std::string_view pattern, double value, const platform::FormatSettings& numberForms) {
    return platform::isDateTimePattern(pattern) ? platform::formatDateTime(pattern, value)
                                                : platform::formatFloat(pattern, value, numberForms);
}

// A count of 0 or less leaves both the count and the step at 0, which avoids a division by zero
// and puts every row at offset 0.
Plot3DRows::Plot3DRows(int rowCount, double depth)
    : rowCount_(std::max(rowCount, 0)), rowStep_(rowCount > 0 ? depth / rowCount : 0.0) {}

int Plot3DRows::offset(int row) const { return saturatePixel(row * rowStep_); }

TColor Plot3DRows::colour(TColor colour, int row) const {
    const double share = rowCount_ > 0 ? row * (1.0 / rowCount_) : 0.0;
    TColor result = 0;
    // Each of the three colour bytes is blended on its own: in row 2 of 4, a byte of 32 starts
    // from tint 212 and comes to 122, and one of 200 starts from 240 and comes to 220.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int c = (colour >> shift) & 0xFF;
        const int tint = c < 60 ? c + 180 : 240;
        const double channel = std::trunc(tint + (c - tint) * share);
        result |= static_cast<TColor>(std::clamp(channel, 0.0, 255.0)) << shift;
    }
    return result;
}

} // namespace zazudi::components
