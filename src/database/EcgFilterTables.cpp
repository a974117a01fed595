#include "database/EcgFilterTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace zazudi::database {
namespace {

// The notches and the low-pass are equiripple (Parks-McClellan) designs, rounded to 10 decimals.
// The notches: pass bands up to 5 Hz below and from 5 Hz above the mains frequency, a stop band of
// 1 Hz either side of it, weighted about 1/50 of the pass bands (0.0197840 for 50 Hz, 0.0178188 for
// 60 Hz: the weights that put an exact zero on the mains frequency), so the pass bands stay within
// 0.25 % while the notch stays narrow. The low-pass: pass band to 35 Hz, stop band from 50 Hz,
// weighted equally, then scaled so that its taps sum to 1.
constexpr std::array<double, 109> kNotch50Hz = {{
    -0.0005324903, 0.0016296334, 0.0012897037, -0.0004213842, -0.0018740841, -0.0006959881, 0.0020783592,
    0.0024166879, -0.0010328962, -0.0038654605, -0.0013693117, 0.0039509343, 0.0044408125, -0.0018548635,
    -0.0067244034, -0.0023142537, 0.0065517085, 0.0071921919, -0.0029526306, -0.0104645055, -0.0035264044,
    0.0098348452, 0.0106034922, -0.0042933290, -0.0149501828, -0.0049527023, 0.0136466716, 0.0144938848,
    -0.0058023280, -0.0199012370, -0.0064983260, 0.0177161585, 0.0185748866, -0.0073610496, -0.0249177718,
    -0.0080322684, 0.0216913598, 0.0224804238, -0.0088268648, -0.0295267014, -0.0094077129, 0.0251808409,
    0.0258174810, -0.0100500715, -0.0332459080, -0.0104779605, 0.0278109554, 0.0282236409, -0.0108956667,
    -0.0356650319, -0.0111223473, 0.0292823883, 0.0294258708, -0.0112678080, 0.9634960555, -0.0112678080,
    0.0294258708, 0.0292823883, -0.0111223473, -0.0356650319, -0.0108956667, 0.0282236409, 0.0278109554,
    -0.0104779605, -0.0332459080, -0.0100500715, 0.0258174810, 0.0251808409, -0.0094077129, -0.0295267014,
    -0.0088268648, 0.0224804238, 0.0216913598, -0.0080322684, -0.0249177718, -0.0073610496, 0.0185748866,
    0.0177161585, -0.0064983260, -0.0199012370, -0.0058023280, 0.0144938848, 0.0136466716, -0.0049527023,
    -0.0149501828, -0.0042933290, 0.0106034922, 0.0098348452, -0.0035264044, -0.0104645055, -0.0029526306,
    0.0071921919, 0.0065517085, -0.0023142537, -0.0067244034, -0.0018548635, 0.0044408125, 0.0039509343,
    -0.0013693117, -0.0038654605, -0.0010328962, 0.0024166879, 0.0020783592, -0.0006959881, -0.0018740841,
    -0.0004213842, 0.0012897037, 0.0016296334, -0.0005324903,
}};
constexpr std::array<double, 109> kNotch60Hz = {{
    -0.0013607409, 0.0006181057, 0.0017133741, 0.0001426997, -0.0017948631, -0.0000029495, 0.0027755160,
    0.0006718459, -0.0033304019, -0.0011814840, 0.0042043984, 0.0021748341, -0.0048681209, -0.0033065244,
    0.0055447021, 0.0048102323, -0.0059851631, -0.0065436732, 0.0062182632, 0.0085583064, -0.0061004788,
    -0.0107565589, 0.0055983343, 0.0130976541, -0.0046307765, -0.0154731114, 0.0031658074, 0.0177881367,
    -0.0011774661, -0.0199181630, -0.0013233886, 0.0217446741, 0.0043031377, -0.0231459858, -0.0076949276,
    0.0240124755, 0.0114047034, -0.0242510907, -0.0153119082, 0.0237938461, 0.0192778796, -0.0226026544,
    -0.0231483600, 0.0206732892, 0.0267669284, -0.0180375310, -0.0299776884, 0.0147644212, 0.0326402729,
    -0.0109558055, -0.0346349186, 0.0067417822, 0.0358696025, -0.0022756879, 0.9637125649, -0.0022756879,
    0.0358696025, 0.0067417822, -0.0346349186, -0.0109558055, 0.0326402729, 0.0147644212, -0.0299776884,
    -0.0180375310, 0.0267669284, 0.0206732892, -0.0231483600, -0.0226026544, 0.0192778796, 0.0237938461,
    -0.0153119082, -0.0242510907, 0.0114047034, 0.0240124755, -0.0076949276, -0.0231459858, 0.0043031377,
    0.0217446741, -0.0013233886, -0.0199181630, -0.0011774661, 0.0177881367, 0.0031658074, -0.0154731114,
    -0.0046307765, 0.0130976541, 0.0055983343, -0.0107565589, -0.0061004788, 0.0085583064, 0.0062182632,
    -0.0065436732, -0.0059851631, 0.0048102323, 0.0055447021, -0.0033065244, -0.0048681209, 0.0021748341,
    0.0042043984, -0.0011814840, -0.0033304019, 0.0006718459, 0.0027755160, -0.0000029495, -0.0017948631,
    0.0001426997, 0.0017133741, 0.0006181057, -0.0013607409,
}};
constexpr std::array<double, 62> kLowPass35Hz = {{
    0.0003909286, -0.0000198779, -0.0006387025, -0.0009070009, -0.0000942324, 0.0013546950, 0.0017586051,
    -0.0000500006, -0.0027650516, -0.0031687113, 0.0003764664, 0.0049987456, 0.0051742122, -0.0011375538,
    -0.0084697270, -0.0079746833, 0.0026105837, 0.0137523254, 0.0118548675, -0.0053189054, -0.0219988010,
    -0.0174964595, 0.0103738298, 0.0361138028, 0.0269452137, -0.0211302137, -0.0667934544, -0.0496244918,
    0.0567887232, 0.2109642748, 0.3241305935, 0.3241305935, 0.2109642748, 0.0567887232, -0.0496244918,
    -0.0667934544, -0.0211302137, 0.0269452137, 0.0361138028, 0.0103738298, -0.0174964595, -0.0219988010,
    -0.0053189054, 0.0118548675, 0.0137523254, 0.0026105837, -0.0079746833, -0.0084697270, -0.0011375538,
    0.0051742122, 0.0049987456, 0.0003764664, -0.0031687113, -0.0027650516, -0.0000500006, 0.0017586051,
    0.0013546950, -0.0000942324, -0.0009070009, -0.0006387025, -0.0000198779, 0.0003909286,
}};

constexpr int kAverageLength = 128;

double roundedTo10Decimals(double value) { return std::round(value * 1e10) / 1e10; }

constexpr int kFixedRateHz = 250;
constexpr double kNotchSpanS = 0.8;
constexpr double kNotchHalfBandHz = 1.0;
// A mains frequency folded nearer to 0 Hz than this is left alone.
constexpr double kLowestNotchHz = 5.0;
constexpr double kLowPassSpanS = 0.5;
constexpr double kLowPassCutHz = 42.5;

double sinc(double x) { return x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x); }

