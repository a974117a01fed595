/*
 * Checks how number pictures are printed, from rounding and digit grouping to the choice between
 * the sections for positive, negative and zero values. One table drives a parameterised test under
 * the process's own separators. The tests after it change those separators for their scope or pass
 * settings with the call. Together they fix the order of precedence: settings given with the call
 * come before those of the process.
 */
#include <gtest/gtest.h>

#include "ScopedFormatSettings.h"
#include "platform/FormatFloat.h"

#include <limits>

using namespace zazudi::platform;

struct FloatCase {
    const char* name;
    // Up to three sections parted by ";" for positive, negative and zero values; a ";" inside
    // quotes does not part them, as in "a;b".
    const char* pattern;
    double value;
    const char* text;
};

class FormatFloatPicture : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FormatFloatPicture, PrintsThePicture) {
    const FloatCase& row = GetParam();
    EXPECT_EQ(formatFloat(row.pattern, row.value), row.text) << row.pattern;
}

// Rounding works on the value's decimal digits, half away from zero, so 1.005 gives 1.01 although
// its double lies below the half. At most fifteen digits count, and zeros fill the rest. Sections
// and grouping are settled after rounding: -0.01 under "0.0" becomes zero and takes the zero
// section, and 999.5 under "#,##0" becomes 1,000. An empty negative section falls back on the
// first one with a minus sign, whereas an empty first section prints the plain text of the number.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFloatPicture,
    ::testing::Values(
        FloatCase{"twoDecimalsHalfUp", "0.00", 0.845, "0.85"},
        FloatCase{"twoDecimalsNegative", "0.00", -0.845, "-0.85"},
        FloatCase{"wholeHalfAwayFromZero", "0", 142.5, "143"},
        FloatCase{"wholeNegativeHalfAwayFromZero", "0", -142.5, "-143"},
        FloatCase{"wholeBelowHalf", "0", 52.49, "52"},
        FloatCase{"pointWithoutDigitsPrintsNothing", "0 ms.", 52.4, "52 ms"},
        FloatCase{"quotedLiterals", "'RR=' 0.00 'seg.'", 0.845, "RR= 0.85 seg."},
        FloatCase{"doubleQuotedLiteral", "\"a;b\" 0", 5.0, "a;b 5"},
        FloatCase{"blanksKept", " RR 0.00 ", 0.8, " RR 0.80 "},
        FloatCase{"requiredDecimalsPadded", "0.0", 2.0, "2.0"},
        FloatCase{"percentDoesNotMultiply", "0 %", 12.34, "12 %"},
        FloatCase{"laterPointsPrintNothing", "0.0.0", 1.25, "1.25"},
        FloatCase{"optionalDecimalsDropped", "0.##", 1.0, "1"},
        FloatCase{"optionalDecimalsKept", "0.##", 1.5, "1.5"},
        FloatCase{"optionalIntegerDropped", "#.##", 0.5, ".5"},
        FloatCase{"zeroByHashesIsEmpty", "#", 0.0, ""},
        FloatCase{"leadingZeros", "00000", 42.0, "00042"},
        FloatCase{"noThousandsWithoutComma", "0", 1234567.0, "1234567"},
        FloatCase{"thousands", "#,##0.00", 1234567.891, "1,234,567.89"},
        FloatCase{"thousandsAfterCarry", "#,##0", 999.5, "1,000"},
        FloatCase{"thousandsBelowAThousand", "#,##0", 12.0, "12"},
        FloatCase{"minusBeforeLiterals", "'$'0", -5.0, "-$5"},
        FloatCase{"negativeRoundedToZeroHasNoSign", "0", -0.4, "0"},
        FloatCase{"tinyNegativeIsZero", "0.00", -0.001, "0.00"},
        FloatCase{"positiveSection", "0.0;(0.0);'zero'", 5.0, "5.0"},
        FloatCase{"negativeSectionWithoutSign", "0.0;(0.0);'zero'", -5.0, "(5.0)"},
        FloatCase{"zeroSection", "0.0;(0.0);'zero'", 0.0, "zero"},
        FloatCase{"roundedToZeroTakesZeroSection", "0.0;(0.0);'zero'", -0.01, "zero"},
        FloatCase{"emptyNegativeSectionUsesFirst", "0;;'nil'", -5.0, "-5"},
        FloatCase{"emptyFirstSectionGivesPlainText", ";(0)", 2.5, "2.5"},
        // The double nearest each of these lies below the half; the decimal digits the user sees do not.
        FloatCase{"binaryBelowHalfRoundsOnDigits", "0.00", 1.005, "1.01"},
        FloatCase{"binaryBelowHalfRoundsOnDigits2", "0.00", 2.675, "2.68"},
        FloatCase{"binaryNoiseGone", "0.00000000000000000", 0.1 + 0.2, "0.30000000000000000"},
        FloatCase{"binaryNoiseOptionalDigits", "0.################", 0.1 + 0.2, "0.3"},
        FloatCase{"carryThroughEveryDigit", "0", 999999999999999.5, "1000000000000000"},
        FloatCase{"digitsBeyondFifteenAreZeros", "0", 123456789012345678.0, "123456789012346000"},
        FloatCase{"hugeGivesPlainText", "0", 1e20, "1E20"},
        FloatCase{"emptyPatternPlainText", "", 0.1 + 0.2, "0.3"},
        FloatCase{"emptyPatternWhole", "", -2.0, "-2"},
        FloatCase{"emptyPatternSmall", "", 0.00001, "0.00001"},
        FloatCase{"emptyPatternTiny", "", 1.5e-7, "1.5E-7"},
        FloatCase{"notANumber", "0.00", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        FloatCase{"infinity", "0.00", -std::numeric_limits<double>::infinity(), "-INF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatFloatSeparators, FollowTheProcessSettings) {
    const ScopedFormatSettings comma(commaSettings());
    EXPECT_EQ(formatFloat("0.00", 0.845), "0,85");
    // The picture itself keeps "," for grouping and "." for the decimal point whatever the
    // settings; only the printed characters change.
    EXPECT_EQ(formatFloat("#,##0.00", 1234.5), "1.234,50");
    EXPECT_EQ(formatFloat("'RR=' 0.00 'seg.'", 0.845), "RR= 0,85 seg.");
    // Plain text without a picture takes the decimal separator of the settings as well.
    EXPECT_EQ(formatFloat("", 2.5), "2,5");
}

// A printed report passes its own language's separators, whatever the process shows.
TEST(FormatFloatSeparators, GivenSettingsWinOverTheProcesses) {
    const ScopedFormatSettings comma(commaSettings());
    // Default-constructed settings have a decimal point and a grouping comma, independent of the
    // comma settings installed above.
    const FormatSettings point;
    EXPECT_EQ(formatFloat("#,##0.00", 1234.5, point), "1,234.50");
    EXPECT_EQ(formatFloat("", 2.5, point), "2.5");
    // The decimal comma comes from the argument here, so this line would hold under any process
    // settings.
    EXPECT_EQ(formatFloat("0.0", 0.3, commaSettings()), "0,3");
}
