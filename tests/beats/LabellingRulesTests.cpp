/*
 * Checks basicTypeByRules against a table of flag sets, disabled types and expected types. Several
 * rows differ from a neighbour by one flag or one disabled type, which pins down the order of the
 * rules as well as their conditions. A new rule, or a change of order, should come with such a
 * pair of rows.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "beats/BasicType.h"
#include "beats/LabellingRules.h"

using namespace zazudi::beats;

namespace {

// Copying a RuleCase does not copy the elements of disabled, only the reference to them. They live
// as long as the static table, so a row built inside a function must not outlive that function's
// list.
struct RuleCase {
    const char* name;
    unsigned flags;
    std::initializer_list<int> disabled;
    int type;
};

// A flag left out means not known to hold, not that its opposite does: a row may be neither narrow
// nor wide. The order shows in pairs: the large, wide, abnormal class at normal rhythm is V, and
// becomes N only once V is disabled. Likewise a wide premature abnormal beat is U alone but V with
// severalBeats.
const RuleCase ruleCases[] = {
    {"NarrowNormalShapeAtNormalRhythm", normalRhythm | narrowQRS | normalShape, {}, normalType},
    {"SeveralWidePrematureAbnormal", severalBeats | premature | wideQRS | abnormalShape, {}, ventricularType},
    {"NarrowPrematureNormalShape", premature | narrowQRS | normalShape, {}, supraventricularType},
    {"PrematureNormalShapeNotWide", premature | normalShape, {}, supraventricularType},
    {"NarrowPrematureGroupOfAnyShapeIsS", severalBeats | premature | narrowQRS | abnormalShape, {},
     supraventricularType},
    {"NarrowPrematureGroupTurnedOnAChannelIsV", severalBeats | premature | narrowQRS | abnormalShape | polarityFlipped, {},
     ventricularType},
    {"WidePrematureGroupOfUsualShapeIsV", severalBeats | premature | normalShape | wideQRS, {}, ventricularType},
    {"PrematureGroupDifferentOnOneChannelIsV", severalBeats | premature | differentShape, {}, ventricularType},
    {"SeveralWideAbnormalNotPremature", severalBeats | wideQRS | abnormalShape, {}, ventricularType},
    {"NotPrematureNormalShape", normalShape, {}, normalType},
    {"LargeClassAtNormalRhythmEvenWide", largeClass | normalRhythm | wideQRS, {}, normalType},
    {"SeveralAtNormalRhythmNotWide", severalBeats | normalRhythm, {}, normalType},
    {"ALoneWidePrematureBeatIsNeverV", premature | wideQRS | abnormalShape, {}, unknownType},
    {"NoFlagHolds", 0, {}, unknownType},
    {"VDisabledLeavesAWidePrematureGroupIndeterminate", severalBeats | premature | wideQRS | abnormalShape,
     {ventricularType}, unknownType},
    {"SDisabledLeavesANarrowPrematureBeatIndeterminate", premature | narrowQRS | normalShape,
     {supraventricularType}, unknownType},
    {"LargeWideAbnormalClassAtNormalRhythm", severalBeats | largeClass | normalRhythm | wideQRS | abnormalShape, {},
     ventricularType},
    {"VDisabledMakesALargeClassAtNormalRhythmN", severalBeats | largeClass | normalRhythm | wideQRS | abnormalShape,
     {ventricularType}, normalType},
    {"NDisabledNeverGivesN", normalRhythm | narrowQRS | normalShape, {normalType}, unknownType},
    {"UDisabledStillEndsInU", 0, {unknownType}, unknownType},
};

class BasicTypeByRules : public ::testing::TestWithParam<RuleCase> {};

} // namespace

TEST_P(BasicTypeByRules, FirstApplicableRuleOfAnEnabledTypeDecides) {
    const RuleCase& row = GetParam();
    // The braces start every switch at false, so an empty list leaves all types enabled. The type
    // constants serve as indexes here and must stay within the range of TypeSwitches.
    TypeSwitches disabled{};
    for (int type : row.disabled) disabled[static_cast<std::size_t>(type)] = true;
    EXPECT_EQ(basicTypeByRules(row.flags, disabled), row.type);
}

// GoogleTest builds test names from the row names, so each must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, BasicTypeByRules, ::testing::ValuesIn(ruleCases),
                         [](const auto& info) { return std::string(info.param.name); });