// The Blackman window over positions -half .. half.
double blackman(int m, int half) {
    const double x = std::numbers::pi * m / half;
    return 0.42 + 0.5 * std::cos(x) + 0.08 * std::cos(2.0 * x);
}

// Half the taps of a table that spans about spanS at rateHz; never below 1.
int halfLength(int rateHz, double spanS) { return std::max(1, static_cast<int>(std::lround(spanS * rateHz / 2.0))); }

// The baseline rule with averages of `length` points: the kernel of three moving averages counted
// in exact integers (the ways to write k as a sum of three integers from 0 to length - 1), taken
// from a unit impulse at the middle tap.
std::vector<double> makeBaselineTable(int length) {
    std::vector<std::int64_t> ways(static_cast<std::size_t>(length), 1);
    for (int pass = 1; pass < 3; ++pass) {
        std::vector<std::int64_t> wider(ways.size() + static_cast<std::size_t>(length) - 1, 0);
        for (std::size_t k = 0; k < ways.size(); ++k) {
            for (std::size_t j = 0; j < static_cast<std::size_t>(length); ++j) wider[k + j] += ways[k];
        }
        ways = std::move(wider);
    }
    const double kernelSum = double(length) * length * length;
    const std::size_t impulse = ways.size() / 2;
    std::vector<double> table(ways.size());
    for (std::size_t k = 0; k < ways.size(); ++k) {
        table[k] = roundedTo10Decimals((k == impulse ? 1.0 : 0.0) - static_cast<double>(ways[k]) / kernelSum);
    }
    return table;
}

} // namespace

