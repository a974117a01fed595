/*
 * Runs the beat processing over a card folder and counts how well the detected beats agree with
 * the reference annotations. scoreExcerpt drives the path: processRecord copies an excerpt to a
 * temporary folder, processCard turns its samples into a beat list and reads the reference beside
 * them, and scoreRecord pairs the two lists. expectFloors then checks the counts. A fatal failure
 * in a helper does not unwind its callers, so they test for it after the copy and return empty
 * results.
 */
#include "RealRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "BeatTestSupport.h"
#include "ClusterTestSupport.h"
#include "TestSupport.h"
#include "beats/BasicType.h"
#include "beats/FileMode.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClusterizer.h"
#include "beats/TECGWaveletTransform.h"
#include "beats/TRawFileBeatClassification.h"
#include "beats/TWaveletQRSDetector.h"
#include "signal/TGeneratedSignal.h"
#include "signal/TPacemakerRemovalFilter.h"
#include "signal/TRawFileSignal.h"

namespace zazudi::test {

namespace {

constexpr double kWindowS = 0.15;

// "time code class" lines; markers have the class "-".
std::vector<ReferenceBeat> readReference(const std::filesystem::path& file) {
    // A file that cannot be opened gives an empty list, because the first getline already fails.
    std::ifstream in(file);
    std::vector<ReferenceBeat> beats;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        // The classic locale reads the decimal point the same way whatever the global locale is.
        fields.imbue(std::locale::classic());
        double time = 0.0;
        std::string code;
        std::string kind;
        // A line with fewer than three fields or an unreadable time is dropped. Only the first
        // letter of the class is kept.
        if (fields >> time >> code >> kind && kind != "-") beats.push_back({time, kind[0]});
    }
    return beats;
}

} // namespace

ProcessedRecord processRecord(const std::string& record, double endS, bool classify) {
    const TempFolder folder;
    copyCardExcerpt(record, folder / "card");
    if (::testing::Test::HasFatalFailure()) return {};
    return processCard(folder / "card", endS, classify);
}

ProcessedRecord processCard(const std::filesystem::path& cardFolder, double endS, bool classify) {
    // Holds the class file, so that nothing is created in the card folder. Being declared first,
    // it outlives the objects below that use it.
    const TempFolder folder;
    // The card's samples as they come: 3 channels at 250 Hz after a 5632-byte header, recorder
    // version 3, so the processing clears pacemaker marks before detection.
    signal::TRawFileSignal<signed char> card(cardFolder / "ZAZUDI.ECG", 3, 250, 5632,
                                             signal::TRawFileSignal<signed char>::kOpenExisting);
    const signal::TPacemakerRemovalFilter<signed char, signed char> removal(-128);
    signal::TGeneratedSignal<signed char, signed char> working(&card, &removal);
    beats::TECGWaveletTransform transform(&working);
    beats::TWaveletQRSDetector detector(&transform);
    MemoryBeatList beatList;
    detector.setBeatList(&beatList);
    detector.begin(&working, 0.0, endS, -1);

    const BasicLabels labels;
    const RRLabels rrLabels;
    std::unique_ptr<beats::TRawFileBeatClassification> classification;
    std::unique_ptr<beats::TBeatClusterizer> clusterizer;
    if (classify) {
        // The classification is given the card itself, while the detector and the clusterizer work
        // on the signal with the pacemaker marks cleared.
        classification = std::make_unique<beats::TRawFileBeatClassification>(&card, &beatList, folder / "card.class",
                                                                             beats::CreateNew);
        clusterizer = std::make_unique<beats::TBeatClusterizer>(&transform, false);
        clusterizer->setClassification(classification.get());
        clusterizer->begin(&beatList, &working, &detector);
    }
    while (detector.getCurrentTime() < endS) detector.processNextBlock();
    detector.finish();
    if (clusterizer) clusterizer->finish();

    // The reference is read whole, also past endS; the range given to scoreRecord does the
    // cutting.
    ProcessedRecord processed{readReference(cardFolder / "reference.txt"), {}};
    beats::TBeat beat;
    for (int i = 0; i < beatList.getCount(); ++i) {
        beatList.getBeat(i, beat);
        if (!beat.valid) continue;
        // Without classification no beat counts as ventricular, so the ventricular score then
        // means nothing.
        const beats::TBeatClass* beatClass = classification ? classification->getClass(beat.classId) : nullptr;
        const bool ventricular = beatClass != nullptr && beatClass->getBasicType() == beats::ventricularType;
        processed.detected.push_back({beat.getMeasure(0, beats::TBeat::Fiducial), ventricular});
    }
    return processed;
}

