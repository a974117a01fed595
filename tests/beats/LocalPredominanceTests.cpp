#include <gtest/gtest.h>

#include <vector>

#include "beats/LocalPredominance.h"

using namespace zazudi::beats;

namespace {

constexpr double stretch = LocalPredominance::stretchS;

// Members of class `position` every periodS from fromS up to (not including) toS.
void addRun(LocalPredominance& local, std::size_t position, double fromS, double toS, double periodS) {
    for (double t = fromS; t < toS; t += periodS) local.addMember(position, t);
}

} // namespace

// The usual beat changes shape in the middle of the second stretch and again in the fourth, where
// the new shapes take over as the stretches' predominant classes. Beats before the first new-shape
// beat belong with the shape of before, beats after the last beat of a shape that ends belong with
// the one that follows.
TEST(LocalPredominanceTest, ClassesBesideAChangeOfUsualBeatAreJudgedAgainstTheShapeOfTheirSide) {
    enum Class : std::size_t { First, Second, Third, BeforeSecond, WithSecond, AfterSecond, Count };
    LocalPredominance local(Count, {true, true, true, false, false, false}, First);
    addRun(local, First, 0.0, 1.5 * stretch, 1.0);
    addRun(local, Second, 1.5 * stretch, 3.5 * stretch, 0.8);
    addRun(local, Third, 3.5 * stretch, 5.0 * stretch, 1.0);
    addRun(local, BeforeSecond, 1.4 * stretch, 1.5 * stretch, 20.0);
    addRun(local, WithSecond, 1.6 * stretch, 1.9 * stretch, 20.0);
    addRun(local, AfterSecond, 3.5 * stretch, 3.6 * stretch, 20.0);
    const std::vector<std::size_t> references = local.references();
    EXPECT_EQ(references[BeforeSecond], First);
    EXPECT_EQ(references[WithSecond], Second);
    EXPECT_EQ(references[AfterSecond], Third);
    EXPECT_EQ(references[Second], Second);
}

// A usual class that pauses within a stretch (a run of another rhythm) is still the reference of the
// beats of its pause: it was the usual beat before.
TEST(LocalPredominanceTest, APauseOfTheUsualBeatKeepsItTheReference) {
    enum Class : std::size_t { Usual, Other, InPause, Count };
    LocalPredominance local(Count, {true, true, false}, Usual);
    addRun(local, Usual, 0.0, 1.2 * stretch, 1.0);
    addRun(local, Usual, 1.4 * stretch, 3.0 * stretch, 1.0);
    addRun(local, Other, 0.5 * stretch, 1.3 * stretch, 5.0);
    addRun(local, InPause, 1.25 * stretch, 1.35 * stretch, 10.0);
    EXPECT_EQ(local.references()[InPause], Usual);
}
