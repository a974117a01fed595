/*
 * Looks up the colour of a beat label through typeColour, after a colour group has been applied to
 * the codes, and expects the caller's fallback, 1, when no code fits.
 */
#include <gtest/gtest.h>

#include "BeatTestSupport.h"
#include "components/TypeColour.h"

namespace zazudi::components {
namespace {

struct TypeColourCase {
    const char* name;
    const char* label;
    TColor colour;
};

class TypeColourTest : public ::testing::TestWithParam<TypeColourCase> {
protected:
    // The test body does not name it; as a fixture member it is built before each case and lives
    // until the case ends.
    test::BasicLabels labels_;  // N, V, F, S, P, U
};

TEST_P(TypeColourTest, FindsTheCodeOfTheType) {
    ColorCodes codes{{"Signal", 1}, {"Normal", 2}, {"Ventricular", 3}, {"Supra ventricular", 4}, {"F", 5},
                     {"Fusion", 6}, {"Marcapasos", 7}};
    database::EcgColorData group;
    // The value is not a number, and the case for U still expects the fallback after the group is
    // applied.
    group.classColors.set("Indeterminado", "abc");
    codes.applyGroup(group);
    EXPECT_EQ(typeColour(codes, GetParam().label, 1), GetParam().colour);
}

// "V/bigeminy" takes the 3 of "Ventricular", the part before the slash deciding. "F" has an entry
// of its own, 5, which wins over the 6 of "Fusion".
INSTANTIATE_TEST_SUITE_P(Cases, TypeColourTest,
                         ::testing::Values(TypeColourCase{"basicLabelByTypeName", "N", 2},
                                           TypeColourCase{"subtypeByItsType", "V/bigeminy", 3},
                                           TypeColourCase{"twoWordName", "S", 4},
                                           TypeColourCase{"codeUnderTheLabelWins", "F", 5},
                                           TypeColourCase{"typeWithoutColourFallsBack", "U", 1},
                                           TypeColourCase{"unknownLabel", "X", 1},
                                           TypeColourCase{"emptyLabel", "", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::components
