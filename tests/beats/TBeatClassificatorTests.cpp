#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BeatTestSupport.h"
#include "ClusterTestSupport.h"
#include "TestSupport.h"
#include "beats/BasicType.h"
#include "beats/FileMode.h"
#include "beats/IrregularRhythm.h"
#include "beats/LocalPredominance.h"
#include "beats/RunningRR.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassificator.h"
#include "beats/TRawFileBeatClassification.h"

using namespace zazudi::beats;
using zazudi::test::BasicLabels;
using zazudi::test::MemoryBeatList;

namespace {

constexpr int rate = 250;
constexpr double normalShapeS = 10.0;    // fiducial times below 100 s: a narrow upright spike
constexpr double abnormalShapeS = 150.0; // 100 s to 200 s: a broad biphasic wave
constexpr double oneChannelShapeS = 250.0; // 200 s to 300 s: the wave on channel 0, the spike on channel 1

int shapes(int channel, int index) {
    int offset = index % rate;
    if (offset > rate / 2) offset -= rate;
    const int spike = std::max(0, 100 - 25 * std::abs(offset));
    const int wave = offset >= -20 && offset < 0 ? -40 : (offset >= 0 && offset < 20 ? 40 : 0);
    if (index < 100 * rate) return spike;
    if (index < 200 * rate) return wave;
    if (index < 300 * rate) return channel == 0 ? wave : spike;
    return 0;
}

class ClassifyRecorder : public TBeatClassificator {
public:
    void classify(const TBeat& beat) override { classified.push_back(beat.id); }
    std::vector<std::int32_t> classified;
};

struct ClassMembers {
    int count = 3;
    double fiducialS = normalShapeS;
    double rrS = 0.8;
    double averageRRS = 0.8;
    std::array<int, 2> polarity = {1, 1};
    double qrsWidthS = 0.08;
    bool paced = false;
    bool pWave = true;
};

// Puts the beats of the normal shape into one class and every other beat into another; with a pause
// class, normal beats after an interval above 1 s go there, as clustering parts them by RR.
class ShapeSorter : public TBeatClassificator {
public:
    void classify(const TBeat& beat) override {
        TBeatClass* target = beat.getMeasure(0, TBeat::Fiducial) < 100.0 ? normal : ectopic;
        if (target == normal && pause != nullptr && beat.getValue(TBeat::RR) > 1.0) target = pause;
        target->addBeat(beat.id);
    }
    TBeatClass* normal = nullptr;
    TBeatClass* ectopic = nullptr;
    TBeatClass* pause = nullptr;
};

class TBeatClassificatorTest : public ::testing::Test {
protected:
    TBeatClassificatorTest()
        : signal_(zazudi::test::makeSignal(folder_ / "s.ecg", 2, 300 * rate, shapes)),
          classification_(signal_.get(), &beats_, folder_ / "s.class", CreateNew) {
        classificator_.setClassification(&classification_);
        classificator_.addObserver(&progress_);
    }

    TBeat beat(const ClassMembers& members) {
        TBeat made(0, signal_.get());
        made.setValue(TBeat::RR, members.rrS);
        made.setValue(TBeat::AverageRR, members.averageRRS);
        if (members.paced) made.setValue(TBeat::PacemakerPulse, 10.0);
        for (int c = 0; c < 2; ++c) {
            made.setMeasure(c, TBeat::Fiducial, members.fiducialS);
            made.setMeasure(c, TBeat::QrsPolarity, members.polarity[static_cast<std::size_t>(c)]);
            made.setMeasure(c, TBeat::PPolarity, members.pWave ? 1.0 : 0.0);
            if (members.qrsWidthS > 0.0) made.setMeasure(c, TBeat::QrsDuration, members.qrsWidthS);
        }
        return made;
    }

    // A new class (next id) of `count` new beats with the members' measures, appended to the beat list.
    std::int32_t addClass(const ClassMembers& members) {
        TBeatClass* made = classification_.createNewClass();
        for (int i = 0; i < members.count; ++i) made->addBeat(beats_.addBeat(beat(members)));
        return made->getId();
    }

    void label() {
        classificator_.begin(&beats_, signal_.get(), nullptr);
        classificator_.labelClasses();
    }

    std::string labelOf(std::int32_t id) { return classification_.getClass(id)->getLabel(); }

    // Beats handed to a classificator as detection hands them: each at the end of its RR
    // interval, with the detector's running average and its id in the beat list.
    struct Detection {
        TBeatClassificator& classificator;
        zazudi::beats::TBeatList& beats;
        double timeS = 0.0;
        RunningRR average{};
        std::int32_t count = 0;
    };
    void detect(Detection& detection, const ClassMembers& members) {
        detection.timeS += members.rrS;
        TBeat made = beat(members);
        made.time = detection.timeS;
        made.setValue(TBeat::AverageRR, detection.average.update(detection.count++, members.rrS));
        made.id = detection.beats.addBeat(made);
        detection.classificator.beatDetected(nullptr, made);
    }

    BasicLabels labels_;
    zazudi::test::RRLabels rrLabels_;
    zazudi::test::TempFolder folder_;
    std::unique_ptr<zazudi::test::Signal> signal_;
    MemoryBeatList beats_;
    TRawFileBeatClassification classification_;
    ClassifyRecorder classificator_;
    zazudi::test::ProgressLog progress_;
};

const ClassMembers normal = {};
// Early, wide and of another shape: a ventricular group by the rules.
const ClassMembers ectopic = {.fiducialS = abnormalShapeS, .rrS = 0.5, .qrsWidthS = 0.14};

} // namespace

