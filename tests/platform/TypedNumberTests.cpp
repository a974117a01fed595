/*
 * Checks how readTypedNumber reads what a user types under three formats: point for thousands,
 * comma for thousands, and a no-break space for thousands. Each text either gives a value or is
 * refused, as not a number or as ambiguous, so that a separator is not silently taken for the
 * wrong one. Further tests cover the process-wide format used when none is passed, the message for
 * a refusal, and shownNumber, whose output must be readable again. Tests that change the
 * process-wide format do so through ScopedFormatSettings, which puts the earlier one back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ScopedFormatSettings.h"
#include "platform/TypedNumber.h"

using namespace zazudi::platform;

namespace {

FormatSettings englishSettings() {
    FormatSettings settings;
    settings.decimalSeparator = ".";
    settings.thousandSeparator = ",";
    return settings;
}

// Portugal's format puts a no-break space between thousands.
FormatSettings spaceSettings() {
    FormatSettings settings;
    settings.decimalSeparator = ",";
    // The no-break space takes two bytes in UTF-8, so code that uses the separator must compare it
    // as a string and not as one character.
    settings.thousandSeparator = "\xC2\xA0";
    return settings;
}

constexpr auto kNotANumber = TypedNumberProblem::notANumber;
constexpr auto kAmbiguous = TypedNumberProblem::ambiguous;

// What a text reads as: a value, or the reason it is refused.
struct Reading {
    std::optional<double> value;
    TypedNumberProblem problem = TypedNumberProblem::none;
    // Both constructors convert implicitly, so a row can hold either 48.0 or kAmbiguous in the
    // same column. A number leaves the problem at none, and a refusal leaves the value empty.
    Reading(double number) : value(number) {}
    Reading(TypedNumberProblem refusal) : problem(refusal) {}
};

// One typed text with its reading under each of the three formats, in the order in which the test
// body checks them.
struct TypedCase {
    const char* name;
    const char* text;
    Reading spanish;
    Reading english;
    Reading portuguese;
};

void expectReading(std::string_view text, const FormatSettings& settings, const Reading& expected, const char* format) {
    const TypedNumber read = readTypedNumber(text, settings);
    // Problem and value are both compared, so a refusal that still carries a value fails.
    EXPECT_EQ(read.problem, expected.problem) << format;
    EXPECT_EQ(read.value, expected.value) << format;
}

class TypedNumbers : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedNumbers, ReadInTheUsersFormatOrRefused) {
    const TypedCase& row = GetParam();
    expectReading(row.text, commaSettings(), row.spanish, "Spanish");
    expectReading(row.text, englishSettings(), row.english, "English");
    expectReading(row.text, spaceSettings(), row.portuguese, "Portuguese");
}

// The same text can differ by format: 4.000 is 4000 in Spanish, 4 in English and ambiguous in
// Portuguese, where the point has no role. A thousands separator in an impossible place, as in
// 12.34 for Spanish, is ambiguous instead of being dropped to give 1234. A repeated decimal
// separator, as in 1.234.567 for English, is not a number. Exponents, inf and the string of
// several hundred digits are refused in all three.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedNumbers,
    ::testing::Values(
        TypedCase{"whole", "48", 48.0, 48.0, 48.0},
        TypedCase{"blanksAround", " \t48 ", 48.0, 48.0, 48.0},
        TypedCase{"thousandsWithAPoint", "4.000", 4000.0, 4.0, kAmbiguous},
        TypedCase{"thousandsWithAComma", "4,000", 4.0, 4000.0, 4.0},
        TypedCase{"commaDecimals", "2,5", 2.5, kAmbiguous, 2.5},
        TypedCase{"pointDecimals", "2.5", kAmbiguous, 2.5, kAmbiguous},
        TypedCase{"groupedWithDecimals", "1.234,5", 1234.5, kAmbiguous, kAmbiguous},
        TypedCase{"englishGroupedWithDecimals", "1,234.5", kAmbiguous, 1234.5, kAmbiguous},
        TypedCase{"spaceGroups", "1 234,5", kNotANumber, kNotANumber, 1234.5},
        TypedCase{"noBreakSpaceGroups", "1\xC2\xA0" "234", kNotANumber, kNotANumber, 1234.0},
        TypedCase{"twoGroups", "1.234.567", 1234567.0, kNotANumber, kAmbiguous},
        TypedCase{"groupOfTwo", "12.34", kAmbiguous, 12.34, kAmbiguous},
        TypedCase{"firstGroupOfFour", "1234.567", kAmbiguous, 1234.567, kAmbiguous},
        TypedCase{"leadingZeroGroup", "0.500", kAmbiguous, 0.5, kAmbiguous},
        TypedCase{"doubledSeparator", "1..000", kAmbiguous, kNotANumber, kAmbiguous},
        TypedCase{"separatorAtTheEnd", "4.", kAmbiguous, 4.0, kAmbiguous},
        TypedCase{"decimalsOnly", ",5", 0.5, kAmbiguous, 0.5},
        TypedCase{"negative", "-0,15", -0.15, kAmbiguous, -0.15},
        TypedCase{"plus", "+3", 3.0, 3.0, 3.0},
        TypedCase{"minusSign", "\xE2\x88\x92" "7", -7.0, -7.0, -7.0},
        TypedCase{"twoDecimalSeparators", "1,2,3", kNotANumber, kAmbiguous, kNotANumber},
        TypedCase{"trailingLetter", "2,5x", kNotANumber, kNotANumber, kNotANumber},
        TypedCase{"exponent", "1e300", kNotANumber, kNotANumber, kNotANumber},
        TypedCase{"loneMinus", "-", kNotANumber, kNotANumber, kNotANumber},
        TypedCase{"empty", "", kNotANumber, kNotANumber, kNotANumber},
        TypedCase{"infinity", "inf", kNotANumber, kNotANumber, kNotANumber},
        TypedCase{"tooLong", "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
                  kNotANumber, kNotANumber, kNotANumber}),
    [](const auto& info) { return std::string(info.param.name); });

// The default reading follows the user's format of the moment.
TEST(TypedNumber, ReadsInTheProcesssFormat) {
    {
        // The inner block ends this format before the English one is set. Both readings then start
        // from the process's own format, and it comes back even if a check throws.
        const ScopedFormatSettings spanish(commaSettings());
        EXPECT_EQ(readTypedNumber("4.000").value, 4000.0);
    }
    const ScopedFormatSettings english(englishSettings());
    EXPECT_EQ(readTypedNumber("4.000").value, 4.0);
}

// The message quotes the text as typed and shows the format by an example.
TEST(TypedNumber, TheMessageShowsTheTextAndAnExampleInTheFormat) {
    const std::string ambiguous = typedNumberMessage(" 4.5 ", kAmbiguous, commaSettings());
    // The blanks typed around the number are left out of the quotation.
    EXPECT_NE(ambiguous.find("«4.5»"), std::string::npos) << ambiguous;
    // The example is written with the separators of the format passed in, so the Spanish message
    // shows 1.234,5 where the English one shows 1,234.5.
    EXPECT_NE(ambiguous.find("1.234,5"), std::string::npos) << ambiguous;
    const std::string word = typedNumberMessage("abc", kNotANumber, englishSettings());
    EXPECT_NE(word.find("«abc»"), std::string::npos) << word;
    EXPECT_NE(word.find("1,234.5"), std::string::npos) << word;
    // With no problem there is nothing to say, and the message is empty.
    EXPECT_EQ(typedNumberMessage("4", TypedNumberProblem::none, englishSettings()), "");
}

// A kept number is shown so that the same format reads it back as the same number.
TEST(TypedNumber, AKeptNumberIsShownAsItsFormatReadsItBack) {
    struct Case {
        const char* kept;
        const char* spanish;
        const char* english;
    };
    // A kept number may use either decimal separator, and both are shown with the user's own. No
    // thousands separator is added, so 1234.5 becomes 1234,5, and a needless .0 disappears. Text
    // that is no number, such as 12abc, is shown unchanged.
    const Case cases[] = {{"2.5", "2,5", "2.5"},     {"2,5", "2,5", "2.5"},   {"1000", "1000", "1000"},
                          {"1234.5", "1234,5", "1234.5"}, {"2.0", "2", "2"}, {"12abc", "12abc", "12abc"},
                          {"", "", ""}};
    for (const Case& row : cases) {
        {
            const ScopedFormatSettings spanish(commaSettings());
            EXPECT_EQ(shownNumber(row.kept), row.spanish) << row.kept;
            // The empty text and 12abc are left out here, because neither can be read back as a
            // value.
            if (*row.spanish && std::string(row.kept) != "12abc") {
                EXPECT_TRUE(readTypedNumber(shownNumber(row.kept)).value.has_value()) << row.kept;
            }
        }
        const ScopedFormatSettings english(englishSettings());
        EXPECT_EQ(shownNumber(row.kept), row.english) << row.kept;
    }
}

} // namespace
