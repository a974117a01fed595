// Pauses found on an ECG as the processing finds them: a slow sinus rhythm with P, QRS and T waves,
// interrupted by pauses of 2.5, 3 and 6 s, detected by the wavelet detector and handed to the PAUSE
// analysis. A false beat inside a pause (a P or T wave taken by the search-back after the long
// gap) would cut it into shorter intervals that are no pause at all.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnalysisTestSupport.h"
#include "analysis/TEventList.h"
#include "analysis/TPauseAnalysis.h"
#include "beats/TECGWaveletTransform.h"
#include "beats/TWaveletQRSDetector.h"

using namespace zazudi;

namespace {

constexpr int rate = 250;
constexpr int channels = 3;
constexpr double sinusRRS = 1.25;  // 48 per minute
const std::vector<double> pausesS = {2.5, 3.0, 6.0};

// R-peak times: beats of the slow rhythm with the pauses between runs of ten beats.
std::vector<double> beatTimes() {
    std::vector<double> times;
    double t = 1.0;
    for (std::size_t run = 0; run <= pausesS.size(); ++run) {
        for (int i = 0; i < 10; ++i) {
            times.push_back(t);
            t += sinusRRS;
        }
        if (run < pausesS.size()) t += pausesS[run] - sinusRRS;
    }
    return times;
}

double halfSine(double x, double centre, double halfWidth, double amplitude) {
    const double d = (x - centre) / halfWidth;
    return std::abs(d) < 1.0 ? amplitude * std::cos(d * M_PI / 2.0) : 0.0;
}

// Straight lines through the knots (offset in samples from the R peak, value), zero outside.
double qrs(double offset) {
    static const std::vector<std::pair<double, double>> knots = {{-6, 0}, {-4, -6}, {0, 48}, {4, -12}, {8, 0}};
    for (std::size_t k = 1; k < knots.size(); ++k) {
        const auto [x0, y0] = knots[k - 1];
        const auto [x1, y1] = knots[k];
        if (offset >= x0 && offset <= x1) return y0 + (y1 - y0) * (offset - x0) / (x1 - x0);
    }
    return 0.0;
}

// 8-bit samples (32 per mV): P wave 0.16 s before the R peak, T wave 0.3 s after it.
std::vector<signed char> recording(const std::vector<double>& times, int frames) {
    std::vector<signed char> interleaved(static_cast<std::size_t>(frames) * channels, 0);
    for (const double t : times) {
        const int r = static_cast<int>(std::lround(t * rate));
        for (int i = std::max(0, r - 70); i < std::min(frames, r + 130); ++i) {
            const double value = halfSine(i, r - 40, 10, 5) + qrs(i - r) + halfSine(i, r + 75, 20, 12);
            for (int c = 0; c < channels; ++c)
                interleaved[static_cast<std::size_t>(i) * channels + c] = static_cast<signed char>(std::lround(value));
        }
    }
    return interleaved;
}

} // namespace

TEST(DetectedPauses, EveryPauseIsReportedWithItsLengthAndNoBeatIsFoundInside) {
    const std::vector<double> times = beatTimes();
    // Whole 4096-frame blocks: the stored signal reads no partial block.
    constexpr int blockFrames = 4096;
    const int frames = (static_cast<int>((times.back() + 2.0) * rate) / blockFrames + 1) * blockFrames;
    test::BeatStudy study(channels);
    const std::vector<signed char> samples = recording(times, frames);
    study.signal().appendInterleaved(samples.data(), static_cast<int>(samples.size()));

    beats::TECGWaveletTransform transform(&study.signal());
    beats::TWaveletQRSDetector detector(&transform);
    detector.setBeatList(&study.beatList());
    const double endS = static_cast<double>(frames) / rate;
    detector.begin(&study.signal(), 0.0, endS, -1);
    while (detector.getCurrentTime() < endS) detector.processNextBlock();
    detector.finish();

    std::vector<double> found;
    beats::TBeat beat;
    for (int i = 0; i < study.beatList().getCount(); ++i) {
        study.beatList().getBeat(i, beat);
        if (beat.valid) found.push_back(beat.getMeasure(0, beats::TBeat::Fiducial));
    }
    // Every placed beat is found, near its R peak, and nothing else: none inside a pause. The
    // recording's very last beat, with nothing after it, is left out of the count.
    ASSERT_GE(found.size() + 1, times.size());
    ASSERT_LE(found.size(), times.size());
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], times[i], 0.05) << "beat " << i;

    analysis::TPauseAnalysis pauses(2.0);
    pauses.setHourCount(1);
    study.run({&pauses});
    const std::vector<analysis::TEvento>& events = pauses.findResult<analysis::TEventList>("PAUSE_EVENTS")->events;
    ASSERT_EQ(events.size(), pausesS.size());
    for (std::size_t k = 0; k < pausesS.size(); ++k) EXPECT_NEAR(events[k].value, pausesS[k], 0.02) << "pause " << k;
}