TEST_F(TBeatClassificatorTest, RoutesValidBeatsToClassifyAndInvalidOnesToTheDeletedClass) {
    TBeat kept = beat(normal);
    kept.id = beats_.addBeat(kept);
    TBeat dropped = beat(normal);
    dropped.id = beats_.addBeat(dropped);
    dropped.valid = false;

    classificator_.beatDetected(nullptr, kept);
    classificator_.beatDetected(nullptr, dropped);
    EXPECT_EQ(classificator_.classified, std::vector<std::int32_t>{0});
    EXPECT_EQ(classification_.getDeletedClass()->getBeatIds(), std::vector<std::int32_t>{1});
}

TEST_F(TBeatClassificatorTest, WithoutClassesFinishSavesAndLabelsNothing) {
    classificator_.begin(&beats_, signal_.get(), nullptr);
    classificator_.finish();
    EXPECT_TRUE(progress_.reports.empty());
    EXPECT_EQ(classification_.getLabel(6), nullptr);  // no RR subtype was registered
    // The two fixed classes, empty: 92 + 8 x 125 x 2 + 20 x 2 bytes each.
    EXPECT_EQ(std::filesystem::file_size(folder_ / "s.class"), 2u * (92 + 8 * 125 * 2 + 40));
}

// The study's close saves the classes again and leaves a file that holds them as it is: a file
// saved before the labels would be written twice, and read back unlabelled after a crash.
TEST_F(TBeatClassificatorTest, FinishSavesTheClassesWithTheirLabels) {
    const std::int32_t first = addClass(normal);
    const std::int32_t second = addClass(ectopic);
    classificator_.begin(&beats_, signal_.get(), nullptr);
    classificator_.finish();
    TRawFileBeatClassification stored(signal_.get(), &beats_, folder_ / "s.class", OpenExisting);
    EXPECT_EQ(stored.getClass(first)->getLabel(), "N");
    EXPECT_EQ(stored.getClass(second)->getLabel(), "V");
}

TEST_F(TBeatClassificatorTest, EqualCountsKeepIdOrderSoTheLowerIdIsPredominant) {
    const std::int32_t first = addClass(normal);
    const std::int32_t second = addClass({.fiducialS = abnormalShapeS, .qrsWidthS = 0.14});
    label();
    EXPECT_EQ(labelOf(first), "N");
    EXPECT_EQ(labelOf(second), "V");  // several, wide, abnormal shape
}

TEST_F(TBeatClassificatorTest, PredominantIsTheLargestUnpacedClassBeatingSteadilyAtANormalRate) {
    const std::int32_t slow = addClass({.count = 6, .rrS = 1.6, .averageRRS = 1.6});
    const std::int32_t paced = addClass({.count = 5, .paced = true});
    const std::int32_t unsteady = addClass({.count = 4, .rrS = 0.7});  // (0.7 + (0.7 - 0.8)) / 0.7 < 0.95
    const std::int32_t predominant = addClass({.fiducialS = abnormalShapeS});
    label();
    EXPECT_EQ(labelOf(predominant), "N");
    EXPECT_EQ(labelOf(paced), "P");
    // Measured against the predominant shape, both are abnormal; the slow class has a normal
    // rhythm, the unsteady one neither a normal nor a premature rhythm.
    EXPECT_EQ(labelOf(slow), "N");
    EXPECT_EQ(labelOf(unsteady), "U/RR normal");
}

TEST_F(TBeatClassificatorTest, FallbackPredominantIsTheLargestClassAndPacedStillMeansP) {
    const std::int32_t paced = addClass({.count = 4, .paced = true});
    const std::int32_t alike = addClass({.count = 2, .rrS = 2.2, .averageRRS = 2.2});
    label();
    EXPECT_EQ(labelOf(paced), "P");
    // Its template still decides the shape: the same shape, narrow and not premature is N.
    EXPECT_EQ(labelOf(alike), "N");
}

TEST_F(TBeatClassificatorTest, PredominantAndSimilarClassesTakeTheirTypeEvenWhenDisabled) {
    classificator_.setTypeDisabled(normalType, true);
    const std::int32_t predominant = addClass({.count = 5});
    const std::int32_t similar = addClass({.count = 2, .rrS = 0.9, .averageRRS = 0.9});
    const std::int32_t apart = addClass({.count = 2, .rrS = 1.2, .averageRRS = 1.2});  // RR 0.3 s off either
    label();
    EXPECT_EQ(labelOf(predominant), "N");
    EXPECT_EQ(labelOf(similar), "N");
    EXPECT_EQ(labelOf(apart), "U/RR normal");
}

TEST_F(TBeatClassificatorTest, PrematureClassesAreVentricularOrSupraventricularByWidthAndShape) {
    addClass({.count = 10});
    const std::int32_t ventricular = addClass(ectopic);
    const std::int32_t supraventricular = addClass({.count = 2, .rrS = 0.5});
    label();
    EXPECT_EQ(labelOf(ventricular), "V");
    EXPECT_EQ(labelOf(supraventricular), "S");
}

