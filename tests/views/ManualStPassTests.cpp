#include <gtest/gtest.h>

#include <cstdint>

#include "EditedStudy.h"
#include "PartialBlockStudy.h"
#include "views/ManualStPass.h"

namespace zazudi::views {
namespace {

using Point = ManualStPass::Point;

// Spike beats 0.8 s apart at 250 Hz; a pass over them measures on the running 20 s average.
class ManualStPassTest : public testing::Test {
protected:
    explicit ManualStPassTest(int beats = 120, int channels = 2) : study_(test::regularBeats(beats), channels) {}

    double level(std::int32_t beat, int channel = 0) { return study_.beat(beat).getMeasure(channel, beats::TBeat::StLevel); }
    bool hasLevel(std::int32_t beat, int channel = 0) {
        return study_.beat(beat).hasMeasure(channel, beats::TBeat::StLevel);
    }
    void runAll(ManualStPass& pass) {
        pass.start();
        while (pass.turn()) {
        }
        pass.finish();
    }

    test::EditedStudy study_;
};

TEST_F(ManualStPassTest, DefaultCalipersAndTheirLabel) {
    ManualStPass pass(study_.study);
    pass.prepare();
    EXPECT_EQ(pass.caliper(0), (STCaliper{-24, 25, 45}));
    EXPECT_EQ(pass.stLabel(0), "ST=J+80");
    pass.moveCaliper(0, Point::J, +1);
    EXPECT_EQ(pass.stLabel(0), "ST=J+76");
    EXPECT_EQ(pass.stLabel(1), "ST=J+80");
}

struct ClickCase {
    const char* name;
    Point point;
    int delta;
    int expectedIndex;  // fiducial index + offset after 100 clicks
};

class CaliperClickTest : public ManualStPassTest, public testing::WithParamInterface<ClickCase> {};

// 100 clicks one way stop at the average's first or last index (0 ... 199).
TEST_P(CaliperClickTest, HundredClicksStayInside) {
    ManualStPass pass(study_.study);
    pass.prepare();
    for (int k = 0; k < 100; ++k) pass.moveCaliper(1, GetParam().point, GetParam().delta);
    const STCaliper& caliper = pass.caliper(1);
    const int offset = GetParam().point == Point::Iso ? caliper.iso : GetParam().point == Point::J ? caliper.j : caliper.st;
    EXPECT_EQ(pass.averager().preSamples + offset, GetParam().expectedIndex);
    EXPECT_EQ(pass.caliper(0), ManualStPass::defaultCaliper(250));
}

INSTANTIATE_TEST_SUITE_P(Clicks, CaliperClickTest,
                         testing::Values(ClickCase{"IsoLeft", Point::Iso, -1, 0},
                                         ClickCase{"JRight", Point::J, +1, 199},
                                         ClickCase{"StRight", Point::ST, +1, 199}),
                         [](const auto& info) { return std::string(info.param.name); });

// J moved onto the spike (offset 0): "Punto J" measures the J level, "Punto ST" the flat ST point.
TEST_F(ManualStPassTest, TheReferencePointChoosesTheLevel) {
    ManualStPass pass(study_.study);
    pass.prepare();
    for (int k = 0; k < 25; ++k) pass.moveCaliper(0, Point::J, -1);
    ASSERT_EQ(pass.caliper(0).j, 0);
    pass.stLevelRelativeToJ = true;
    runAll(pass);
    EXPECT_GT(level(60), 50.0);
    EXPECT_EQ(study_.beat(60).getMeasure(0, beats::TBeat::StSlope), -1.0);
    pass.stLevelRelativeToJ = false;
    runAll(pass);
    EXPECT_EQ(level(60), 0.0);
    EXPECT_TRUE(study_.beat(60).hasMeasure(0, beats::TBeat::StSlope));
}

// With J at or past ST the slope is left as it was.
TEST_F(ManualStPassTest, NoSlopeWithJAtOrPastSt) {
    ManualStPass pass(study_.study);
    pass.prepare();
    for (int k = 0; k < 20; ++k) pass.moveCaliper(0, Point::J, +1);
    ASSERT_EQ(pass.caliper(0).j, pass.caliper(0).st);
    runAll(pass);
    EXPECT_TRUE(hasLevel(60));
    EXPECT_FALSE(study_.beat(60).hasMeasure(0, beats::TBeat::StSlope));
    EXPECT_TRUE(study_.beat(60).hasMeasure(1, beats::TBeat::StSlope));
}

// Stopped halfway: the beats passed carry measures, the others not; the pass did not complete.
// False beats are skipped but the gauge goes over them.
TEST_F(ManualStPassTest, AStopHalfwayLeavesTheLaterBeats) {
    study_.study.deleteBeat(10, false);
    ManualStPass pass(study_.study);
    pass.prepare();
    pass.start();
    for (int k = 0; k < 60; ++k) ASSERT_TRUE(pass.turn());
    EXPECT_EQ(pass.percent(), 59 * 100 / 120);
    pass.requestStop();
    EXPECT_FALSE(pass.turn());
    pass.finish();
    EXPECT_TRUE(pass.ended());
    EXPECT_FALSE(pass.completed());
    EXPECT_TRUE(hasLevel(59));
    EXPECT_FALSE(hasLevel(10));
    EXPECT_FALSE(hasLevel(60));
}

// Paused, a turn neither measures nor advances; the last beat of 120 shows 99 %.
TEST_F(ManualStPassTest, PauseHoldsTheBeatAndTheEndCompletes) {
    ManualStPass pass(study_.study);
    pass.prepare();
    pass.start();
    ASSERT_TRUE(pass.turn());
    pass.setPaused(true);
    for (int k = 0; k < 5; ++k) ASSERT_TRUE(pass.turn());
    EXPECT_EQ(pass.lastMeasured(), 0);
    EXPECT_FALSE(hasLevel(1));
    pass.setPaused(false);
    while (pass.turn()) {
    }
    pass.finish();
    EXPECT_TRUE(pass.completed());
    EXPECT_EQ(pass.percent(), 99);
    EXPECT_EQ(pass.lastMeasured(), 119);
}

// Four channels: each measured, the fourth on its default calipers.
TEST(ManualStPass, FourChannelsAreMeasured) {
    test::EditedStudy study(test::regularBeats(30), 4);
    ManualStPass pass(study.study);
    pass.prepare();
    EXPECT_EQ(pass.channelCount(), 4);
    EXPECT_EQ(pass.caliper(3), ManualStPass::defaultCaliper(250));
    pass.start();
    while (pass.turn()) {
    }
    pass.finish();
    for (int channel = 0; channel < 4; ++channel) EXPECT_TRUE(study.beat(20).hasMeasure(channel, beats::TBeat::StLevel));
}

} // namespace
} // namespace zazudi::views

namespace zazudi::views {
namespace {

// Beats whose ST segment stands 30 above the baseline, in a recording that ends 6 s into a block:
// read in whole blocks, the beats of those last seconds were flat lines in the running average, so
// the last beat's ST level came out 21.6. Every beat reads its level of 30.
TEST(ManualStPassRecordingEnd, TheBeatsOfTheLastPartialBlockGetTheirLevel) {
    test::WorkflowDatabase db;
    test::MemoryBeatList beatList;
    study::TZazudiStudy& study = test::partialBlockStudy(db, beatList, 30);
    {
        ManualStPass pass(study);
        pass.prepare();
        pass.start();
        while (pass.turn()) {
        }
        pass.finish();
    }
    beats::TBeat beat;
    for (const std::int32_t id : {std::int32_t{20}, beatList.getCount() - 1}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(beatList.getBeat(id, beat));
        EXPECT_NEAR(beat.getMeasure(0, beats::TBeat::StLevel), 30.0, 0.5);
    }
    study.beatList = nullptr;
}

} // namespace
} // namespace zazudi::views
