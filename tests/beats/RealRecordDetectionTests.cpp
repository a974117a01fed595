// The detector on real ECG: a converted MIT-BIH record, scored beat by beat against its reference
// annotations as the EC57 rules do (150 ms window, nearest one-to-one, the first 5 minutes not
// scored), over an excerpt short enough for every CI run.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "BeatTestSupport.h"
#include "TestSupport.h"
#include "beats/TECGWaveletTransform.h"
#include "beats/TWaveletQRSDetector.h"
#include "signal/TGeneratedSignal.h"
#include "signal/TPacemakerRemovalFilter.h"
#include "signal/TRawFileSignal.h"

namespace zazudi::beats {
namespace {

constexpr double kScoredFromS = 300.0;
constexpr double kWindowS = 0.15;

// The reference beats of a converted record: "time code class" lines, markers having class "-".
std::vector<double> referenceBeats(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<double> times;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        double time = 0.0;
        std::string code;
        std::string kind;
        if (fields >> time >> code >> kind && kind != "-") times.push_back(time);
    }
    return times;
}

struct Score {
    int truePositives = 0;
    int falseNegatives = 0;
    int falsePositives = 0;
    double sensitivity() const { return 100.0 * truePositives / (truePositives + falseNegatives); }
    double positivePredictivity() const { return 100.0 * truePositives / (truePositives + falsePositives); }
};

// Pairs each reference beat in [from, to) with the nearest unpaired detection within the window.
Score score(const std::vector<double>& reference, std::vector<double> detected, double from, double to) {
    Score result;
    std::vector<bool> used(detected.size(), false);
    for (double time : reference) {
        if (time < from || time >= to) continue;
        std::size_t best = detected.size();
        for (std::size_t i = 0; i < detected.size(); ++i) {
            if (used[i] || std::abs(detected[i] - time) > kWindowS) continue;
            if (best == detected.size() || std::abs(detected[i] - time) < std::abs(detected[best] - time)) best = i;
        }
        if (best == detected.size()) {
            ++result.falseNegatives;
        } else {
            used[best] = true;
            ++result.truePositives;
        }
    }
    for (std::size_t i = 0; i < detected.size(); ++i) {
        if (!used[i] && detected[i] >= from + kWindowS && detected[i] < to - kWindowS) ++result.falsePositives;
    }
    return result;
}

struct RecordCase {
    const char* record;
    double endS;  // the excerpt detected: 0 .. endS, scored from 300 s
    double floorSe;
    double floorPP;
};

class RealRecordDetection : public testing::TestWithParam<RecordCase> {};

TEST_P(RealRecordDetection, ReachesItsFloorOnAnExcerpt) {
    const RecordCase& row = GetParam();
    const test::TempFolder folder;
    test::convertRecordToCard(row.record, folder / "card");
    if (HasFatalFailure()) return;

    // The card's samples as they come: 3 channels at 250 Hz after a 5632-byte header, recorder
    // version 3, so the processing clears pacemaker marks before detection.
    signal::TRawFileSignal<signed char> card(folder / "card" / "ZAZUDI.ECG", 3, 250, 5632,
                                             signal::TRawFileSignal<signed char>::kOpenExisting);
    const signal::TPacemakerRemovalFilter<signed char, signed char> removal(-128);
    signal::TGeneratedSignal<signed char, signed char> working(&card, &removal);
    TECGWaveletTransform transform(&working);
    TWaveletQRSDetector detector(&transform);
    test::MemoryBeatList beats;
    detector.setBeatList(&beats);
    detector.begin(&working, 0.0, row.endS, -1);
    while (detector.getCurrentTime() < row.endS) detector.processNextBlock();
    detector.finish();

    std::vector<double> detected;
    TBeat beat;
    for (int i = 0; i < beats.getCount(); ++i) {
        beats.getBeat(i, beat);
        if (beat.valid) detected.push_back(beat.getMeasure(0, TBeat::Fiducial));
    }
    // The last beats of the excerpt are still waiting for their successors: leave out its last second.
    const Score result = score(referenceBeats(folder / "card" / "reference.txt"), detected, kScoredFromS, row.endS - 1.0);
    RecordProperty("Se", std::to_string(result.sensitivity()));
    RecordProperty("PP", std::to_string(result.positivePredictivity()));
    EXPECT_GT(result.truePositives, 0);
    EXPECT_GE(result.sensitivity(), row.floorSe) << result.truePositives << " TP, " << result.falseNegatives << " FN";
    EXPECT_GE(result.positivePredictivity(), row.floorPP) << result.falsePositives << " FP";
}

// 203: noisy multiform ventricular rhythm, the hardest record of the set; three scored minutes
// (97.97 % and 99.66 % when written).
INSTANTIATE_TEST_SUITE_P(Records, RealRecordDetection, testing::Values(RecordCase{"203", 480.0, 97.5, 99.0}),
                         [](const auto& info) { return std::string("Record") + info.param.record; });

} // namespace
} // namespace zazudi::beats