// Ventricular beats on time, turned on one channel, like the usual beat on the other and of the
// usual rhythm and width: only the missing P wave tells them from conducted beats of another shape,
// and it must also outweigh a larger class of the same shape with P waves, which would lend them N.
TEST_F(TBeatClassificatorTest, OnTimeBeatsTurnedOnAChannelWithoutPWavesAreVentricular) {
    const ClassMembers turned = {.fiducialS = oneChannelShapeS, .polarity = {-1, 1}, .pWave = false};
    const struct {
        const char* what;
        ClassMembers members;
        const char* expected;
    } cases[] = {
        {"turned, without P waves", turned, "V"},
        {"turned, with P waves", {.count = 4, .fiducialS = oneChannelShapeS, .polarity = {-1, 1}}, "N"},
        {"of another shape but not turned", {.fiducialS = oneChannelShapeS, .pWave = false}, "N"},
        {"turned, a lone beat", {.count = 1, .fiducialS = oneChannelShapeS, .polarity = {-1, 1}, .pWave = false}, "N"},
        // Measured against the usual beat of another rhythm, perhaps.
        {"turned, far on every channel", {.fiducialS = abnormalShapeS, .polarity = {-1, 1}, .pWave = false}, "N"},
    };
    addClass({.count = 200});
    std::vector<std::int32_t> ids;
    for (const auto& c : cases) ids.push_back(addClass(c.members));
    label();
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(labelOf(ids[i]), cases[i].expected) << cases[i].what;
}

// A class like the usual beat on one channel but far from it on the other takes N from it, unless a
// ventricular class of its rhythm matches it on both: the usual beat, the larger class, comes first.
TEST_F(TBeatClassificatorTest, AClassLikeTheUsualBeatOnOneChannelOnlyTakesVFromAVentricularClassLikeItOnBoth) {
    const ClassMembers wide = {.fiducialS = oneChannelShapeS, .rrS = 0.72, .qrsWidthS = 0.14, .pWave = false};
    addClass({.count = 200});
    ClassMembers ventricular = wide;
    ventricular.count = 20;
    ventricular.rrS = 0.63;  // premature: the usual beat lends it nothing
    const std::int32_t ventricularClass = addClass(ventricular);
    const std::int32_t nearBoth = addClass(wide);
    ClassMembers slower = wide;
    slower.rrS = slower.averageRRS = 0.95;  // beyond the ventricular class's RR tolerance
    const std::int32_t nearTheUsualOnly = addClass(slower);
    label();
    ASSERT_EQ(labelOf(ventricularClass), "V");
    EXPECT_EQ(labelOf(nearBoth), "V");
    EXPECT_EQ(labelOf(nearTheUsualOnly), "N");
}

// Clustering parts beats by their prematurity in steps, and each step lies within the RR
// tolerances of the next: a class of slightly early sinus beats, N by the rules, must not pass N on
// to the atrial premature class of the same shape beside it.
TEST_F(TBeatClassificatorTest, ANormalClassLendsNoNormalLabelToAPrematureClass) {
    addClass({.count = 40, .rrS = 0.85, .averageRRS = 0.85});
    const std::int32_t slightlyEarly = addClass({.count = 10, .rrS = 0.72, .averageRRS = 0.85});
    const std::int32_t premature = addClass({.count = 5, .rrS = 0.64, .averageRRS = 0.85});
    label();
    EXPECT_EQ(labelOf(slightlyEarly), "N");
    EXPECT_EQ(labelOf(premature), "S");
}

TEST_F(TBeatClassificatorTest, WithVAndSDisabledPrematureClassesBecomeIndeterminate) {
    classificator_.setTypeDisabled(ventricularType, true);
    classificator_.setTypeDisabled(supraventricularType, true);
    classificator_.setTypeDisabled(6, true);  // ignored
    addClass({.count = 10});
    const std::int32_t ventricular = addClass(ectopic);
    const std::int32_t supraventricular = addClass({.count = 2, .rrS = 0.5});
    label();
    EXPECT_EQ(labelOf(ventricular), "U/RR prematuro");
    EXPECT_EQ(labelOf(supraventricular), "U/RR prematuro");
    for (int position = 6; position < 10; ++position) ASSERT_NE(classification_.getLabel(position), nullptr);
    EXPECT_EQ(std::string(classification_.getLabel(6)), "U/RR indeterminado");
    EXPECT_EQ(std::string(classification_.getLabel(9)), "U/RR normal");
}

TEST_F(TBeatClassificatorTest, ALoneIndeterminateBeatIsTypedByItsRhythmAndNarrowestQRS) {
    const ClassMembers lone = {.count = 1, .fiducialS = abnormalShapeS, .qrsWidthS = 0.16};
    const std::int32_t first = addClass(lone);  // no earlier beat: its rhythm is unknown
    addClass({.count = 200});  // enough beats that a single one is no large class
    const std::int32_t wide = addClass(lone);
    addClass({.count = 1});
    const std::int32_t narrow = addClass({.count = 1, .fiducialS = abnormalShapeS, .qrsWidthS = 0.14});
    const std::int32_t irregular = addClass({.count = 1, .fiducialS = abnormalShapeS, .rrS = 0.6});
    addClass({.count = 2});
    label();
    EXPECT_EQ(labelOf(first), "U/RR normal");
    EXPECT_EQ(labelOf(wide), "V");
    EXPECT_EQ(labelOf(narrow), "N");
    EXPECT_EQ(labelOf(irregular), "U/RR prematuro");
}

