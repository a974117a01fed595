/*
 * Draws synthetic heart signals into plain vectors and serves given vectors as wavelet scales. The
 * line drawers overwrite the samples they cross, while drawBeat adds, so overlapping waves sum and
 * a level already in the vector stays. Both write through at(), so a position outside the vector
 * throws std::out_of_range.
 */
#include "DetectionTestSupport.h"

#include <algorithm>
#include <cmath>

namespace zazudi::test {

GivenTransform::GivenTransform(std::vector<std::vector<double>> w1, std::vector<std::vector<double>> w2,
                               std::vector<std::vector<double>> w3, std::vector<std::vector<signed char>> rebuilt)
    : scales_{ArraySignal<double>(std::move(w1)), ArraySignal<double>(std::move(w2)), ArraySignal<double>(std::move(w3))},
      rebuilt_(std::move(rebuilt)) {}

signal::TSignal* GivenTransform::getScale(int index) {
    // Scales count from 1 but the array from 0: index 1 gives w1, and scale 0 has no data, hence
    // null.
    if (index < 1 || index > 3) return nullptr;
    return &scales_[index - 1];
}

// Knot positions must rise strictly, as two knots at one position would divide zero by zero.
// Neighbouring segments both write the knot they share, with the same value.
void drawLines(std::vector<double>& values, int offset, const std::vector<std::pair<int, double>>& knots) {
    for (std::size_t k = 0; k + 1 < knots.size(); ++k) {
        const auto [x0, y0] = knots[k];
        const auto [x1, y1] = knots[k + 1];
        for (int x = x0; x <= x1; ++x) values.at(static_cast<std::size_t>(x + offset)) = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    }
}

void drawQrs(std::vector<double>& values, int offset, int c, double amplitude) {
    drawLines(values, offset, {{c - 12, 0.0}, {c - 8, -amplitude}, {c + 8, amplitude}, {c + 12, 0.0}});
}

// Takes the furthest end, not the last lobe's, so the order of lobes does not matter: ends at 5,
// 16 and 23 give 23. Without lobes it is 0.
int DrawnBeat::jPoint() const {
    int end = 0;
    for (const Lobe& lobe : qrs) end = std::max(end, lobe.start + lobe.length);
    return end;
}

void drawBeat(std::vector<double>& values, int onset, const DrawnBeat& beat) {
    const auto add = [&](const Lobe& lobe) {
        for (int i = 0; i <= lobe.length; ++i) {
            values.at(static_cast<std::size_t>(onset + lobe.start + i)) +=
                lobe.height * 0.5 * (1.0 - std::cos(2.0 * M_PI * i / lobe.length));
        }
    };
    for (const Lobe& lobe : beat.p) add(lobe);
    for (const Lobe& lobe : beat.qrs) add(lobe);
    add(beat.t);
    // The plateau rises over the last 8 samples of the QRS and falls over the first half of the T wave.
    const int j = beat.jPoint();
    // The rise is 0 at j - 8, one half at j - 4 and 1 from j on. For a T wave at 50 of length 40
    // the fall is 1 at 50, one half at 60 and would be 0 at 70, where the loop stops, so the T
    // wave's peak keeps its own height.
    for (int i = j - 8; i < beat.t.start + beat.t.length / 2; ++i) {
        const double rise = i < j ? 0.5 * (1.0 - std::cos(M_PI * (i - j + 8) / 8.0)) : 1.0;
        const double fall = i < beat.t.start ? 1.0 : 0.5 * (1.0 + std::cos(2.0 * M_PI * (i - beat.t.start) / beat.t.length));
        values.at(static_cast<std::size_t>(onset + i)) += beat.stLevel * rise * fall;
    }
}

// Expected positions follow from the lobes: in DeepS the S wave starts at 5 and is 18 long, so its
// main wave is at 5 + 9 = 14. drawBeat does not apply the offset column.
const std::vector<MeasuredMorphology>& measuredMorphologies() {
    static const std::vector<MeasuredMorphology> rows = {
        {"Narrow", {{{-42, 25, 5.0}}, {{0, 5, -3.0}, {3, 13, 42.0}, {14, 9, -10.0}}, 0.0, {50, 40, 11.0}}, 9, 9, 42.0, 0.0},
        {"DcOffset", {{{-42, 25, 5.0}}, {{0, 5, -3.0}, {3, 13, 42.0}, {14, 9, -10.0}}, -2.0, {50, 40, 11.0}}, 9, 9, 42.0, 40.0},
        // The lead whose ST point fell on the S upstroke: a small r, a deep S, ST elevation.
        {"DeepS", {{{-42, 25, 3.0}}, {{0, 8, 8.0}, {5, 18, -64.0}}, 5.0, {48, 42, 15.0}}, 4, 14, 8.0, 0.0},
        // The delineation names the first, small r wave R.
        {"RightBundleBranchBlock", {{{-42, 25, 4.0}}, {{0, 8, 10.0}, {6, 10, -19.0}, {15, 18, 29.0}}, -3.0, {58, 40, -10.0}},
         4, 24, 10.0, 0.0},
        {"WideVentricular", {{}, {{0, 20, 51.0}, {18, 20, -26.0}}, -6.0, {62, 50, -19.0}}, 10, 10, 51.0, -20.0},
        {"QsComplex", {{}, {{0, 35, -58.0}}, 10.0, {60, 50, 16.0}}, std::nullopt, 17, 0.0, 0.0},
    };
    return rows;
}

} // namespace zazudi::test