// Each reference beat in [from, to), in time order, takes the nearest unpaired detection within the
// window; detections left unpaired count from a window after the start to a window before the end.
RecordScore scoreRecord(const ProcessedRecord& processed, double fromS, double toS) {
    RecordScore result;
    const std::vector<DetectedBeat>& detected = processed.detected;
    std::vector<bool> used(detected.size(), false);
    // Pairing is greedy in file order. With references at 10.0 and 10.2 s and one detection at
    // 10.12 s, the first takes it at 0.12 s although the second is nearer, and the second counts
    // as missed.
    for (const ReferenceBeat& reference : processed.reference) {
        if (reference.timeS < fromS || reference.timeS >= toS) continue;
        // The size of the list stands for "none found yet".
        std::size_t best = detected.size();
        for (std::size_t i = 0; i < detected.size(); ++i) {
            const double distance = std::abs(detected[i].timeS - reference.timeS);
            if (used[i] || distance > kWindowS) continue;
            // The strict comparison leaves a tie with the earlier detection in the list.
            if (best == detected.size() || distance < std::abs(detected[best].timeS - reference.timeS)) best = i;
        }
        const bool found = best < detected.size();
        if (found) {
            used[best] = true;
            ++result.qrs.truePositives;
        } else {
            ++result.qrs.falseNegatives;
        }
        const bool ventricular = found && detected[best].ventricular;
        if (reference.type == 'V') {
            ++(ventricular ? result.ventricular.truePositives : result.ventricular.falseNegatives);
        } else if (ventricular && (reference.type == 'N' || reference.type == 'S')) {
            // A ventricular detection paired with an F or Q beat counts neither for nor against.
            ++result.ventricular.falsePositives;
        }
    }
    for (std::size_t i = 0; i < detected.size(); ++i) {
        // With fromS at 300, a reference at 299.9 s is not scored, so its detection at 300.05 s
        // stays unpaired; the margin keeps it from counting as false.
        if (used[i] || detected[i].timeS < fromS + kWindowS || detected[i].timeS >= toS - kWindowS) continue;
        ++result.qrs.falsePositives;
        if (detected[i].ventricular) ++result.ventricular.falsePositives;
    }
    return result;
}

RecordScore scoreExcerpt(const RecordCase& excerpt, bool classify) {
    const ProcessedRecord processed = processRecord(excerpt.record, excerpt.endS, classify);
    if (::testing::Test::HasFatalFailure()) return {};
    // An excerpt ending at 480 s is scored from 300 to 479 s.
    return scoreRecord(processed, kScoredFromS, excerpt.endS - 1.0);
}

void expectFloors(const Score& score, const RecordCase& excerpt, const std::string& prefix) {
    ::testing::Test::RecordProperty(prefix + "Se", std::to_string(score.sensitivity()));
    ::testing::Test::RecordProperty(prefix + "PP", std::to_string(score.positivePredictivity()));
    // One true positive makes both denominators nonzero; with no counts at all the figures would
    // be 0/0, not a number.
    EXPECT_GT(score.truePositives, 0);
    EXPECT_GE(score.sensitivity(), excerpt.floorSe) << score.truePositives << " TP, " << score.falseNegatives << " FN";
    EXPECT_GE(score.positivePredictivity(), excerpt.floorPP) << score.falsePositives << " FP";
}

} // namespace zazudi::test