// A lone beat shaped as a ventricular class of its hour is ventricular where its rhythm would say
// N, but only with its QRS turned against the usual beat's: an aberrant atrial beat keeps the
// direction; and not when a normal class is as like it.
TEST_F(TBeatClassificatorTest, ALoneBeatTurnedAndShapedAsAVentricularClassIsVentricular) {
    const ClassMembers lone = {.count = 1, .fiducialS = abnormalShapeS, .polarity = {-1, 1}};
    const struct {
        const char* what;
        ClassMembers members;
        const char* expected;
    } cases[] = {
        {"turned, of the ventricular shape", lone, "V"},
        {"of the ventricular shape, not turned", {.count = 1, .fiducialS = abnormalShapeS}, "N"},
        {"turned, of the usual shape", {.count = 1, .polarity = {-1, 1}}, "N"},
    };
    addClass({.count = 200});
    ClassMembers turnedEctopic = ectopic;
    turnedEctopic.polarity = lone.polarity;
    // Ventricular classes of either direction: each lone beat has one of its own direction.
    const std::int32_t ventricular[] = {addClass(turnedEctopic), addClass(ectopic)};
    std::vector<std::int32_t> ids;
    for (const auto& c : cases) ids.push_back(addClass(c.members));
    addClass({.count = 2});
    label();
    for (const std::int32_t id : ventricular) ASSERT_EQ(labelOf(id), "V");
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(labelOf(ids[i]), cases[i].expected) << cases[i].what;
}

TEST_F(TBeatClassificatorTest, ALoneBeatFollowedByDeletedBeatsOnlyStaysIndeterminate) {
    addClass({.count = 200});
    const std::int32_t lone = addClass({.count = 1, .fiducialS = abnormalShapeS, .qrsWidthS = 0.16});
    beats_.addBeat(beat(normal));
    beats_.deleteBeat(beats_.getCount() - 1);
    label();
    EXPECT_EQ(labelOf(lone), "U/RR normal");
}

TEST_F(TBeatClassificatorTest, RRSubtypesAtTheRatioLimits) {
    addClass({.count = 5});
    // Steady groups that no rule types (no polarity: no shape or width), RR ratio v0 / v1.
    const auto group = [&](double rrS, double averageRRS) {
        return addClass({.count = 2, .rrS = rrS, .averageRRS = averageRRS, .polarity = {0, 0}});
    };
    const std::int32_t atPremature = group(0.85, 1.0);
    const std::int32_t belowPremature = group(0.8499, 1.0);
    const std::int32_t atCompensatory = group(2.4, 2.0);  // 2 s or more is no normal rhythm
    const std::int32_t aboveCompensatory = group(2.4002, 2.0);
    const std::int32_t undetermined = group(0.8, 0.0);
    label();
    EXPECT_EQ(labelOf(atPremature), "U/RR normal");
    EXPECT_EQ(labelOf(belowPremature), "U/RR prematuro");
    EXPECT_EQ(labelOf(atCompensatory), "U/RR normal");
    EXPECT_EQ(labelOf(aboveCompensatory), "U/RR compensatorio");
    EXPECT_EQ(labelOf(undetermined), "U/RR indeterminado");
}

TEST_F(TBeatClassificatorTest, ProgressComesEveryTenthPositionThatIsNeitherPacedNorPredominant) {
    addClass({.count = 20, .rrS = 1.6, .averageRRS = 1.6});
    for (int count = 19; count > 8; --count) addClass({.count = count, .fiducialS = abnormalShapeS});
    label();
    const std::vector<std::pair<std::string, double>> expected = {{"labeling", 0.0}, {"labeling", 1000.0 / 12}};
    EXPECT_EQ(progress_.reports, expected);
}

namespace {
// A rhythm as intervals: a normal beat after each interval but those listed as ectopic.
struct RhythmCase {
    const char* name;
    std::vector<std::pair<double, bool>> intervals;  // RR s, ectopic beat
};

std::vector<std::pair<double, bool>> repeated(std::vector<std::pair<double, bool>> pattern, int times) {
    std::vector<std::pair<double, bool>> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
    return out;
}

std::vector<std::pair<double, bool>> joined(std::vector<std::vector<std::pair<double, bool>>> parts) {
    std::vector<std::pair<double, bool>> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}
} // namespace

// Ventricular beats of another shape and a QRS neither narrow nor wide: only their prematurity
// makes them V. The beats' average RR is the detector's, fed the same intervals.
TEST_F(TBeatClassificatorTest, PrematureBeatsAreJudgedAgainstTheUnderlyingRhythm) {
    const std::vector<RhythmCase> cases = {
        // A short ventricular run pulls the beats' average down to the coupling interval; the
        // bigeminy after it then keeps it there, as the pauses never enter it.
        {"bigeminy after a ventricular run",
         joined({repeated({{0.7, false}}, 8), repeated({{0.45, true}}, 6), repeated({{0.5, true}, {0.88, false}}, 20)})},
        {"bigeminy", joined({repeated({{0.7, false}}, 8), repeated({{0.5, true}, {0.88, false}}, 20)})},
        {"lone premature beats", repeated({{0.7, false}, {0.7, false}, {0.7, false}, {0.5, true}, {0.9, false}}, 8)},
        // The first beat comes before either average knows the rhythm; that member must not pull
        // the premature class's reference towards 0 s.
        {"premature beats, the first before any rhythm",
         joined({{{0.5, true}}, repeated({{0.8, false}, {0.8, false}, {0.8, false}, {0.5, true}, {0.9, false}}, 3)})},
        // Stretches of bigeminy between sinus beats: the beats' average refuses the coupling
        // intervals and settles near the pauses, and the sinus beats must not look premature
        // against it.
        {"bigeminy stretches, the average on the pauses",
         joined({repeated({{0.9, false}}, 8),
                 repeated(joined({repeated({{0.5, true}, {1.4, false}}, 5), repeated({{0.9, false}}, 3)}), 10)})},
    };
    for (const RhythmCase& rhythm : cases) {
        SCOPED_TRACE(rhythm.name);
        TRawFileBeatClassification classification(signal_.get(), &beats_, folder_ / "rhythm.class", CreateNew);
        ShapeSorter sorter;
        sorter.setClassification(&classification);
        sorter.normal = classification.createNewClass();
        sorter.ectopic = classification.createNewClass();
        sorter.pause = classification.createNewClass();
        sorter.begin(&beats_, signal_.get(), nullptr);
        RunningRR detectorAverage;
        std::int32_t count = 0;
        for (const auto& [rrS, ectopicBeat] : rhythm.intervals) {
            TBeat made = beat(ectopicBeat ? ClassMembers{.fiducialS = abnormalShapeS, .rrS = rrS, .qrsWidthS = 0.11}
                                          : ClassMembers{.rrS = rrS});
            made.setValue(TBeat::AverageRR, detectorAverage.update(count++, rrS));
            made.id = beats_.addBeat(made);
            sorter.beatDetected(nullptr, made);
        }
        sorter.labelClasses();
        EXPECT_EQ(sorter.normal->getLabel(), "N");
        EXPECT_EQ(sorter.ectopic->getLabel(), "V");
        if (sorter.pause->getBeatCount() > 0) {
            EXPECT_EQ(sorter.pause->getLabel(), "N");
        }
    }
}

