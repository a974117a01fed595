#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "components/ColorCodes.h"
#include "platform/FormatSettings.h"

namespace zazudi::components {

// The scale arithmetic of the charts, shared with the report's graphic views: bin counts, mark
// steps, where marks fall and value-to-pixel conversion. No Qt. Data reaches the charts unchecked
// from result files, so nothing here trusts its input: a non-finite value is skipped, a window or
// step that is not finite and positive gives no scale, pixels saturate instead of overflowing an
// int, and every mark loop stops when adding the step no longer moves the value.

// A window [lo, hi] that a scale can be drawn over: both ends finite, hi - lo finite and positive.
bool usableWindow(double lo, double hi);

// Splits x into a mantissa of magnitude 1 <= |m| < 10 (0 for 0) and a power of ten, reducing by the
// double 0.1 step by step as the report's scale always has. A non-finite x comes back unchanged
// with exponent 0 (the reduction would never end).
void splitMantissaExponent(double x, double& mantissa, int& exponent);

// Equal bins over [minValue, maxValue) of about binSize each. The bin count is the truncated quotient
// range / binSize formed in extended precision, so a size such as 0.1, which a double holds a
// little above 0.1, loses one bin (0..1 by 0.1 gives 9): the charts have always counted that way
// and the saved pictures agree with it. A size that is not finite and positive, a window that is
// not usable, or a count beyond an int gives no bins at all.
class HistogramBinning {
public:
    HistogramBinning(double minValue, double maxValue, double binSize);

    int binCount() const noexcept { return binCount_; }
    // The bin of x, or -1 when it falls in none: non-finite, at or above the maximum, or one bin
    // width or more below the minimum (just below it truncates toward zero into bin 0). A value
    // below the maximum always has a bin, also where the product rounds up to the bin count.
    int binOf(double x) const;

private:
    double minValue_;
    double maxValue_;
    int binCount_ = 0;
    double binsPerUnit_ = 0.0;
};

// A linear axis: pixel = origin + trunc((v - minimum) x scale + 0.5), truncation toward zero also for
// the negative scale of a vertical axis. The result saturates at +-kPixelLimit; NaN gives
// -kPixelLimit, which lies off every picture.
struct AxisMap {
    static constexpr int kPixelLimit = 1 << 24;

    int origin = 0;
    double minimum = 0.0;
    double scale = 1.0;  // pixels per unit; negative when pixels grow against the values

    int pixel(double v) const;
};

// Saturating truncation toward zero of a pixel coordinate, as AxisMap::pixel.
int saturatePixel(double coordinate);

// The step between labelled marks: a whole multiple of the interval, the smallest one wider on
// screen than a label; and the base interval it is a multiple of. Both 0 when there is no scale.
struct ScaleStep {
    double interval = 0.0;
    double step = 0.0;
    bool usable() const noexcept { return step > 0.0; }
};

// The smallest multiple j x interval with j x interval x pixelsPerUnit > labelSize (j = trunc(labelSize
// / (pixelsPerUnit x interval)) + 1).
ScaleStep markStep(double labelSize, double pixelsPerUnit, double interval);
// The value step of the trend's vertical scale: the interval is 2, 5 or 10 times a power of ten, the
// next at or above the values one label height spans.
ScaleStep trendValueStep(double labelHeight, double pixelsPerUnit);
// The time step of the trend's time scale in days: the interval is 1, 5, 10, 30, 60, 300, 600 or 1800
// seconds, the first not below the seconds of a label width plus 10 pixels, else an hour.
ScaleStep trendTimeStep(double labelWidth, double pixelsPerDay);

// A value window [minimum, maximum] widened by whole steps until it takes in lowest .. highest, the
// values a chart is to show: a fixed window drew an ST level of -5.7 mm at its -2.5 edge, the bars
// filling the plot without a sign that they were cut. A window that holds the values, an unusable
// window or step, and non-finite values leave it as it is.
struct ValueWindow {
    double minimum = 0.0;
    double maximum = 0.0;
};
ValueWindow windowIncluding(ValueWindow window, double step, double lowest, double highest);

// The range of a histogram's bins for values lowest .. highest: as windowIncluding, one step more
// where the highest value stands on the top edge (which belongs to no bin), and never more than
// kHistogramReach times the window's span beyond either edge, so that one wild value (a noisy ST
// level of 80 mm) cannot thin every bar below a pixel. The values still beyond are off the scale.
inline constexpr double kHistogramReach = 2.0;
ValueWindow histogramWindowIncluding(ValueWindow window, double step, double lowest, double highest);

struct ScaleMark {
    double value;
    int pixel;
};

// The first multiple of step at or above minimum, then every step after it while its pixel lies
// before limit (below it for a positive scale, above it for a negative one). Empty without a usable
// step or a finite scale.
std::vector<ScaleMark> scaleMarks(const AxisMap& axis, double step, int limit);

// The label of a scale value in the axis's form: a date and time pattern ("hh:mm") labels with the
// time of day by formatDateTime, any other pattern ("0.0") formats the number by formatFloat with
// the separators of numberForms.
std::string scaleLabel(std::string_view pattern, double value, const platform::FormatSettings& numberForms);

// The rows of the 3-D plot, from the back (row 0) toward the front, on a depth axis of depth pixels.
class Plot3DRows {
public:
    Plot3DRows(int rowCount, double depth);

    // The row's offset from the front along the depth given: trunc(row x depth / rowCount).
    int offset(int row) const;
    // The row's colour: each byte c of colour goes from a light tint (c + 180 below 60, else 240) at
    // the back toward c, which the front edge would reach.
    TColor colour(TColor colour, int row) const;

private:
    int rowCount_;
    double rowStep_;
};

} // namespace zazudi::components