std::span<const double> notch50HzTable() { return kNotch50Hz; }
std::span<const double> notch60HzTable() { return kNotch60Hz; }
std::span<const double> lowPass35HzTable() { return kLowPass35Hz; }

std::span<const double> baselineTable() {
    static const std::vector<double> table = makeBaselineTable(kAverageLength);
    return table;
}

std::vector<double> notchTable(int rateHz, int mainsHz) {
    if (rateHz == kFixedRateHz && mainsHz == 50) return {kNotch50Hz.begin(), kNotch50Hz.end()};
    if (rateHz == kFixedRateHz && mainsHz == 60) return {kNotch60Hz.begin(), kNotch60Hz.end()};
    if (rateHz <= 0 || mainsHz <= 0) return {};
    // Above half the rate the mains shows at its alias.
    double mainsAt = std::fmod(static_cast<double>(mainsHz), static_cast<double>(rateHz));
    if (mainsAt > rateHz / 2.0) mainsAt = rateHz - mainsAt;
    if (mainsAt < kLowestNotchHz) return {};
    // A band-pass about the mains frequency, taken from a unit impulse once scaled to pass that
    // frequency at exactly 1.
    const int half = halfLength(rateHz, kNotchSpanS);
    const double band = 2.0 * kNotchHalfBandHz / rateHz;
    const double step = 2.0 * std::numbers::pi * mainsAt / rateHz;
    std::vector<double> pass(static_cast<std::size_t>(2 * half + 1));
    double atMains = 0.0;
    for (int m = -half; m <= half; ++m) {
        const double value = blackman(m, half) * 2.0 * band * sinc(band * m) * std::cos(step * m);
        pass[static_cast<std::size_t>(m + half)] = value;
        atMains = atMains + value * std::cos(step * m);
    }
    std::vector<double> table(pass.size());
    for (std::size_t k = 0; k < pass.size(); ++k) table[k] = -pass[k] / atMains;
    table[static_cast<std::size_t>(half)] += 1.0;
    return table;
}

std::vector<double> lowPass35HzTable(int rateHz) {
    if (rateHz == kFixedRateHz) return {kLowPass35Hz.begin(), kLowPass35Hz.end()};
    if (kLowPassCutHz >= rateHz / 2.0) return {};
    const int half = halfLength(rateHz, kLowPassSpanS);
    const double cut = 2.0 * kLowPassCutHz / rateHz;
    std::vector<double> table(static_cast<std::size_t>(2 * half + 1));
    double sum = 0.0;
    for (int m = -half; m <= half; ++m) {
        const double value = blackman(m, half) * cut * sinc(cut * m);
        table[static_cast<std::size_t>(m + half)] = value;
        sum = sum + value;
    }
    for (double& tap : table) tap = tap / sum;
    return table;
}

std::vector<double> baselineTable(int rateHz) {
    if (rateHz <= 0) return {};
    return makeBaselineTable(std::max(1, static_cast<int>(std::lround(kAverageLength * rateHz / double(kFixedRateHz)))));
}

} // namespace zazudi::database