namespace {
// Puts each beat into the class its route picks.
class RoutedClassificator : public TBeatClassificator {
public:
    void classify(const TBeat& beat) override { route(beat)->addBeat(beat.id); }
    std::function<TBeatClass*(const TBeat&)> route;
};

// A classification of `count` classes, in the order made, and a classificator begun over the beats
// that hands each beat to the class at the position `route` gives.
class RoutedClasses {
public:
    RoutedClasses(zazudi::signal::TSignal* signal, TBeatList* beats, const std::filesystem::path& file, int count,
                  std::function<std::size_t(const TBeat&)> route)
        : classification(signal, beats, file, CreateNew) {
        sorter.setClassification(&classification);
        for (int i = 0; i < count; ++i) classes.push_back(classification.createNewClass());
        sorter.route = [this, route = std::move(route)](const TBeat& beat) { return classes[route(beat)]; };
        sorter.begin(beats, signal, nullptr);
    }
    RoutedClasses(const RoutedClasses&) = delete;
    RoutedClasses& operator=(const RoutedClasses&) = delete;

    TRawFileBeatClassification classification;
    RoutedClassificator sorter;
    std::vector<TBeatClass*> classes;
};

// The beats of the normal shape in one usual class, every other beat in a class of its own, as the
// clustering leaves beats it can group with none.
class LoneBeatSorter {
public:
    LoneBeatSorter(zazudi::signal::TSignal* signal, TBeatList* beats, const std::filesystem::path& file)
        : classification(signal, beats, file, CreateNew) {
        sorter.setClassification(&classification);
        usual = classification.createNewClass();
        sorter.route = [this](const TBeat& beat) {
            if (beat.getMeasure(0, TBeat::Fiducial) < 100.0) return usual;
            lone.push_back(classification.createNewClass());
            return lone.back();
        };
        sorter.begin(beats, signal, nullptr);
    }
    LoneBeatSorter(const LoneBeatSorter&) = delete;
    LoneBeatSorter& operator=(const LoneBeatSorter&) = delete;

    TRawFileBeatClassification classification;
    RoutedClassificator sorter;
    TBeatClass* usual = nullptr;
    std::vector<TBeatClass*> lone;
};
} // namespace

// A stretch whose beats all come too fast to be anyone's usual beat has no usual beat of its own,
// not the one beat in it that came at a normal rate: that beat, wide and of another shape, is
// measured against the usual beat of the recording.
TEST_F(TBeatClassificatorTest, ALoneBeatIsNoStretchsUsualBeat) {
    enum : std::size_t { usual, fast, lone };
    RoutedClasses routed(signal_.get(), &beats_, folder_ / "fast.class", 3, [](const TBeat& beat) {
        if (beat.getMeasure(0, TBeat::Fiducial) >= 100.0) return lone;
        return beat.getValue(TBeat::RR) < 0.45 ? fast : usual;
    });
    Detection detection{routed.sorter, beats_};
    for (int i = 0; i < 40; ++i) detect(detection, normal);
    detection.timeS = LocalPredominance::stretchS;
    for (int i = 0; i < 30; ++i) detect(detection, {.rrS = 0.4, .averageRRS = 0.4});
    detect(detection, {.fiducialS = abnormalShapeS, .rrS = 0.8, .qrsWidthS = 0.16, .pWave = false});
    for (int i = 0; i < 30; ++i) detect(detection, {.rrS = 0.4, .averageRRS = 0.4});
    routed.sorter.labelClasses();
    ASSERT_EQ(routed.classes[lone]->getBeatCount(), 1);
    EXPECT_EQ(routed.classes[usual]->getLabel(), "N");
    EXPECT_NE(routed.classes[lone]->getLabel(), "N");
}

