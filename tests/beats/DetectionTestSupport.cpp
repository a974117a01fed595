#include "DetectionTestSupport.h"

namespace zazudi::test {

GivenTransform::GivenTransform(std::vector<std::vector<double>> w1, std::vector<std::vector<double>> w2,
                               std::vector<std::vector<double>> w3, std::vector<std::vector<signed char>> rebuilt)
    : scales_{ArraySignal<double>(std::move(w1)), ArraySignal<double>(std::move(w2)), ArraySignal<double>(std::move(w3))},
      rebuilt_(std::move(rebuilt)) {}

signal::TSignal* GivenTransform::getScale(int index) {
    if (index < 1 || index > 3) return nullptr;
    return &scales_[index - 1];
}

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

} // namespace zazudi::test
