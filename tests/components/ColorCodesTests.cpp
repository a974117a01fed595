/*
 * Checks how a ColorCodes table turns named text entries into colour numbers, and how a colour
 * number becomes a QColor. The table tests start from the same three codes, change them with set
 * or applyGroup in many cases, and read them back with color or colorOr. A faulty entry must give
 * a default and leave a log line, so those tests compare counts taken before and after the reads.
 * The last test covers visibleOn, which replaces a trace colour too close to its ground.
 */
#include <gtest/gtest.h>
#include <string>

#include "TestLog.h"
#include "components/ColorCodes.h"
#include "components/QtColor.h"

namespace zazudi::components {
namespace {

ColorCodes someCodes() {
    return ColorCodes{{"Signal", 0}, {"Highlight", 15790304}, {"Grid", 12632256}};
}

// The log line a code without a usable colour leaves.
std::string badCodeLine(const std::string& name, const std::string& value) {
    // The tests count this wording in the log, so a change to the message has to be made in both
    // places.
    return "Código de color " + name + " sin color válido (\"" + value + "\"): se dibuja con el predefinido";
}

TEST(ColorCodesTest, StoresTheDefaultsInOrderAsDecimalLines) {
    const ColorCodes codes = someCodes();
    ASSERT_EQ(codes.list().entries().size(), 3u);
    EXPECT_EQ(codes.list().entries()[1].name, "Highlight");
    EXPECT_EQ(codes.list().entries()[1].value, "15790304");
}

TEST(ColorCodesTest, SetChangesTheCodeWhateverTheLetterCase) {
    ColorCodes codes = someCodes();
    codes.set("highlight", 255);
    EXPECT_EQ(codes.color("HIGHLIGHT"), 255);
    // Still three entries: the differently cased name found the existing line instead of adding a
    // fourth.
    EXPECT_EQ(codes.list().entries().size(), 3u);
}

TEST(ColorCodesTest, MinusOneRemovesTheLine) {
    ColorCodes codes = someCodes();
    codes.set("Grid", -1);
    // The list shows the stored text, so a removed code reads as empty here, while color() on a
    // removed code still answers with its default, as the Removed case below shows.
    EXPECT_EQ(codes.list().value("Grid"), "");
    EXPECT_EQ(codes.list().entries().size(), 2u);
}

// Values a hand-edited COLORS file or a removal can leave: each is drawn in the code's default and
// logged once, however often it is drawn.
struct BadValueCase {
    std::string name;
    std::string value;  // empty: the line removed with -1
};

class ColorCodesBadValueTest : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(ColorCodesBadValueTest, DrawsTheDefaultAndLogsOnce) {
    ColorCodes codes = someCodes();
    // set() is given a number, so texts such as "abc" or "12.5" have to come in through a group,
    // the way stored text does.
    if (GetParam().value.empty()) {
        codes.set("Highlight", -1);
    } else {
        database::EcgColorData group;
        group.baseColors.set("Highlight", GetParam().value);
        codes.applyGroup(group);
    }
    const std::string line = badCodeLine("Highlight", GetParam().value);
    // Only the difference counts, because other tests can leave the same line: the Removed case
    // and SettingACodeAgainLogsItsNextFaultAgain both log Highlight with an empty value.
    const int before = test::countLogged(line);
    EXPECT_EQ(codes.color("Highlight"), 15790304);
    EXPECT_EQ(codes.color("Highlight"), 15790304);
    EXPECT_EQ(test::countLogged(line), before + 1);
}

// 16777216 is one more than 0xFFFFFF, the largest three-byte colour. "255x" begins with a good
// number, so it fails only if the whole text is checked. The names become part of the test names,
// where GoogleTest wants them unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Values, ColorCodesBadValueTest,
                         ::testing::Values(BadValueCase{"Removed", ""}, BadValueCase{"Letters", "abc"},
                                           BadValueCase{"Fraction", "12.5"}, BadValueCase{"Negative", "-5"},
                                           BadValueCase{"AboveWhite", "16777216"},
                                           BadValueCase{"NumberThenText", "255x"}),
                         [](const auto& info) { return info.param.name; });

TEST(ColorCodesTest, SettingACodeAgainLogsItsNextFaultAgain) {
    ColorCodes codes = someCodes();
    codes.set("Highlight", -1);
    const std::string line = badCodeLine("Highlight", "");
    const int before = test::countLogged(line);
    codes.color("Highlight");
    codes.set("Highlight", 255);
    EXPECT_EQ(codes.color("Highlight"), 255);
    // The first read logged one line. Giving the code a usable value and removing it again makes
    // the next read log a second, hence before + 2.
    codes.set("Highlight", -1);
    codes.color("Highlight");
    EXPECT_EQ(test::countLogged(line), before + 2);
}

TEST(ColorCodesTest, AnAbsentTypeCodeGivesTheFallbackSilently) {
    const ColorCodes codes = someCodes();
    // Counts the whole log, not one wording, so a message of any kind would fail the test.
    const int before = static_cast<int>(test::loggedTexts().size());
    EXPECT_EQ(codes.colorOr("Ventricular", 77), 77);
    EXPECT_EQ(static_cast<int>(test::loggedTexts().size()), before);
}

TEST(ColorCodesTest, ATypeCodeWithoutANumberGivesTheFallbackAndIsLogged) {
    ColorCodes codes = someCodes();
    database::EcgColorData group;
    // Unlike the absent code in the test above, this entry exists but is no number, which is why a
    // log line is expected.
    group.classColors.set("Ventricular", "rojo");
    codes.applyGroup(group);
    const std::string line = badCodeLine("Ventricular", "rojo");
    const int before = test::countLogged(line);
    EXPECT_EQ(codes.colorOr("Ventricular", 77), 77);
    EXPECT_EQ(test::countLogged(line), before + 1);
}

TEST(ColorCodesTest, AGroupAddsAndChangesCodesButRemovesNone) {
    ColorCodes codes = someCodes();
    database::EcgColorData group;
    group.baseColors.set("Signal", "16777215");
    group.classColors.set("Fusion", "127");
    codes.applyGroup(group);
    EXPECT_EQ(codes.color("Signal"), 16777215);
    // The fallback 0 differs from 127, so this result shows that the group added the code.
    EXPECT_EQ(codes.colorOr("Fusion", 0), 127);
    EXPECT_EQ(codes.color("Grid"), 12632256);
}

struct QtColorCase {
    std::string name;
    TColor colour;
    int red, green, blue;
};

class QtColorTest : public ::testing::TestWithParam<QtColorCase> {};

// 16711680 is 0xFF0000. With red in the low byte, its high byte is blue, so the result is 0, 0,
// 255; read in the usual RGB order it would come out red.
TEST_P(QtColorTest, RedIsTheLowByte) {
    const QColor colour = toQColor(GetParam().colour);
    EXPECT_EQ(colour.red(), GetParam().red);
    EXPECT_EQ(colour.green(), GetParam().green);
    EXPECT_EQ(colour.blue(), GetParam().blue);
}

INSTANTIATE_TEST_SUITE_P(Colours, QtColorTest,
                         ::testing::Values(QtColorCase{"Red", 255, 255, 0, 0},
                                           QtColorCase{"Blue", 16711680, 0, 0, 255},
                                           QtColorCase{"Green", 32768, 0, 128, 0},
                                           QtColorCase{"Silver", 12632256, 192, 192, 192},
                                           QtColorCase{"Teal", 8421376, 0, 128, 128}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace zazudi::components

// A trace colour lost on its ground (an old colour table's white on white, black on black) is
// drawn half-way between the trace and the ground; one that stands out is kept.
TEST(ColorCodesTest, ATraceColourLostOnItsGroundIsDrawnVisibly) {
    using zazudi::components::TColor;
    struct Case {
        TColor colour, background, fallback, drawn;
    };
    // The replacement lies between the ground and the fallback: 0xFF and 0x00 give 0x7F, for
    // 0xF0F0F0 as well as for pure white. 0xF0F0F0 is 15 away from white in each byte and counts
    // as lost; 0xFFFFCF is 48 away in the red byte alone and is kept.
    for (const Case& c : {Case {0xFFFFFF, 0xFFFFFF, 0x000000, 0x7F7F7F}, Case {0xF0F0F0, 0xFFFFFF, 0x000000, 0x7F7F7F},
                          Case {0x000000, 0x000000, 0xFFFFFF, 0x7F7F7F}, Case {0x808080, 0xFFFFFF, 0x000000, 0x808080},
                          Case {0xFFFFCF, 0xFFFFFF, 0x000000, 0xFFFFCF}, Case {0x000040, 0x000000, 0xFFFFFF, 0x000040}})
        EXPECT_EQ(zazudi::components::visibleOn(c.colour, c.background, c.fallback), c.drawn) << std::hex << c.colour << " on " << c.background;
}