// Over a day the usual beat changes shape: a narrow spike in the first ten minutes, a broad wave
// from then on (an electrode moved, a bundle branch block came) that is the smaller class of the
// two over the day. The premature beats of the second stretch share its shape: against the usual
// beat of their own stretch they are supraventricular, where the day's largest class would make
// them ventricular.
TEST_F(TBeatClassificatorTest, ClassesAreJudgedAgainstTheUsualBeatOfTheirOwnStretch) {
    enum : std::size_t { spikes, waves, premature };
    RoutedClasses routed(signal_.get(), &beats_, folder_ / "day.class", 3, [](const TBeat& beat) {
        if (beat.getMeasure(0, TBeat::Fiducial) < 100.0) return spikes;
        return beat.getValue(TBeat::RR) < 0.6 ? premature : waves;
    });
    Detection detection{routed.sorter, beats_};
    const auto feed = [&](const ClassMembers& members) { detect(detection, members); };
    for (int i = 0; i < 40; ++i) feed({});
    detection.timeS = LocalPredominance::stretchS;
    for (int i = 0; i < 30; ++i) feed({.fiducialS = abnormalShapeS, .rrS = i % 5 == 4 ? 0.5 : 0.8});
    routed.sorter.labelClasses();
    ASSERT_EQ(routed.classes[waves]->getBeatCount(), 24);
    EXPECT_EQ(routed.classes[spikes]->getLabel(), "N");
    EXPECT_EQ(routed.classes[waves]->getLabel(), "N");
    EXPECT_EQ(routed.classes[premature]->getLabel(), "S");
}

// Narrow early beats of the usual shape are atrial premature beats in a sinus rhythm, but in atrial
// fibrillation they are the rhythm itself: every interval is early or late.
TEST_F(TBeatClassificatorTest, EarlyBeatsOfTheUsualShapeAreSupraventricularOnlyOutsideFibrillation) {
    enum : std::size_t { usual, earlyInSinus, earlyInFibrillation };
    RoutedClasses routed(signal_.get(), &beats_, folder_ / "af.class", 3, [](const TBeat& beat) {
        if (beat.getValue(TBeat::RR) >= 0.6) return usual;
        return beat.time < IrregularRhythm::stretchS ? earlyInSinus : earlyInFibrillation;
    });
    Detection detection{routed.sorter, beats_};
    const auto feed = [&](double rrS) { detect(detection, {.rrS = rrS}); };
    for (int i = 0; detection.timeS < IrregularRhythm::stretchS - 2.0; ++i) feed(i % 10 == 9 ? 0.5 : 0.8);
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> interval(0.4, 1.2);
    while (detection.timeS < 2 * IrregularRhythm::stretchS) feed(interval(generator));
    routed.sorter.labelClasses();
    EXPECT_EQ(routed.classes[usual]->getLabel(), "N");
    EXPECT_EQ(routed.classes[earlyInSinus]->getLabel(), "S");
    EXPECT_EQ(routed.classes[earlyInFibrillation]->getLabel(), "N");
}

// In fibrillation no beat has a P wave, so its missing P wave does not make a turned class
// ventricular there.
TEST_F(TBeatClassificatorTest, TurnedBeatsInFibrillationAreNotVentricularForWantOfPWaves) {
    TRawFileBeatClassification classification(signal_.get(), &beats_, folder_ / "turned.class", CreateNew);
    RoutedClassificator sorter;
    sorter.setClassification(&classification);
    TBeatClass* usual = classification.createNewClass();
    TBeatClass* turned = classification.createNewClass();
    sorter.route = [&](const TBeat& beat) { return beat.getMeasure(0, TBeat::QrsPolarity) > 0.0 ? usual : turned; };
    sorter.begin(&beats_, signal_.get(), nullptr);
    Detection detection{sorter, beats_};
    while (detection.timeS < IrregularRhythm::stretchS - 2.0) detect(detection, normal);
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> interval(0.4, 1.2);
    for (int i = 0; detection.timeS < 2 * IrregularRhythm::stretchS; ++i) {
        ClassMembers members = {.polarity = {i % 10 == 9 ? -1 : 1, 1}, .pWave = false};
        if (i % 10 == 9) members.fiducialS = oneChannelShapeS;
        members.rrS = members.averageRRS = interval(generator);
        detect(detection, members);
    }
    sorter.labelClasses();
    EXPECT_EQ(usual->getLabel(), "N");
    EXPECT_NE(turned->getLabel(), "V");
}

// A lone early beat of another shape is ventricular when the pause after it makes up for its
// earliness, the sinus rhythm going on undisturbed; after a shorter pause (an atrial beat resets the
// sinus node) it stays indeterminate.
TEST_F(TBeatClassificatorTest, ALoneEarlyBeatFollowedByACompensatoryPauseIsVentricular) {
    const struct {
        double pauseS;
        const char* expected;
    } cases[] = {{1.1, "V"}, {1.3, "V"}, {0.85, "U/RR prematuro"}, {1.6, "U/RR prematuro"}};
    LoneBeatSorter sorted(signal_.get(), &beats_, folder_ / "lone.class");
    const std::vector<TBeatClass*>& lone = sorted.lone;
    Detection detection{sorted.sorter, beats_};
    for (const auto& c : cases) {
        for (int i = 0; i < 40; ++i) detect(detection, normal);
        detect(detection, {.fiducialS = abnormalShapeS, .rrS = 0.5});
        detect(detection, {.rrS = c.pauseS});
    }
    for (int i = 0; i < 40; ++i) detect(detection, normal);
    sorted.sorter.labelClasses();
    ASSERT_EQ(lone.size(), std::size(cases));
    for (std::size_t i = 0; i < lone.size(); ++i) EXPECT_EQ(lone[i]->getLabel(), cases[i].expected) << cases[i].pauseS;
}

// A run of ventricular tachycardia leaves a class of one for each beat: three fast wide beats in a row
// at a steady rate are ventricular; two, narrow ones, slower ones, a burst at no steady rate (noise
// taken for beats) or beats with P waves (an atrial run conducted with aberration) are not. In
// fibrillation, whose fast conducted beats are irregular, the run must be steadier still.
TEST_F(TBeatClassificatorTest, LoneBeatsOfAFastSteadyWideRunAreVentricular) {
    const struct {
        int beats;
        double rrS;       // every other beat's interval: the others'
        double otherRRS;  // is this one
        double qrsWidthS;
        bool pWave;
        bool ventricular;
    } cases[] = {{3, 0.35, 0.35, 0.14, false, true},  {5, 0.45, 0.4, 0.12, false, true},
                 {2, 0.35, 0.35, 0.14, false, false}, {4, 0.35, 0.35, 0.08, false, false},
                 {4, 0.6, 0.6, 0.14, false, false},   {5, 0.2, 0.45, 0.14, false, false},
                 {4, 0.35, 0.35, 0.14, true, false}};
    LoneBeatSorter sorted(signal_.get(), &beats_, folder_ / "runs.class");
    const std::vector<TBeatClass*>& lone = sorted.lone;
    Detection detection{sorted.sorter, beats_};
    std::vector<std::pair<std::size_t, bool>> runs;  // first lone class of each run, and its answer
    const auto run = [&](int beats, double rrS, double otherRRS, double qrsWidthS, bool pWave, bool ventricular) {
        runs.emplace_back(lone.size(), ventricular);
        for (int i = 0; i < beats; ++i) {
            detect(detection, {.fiducialS = abnormalShapeS, .rrS = i % 2 == 0 ? rrS : otherRRS, .qrsWidthS = qrsWidthS,
                               .pWave = pWave});
        }
        detect(detection, normal);
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 40; ++i) detect(detection, normal);
        run(c.beats, c.rrS, c.otherRRS, c.qrsWidthS, c.pWave, c.ventricular);
    }
    while (detection.timeS < IrregularRhythm::stretchS) detect(detection, normal);
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> interval(0.4, 1.2);
    while (detection.timeS < 1.5 * IrregularRhythm::stretchS) detect(detection, {.rrS = interval(generator)});
    run(4, 0.35, 0.35, 0.14, false, true);
    for (int i = 0; i < 10; ++i) detect(detection, {.rrS = interval(generator)});
    run(4, 0.3, 0.38, 0.14, false, false);
    while (detection.timeS < 2 * IrregularRhythm::stretchS) detect(detection, {.rrS = interval(generator)});
    sorted.sorter.labelClasses();
    runs.emplace_back(lone.size(), false);
    for (std::size_t r = 0; r + 1 < runs.size(); ++r) {
        for (std::size_t i = runs[r].first; i < runs[r + 1].first; ++i) {
            EXPECT_EQ(lone[i]->getLabel() == "V", runs[r].second) << "run " << r << ": " << lone[i]->getLabel();
        }
    }
}

// One class may hold the early beats of a sinus half hour and, more of them, those of the
// fibrillation that follows: the ones in and near the fibrillation leave for a class of their own,
// labelled N, and the atrial premature beats well before it keep their S.
TEST_F(TBeatClassificatorTest, TheEarlyBeatsOfAClassThatLieInFibrillationBecomeAClassOfNormalBeats) {
    TRawFileBeatClassification classification(signal_.get(), &beats_, folder_ / "paf.class", CreateNew);
    RoutedClassificator sorter;
    sorter.setClassification(&classification);
    TBeatClass* usual = classification.createNewClass();
    TBeatClass* early = classification.createNewClass();
    sorter.route = [&](const TBeat& beat) { return beat.getValue(TBeat::RR) >= 0.6 ? usual : early; };
    sorter.begin(&beats_, signal_.get(), nullptr);
    Detection detection{sorter, beats_};
    const auto feed = [&](double rrS) { detect(detection, {.rrS = rrS}); };
    const double onsetS = 3 * IrregularRhythm::stretchS;
    for (int i = 0; detection.timeS < onsetS - 2.0; ++i) feed(i % 10 == 9 ? 0.5 : 0.8);
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> interval(0.55, 1.2);
    while (detection.timeS < onsetS + 5 * IrregularRhythm::stretchS) feed(interval(generator));
    const auto membersOf = [](TBeatClass* beatClass) {
        std::vector<double> times;
        for (int position = 0; position < beatClass->getBeatCount(); ++position) {
            TBeat member;
            EXPECT_TRUE(beatClass->getBeat(position, member));
            EXPECT_EQ(member.classId, beatClass->getId());
            times.push_back(member.time);
        }
        return times;
    };
    const std::vector<double> before = membersOf(early);
    const auto inSinus = std::count_if(before.begin(), before.end(), [&](double t) { return t < onsetS; });
    const auto wellBefore = std::count_if(before.begin(), before.end(),
                                          [&](double t) { return t < onsetS - IrregularRhythm::stretchS; });
    ASSERT_GT(2 * (std::ssize(before) - inSinus), std::ssize(before));
    ASSERT_GT(wellBefore, 50);
    sorter.labelClasses();
    EXPECT_EQ(early->getLabel(), "S");
    const std::vector<double> kept = membersOf(early);
    EXPECT_GE(std::ssize(kept), wellBefore);
    for (const double t : kept) EXPECT_LT(t, onsetS);
    TBeatClass* inFibrillation = classification.getClass(early->getId() + 1);
    ASSERT_NE(inFibrillation, nullptr);
    EXPECT_EQ(inFibrillation->getLabel(), "N");
    const std::vector<double> moved = membersOf(inFibrillation);
    EXPECT_EQ(moved.size() + kept.size(), before.size());
    for (const double t : moved) EXPECT_GE(t, onsetS - IrregularRhythm::stretchS);
}

// A class lends its type only to classes of the same hour: the premature spikes of the afternoon,
// among broad usual beats, are labelled as they would be had the morning's premature spikes (the
// same shape and rhythm, hours before) never been recorded.
TEST_F(TBeatClassificatorTest, AClassOfTheAfternoonIsLabelledAsIfTheMorningWereNotThere) {
    const auto afternoonLabel = [&](bool withMorning) {
        MemoryBeatList beats;
        TRawFileBeatClassification classification(signal_.get(), &beats,
                                                  folder_ / (withMorning ? "day.class" : "afternoon.class"), CreateNew);
        RoutedClassificator sorter;
        sorter.setClassification(&classification);
        TBeatClass* morningUsual = classification.createNewClass();
        TBeatClass* morningEarly = classification.createNewClass();
        TBeatClass* afternoonUsual = classification.createNewClass();
        TBeatClass* afternoonEarly = classification.createNewClass();
        const double afternoonS = 5 * 3600.0;
        sorter.route = [&](const TBeat& beat) {
            const bool early = beat.getValue(TBeat::RR) < 0.6;
            if (beat.time < afternoonS) return early ? morningEarly : morningUsual;
            return early ? afternoonEarly : afternoonUsual;
        };
        sorter.begin(&beats, signal_.get(), nullptr);
        Detection detection{sorter, beats, withMorning ? 0.0 : afternoonS};
        const auto feed = [&](const ClassMembers& members) { detect(detection, members); };
        if (withMorning) {
            for (int i = 0; i < 300; ++i) feed({.rrS = i % 6 == 5 ? 0.5 : 0.8});
            detection.timeS = afternoonS;
        }
        for (int i = 0; i < 240; ++i) {
            feed(i % 6 == 5 ? ClassMembers{.rrS = 0.5} : ClassMembers{.fiducialS = abnormalShapeS, .rrS = 0.8});
        }
        sorter.labelClasses();
        EXPECT_EQ(afternoonUsual->getLabel(), "N");
        if (withMorning) {
            EXPECT_EQ(morningEarly->getLabel(), "S");
        }
        return afternoonEarly->getLabel();
    };
    EXPECT_EQ(afternoonLabel(true), afternoonLabel(false));
}

namespace {
// Beats go to the faster class below an RR of splitS, to the slower one from it on.
struct SplitByRR {
    SplitByRR(zazudi::signal::TSignal* signal, TBeatList* beats, const std::filesystem::path& file, double splitS)
        : classification(signal, beats, file, CreateNew) {
        sorter.setClassification(&classification);
        slower = classification.createNewClass();
        faster = classification.createNewClass();
        sorter.route = [this, splitS](const TBeat& beat) { return beat.getValue(TBeat::RR) < splitS ? faster : slower; };
        sorter.begin(beats, signal, nullptr);
    }
    TRawFileBeatClassification classification;
    RoutedClassificator sorter;
    TBeatClass* slower = nullptr;
    TBeatClass* faster = nullptr;
};
} // namespace

// Runs of atrial tachycardia draw the running average down to their own rate within a few beats;
// against the usual beat of the stretch they are still early, and narrow beats of the usual QRS
// direction are supraventricular.
TEST_F(TBeatClassificatorTest, RunsOfNarrowBeatsFarFasterThanTheUsualBeatAreSupraventricular) {
    SplitByRR split(signal_.get(), &beats_, folder_ / "runs.class", 0.6);
    Detection detection{split.sorter, beats_};
    const auto feed = [&](double rrS) { detect(detection, {.rrS = rrS}); };
    for (int run = 0; run < 6; ++run) {
        for (int i = 0; i < 40; ++i) feed(0.8);
        for (int i = 0; i < 25; ++i) feed(0.4);
    }
    split.sorter.labelClasses();
    EXPECT_EQ(split.slower->getLabel(), "N");
    EXPECT_EQ(split.faster->getLabel(), "S");
}

// In stretches of bigeminy the running average settles near the pauses, so the usual beat (the one
// after each pause) has a running average well above the sinus rhythm between the stretches. Those
// sinus beats beat somewhat faster than the rhythm around the usual beat, not at a tachycardia's
// rate, and are not early against their own average: they stay N.
TEST_F(TBeatClassificatorTest, BeatsSomewhatFasterThanTheUsualBeatAreNoRun) {
    SplitByRR split(signal_.get(), &beats_, folder_ / "faster.class", 1.0);
    const auto feed = [&](double rrS, double averageS) {
        TBeat made = beat({.rrS = rrS});
        made.setValue(TBeat::AverageRR, averageS);
        made.id = beats_.addBeat(made);
        split.sorter.beatDetected(nullptr, made);
    };
    for (int stretch = 0; stretch < 8; ++stretch) {
        for (int i = 0; i < 5; ++i) feed(1.25, 1.2);
        for (int i = 0; i < 4; ++i) feed(0.9, 1.0);
    }
    split.sorter.labelClasses();
    EXPECT_EQ(split.slower->getLabel(), "N");
    EXPECT_EQ(split.faster->getLabel(), "N");
}
