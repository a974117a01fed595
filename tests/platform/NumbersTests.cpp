/*
 * Checks how numbers are turned into text and back, for files and for what people type. File
 * numbers keep a decimal point even under a Spanish locale, which a fixture sets for the tests
 * that need it. The strict readers give no value unless the whole text is a number, while the
 * scanning ones take the leading number or 0. Typed numbers go through functions of their own that
 * accept a comma too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "platform/Numbers.h"

using namespace zazudi::platform;
using zazudi::test::GlobalLocale;

// The user's locale must never reach file numbers: Spanish writes a decimal comma.
class NumbersUnderSpanishLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running; without the locale those tests would
        // pass while proving nothing.
        if (!locale_.active()) GTEST_SKIP() << "es_ES.UTF-8 is not installed (scripts/setup.sh generates it)";
    }
    GlobalLocale locale_{"es_ES.UTF-8"};
};

TEST_F(NumbersUnderSpanishLocale, FormatsUseAPoint) {
    EXPECT_EQ(formatFixed(4.0, 2), "4.00");
    EXPECT_EQ(formatG(0.000125), "0.000125");
    EXPECT_EQ(formatG(1234567.0), "1.23457e+06");
    // 2.25 is exact in binary, so it is a true tie, and the C library rounds it to the even digit:
    // 2.2, not 2.3.
    EXPECT_EQ(formatC("%d;%.1f", 3, 2.25), "3;2.2");
}

TEST_F(NumbersUnderSpanishLocale, WrittenNumbersReadBackEqual) {
    for (const double value : {0.1, -2.5, 123456.789, 1e-300, 4.0}) {
        // Seventeen significant digits are enough to give back any double exactly, so plain
        // equality is right here.
        EXPECT_EQ(parseDouble(formatC("%.17g", value)), value);
    }
    EXPECT_EQ(parseDouble(formatFixed(4.0, 2)), 4.0);
    for (const double value : {0.1, -2.5, 86399.123, 1e-300, 4.0, 1.0 / 3.0}) {
        EXPECT_EQ(parseDouble(formatShortest(value)), value);
    }
    // The shortest text that reads back equal, without the binary noise that seventeen digits
    // would show.
    EXPECT_EQ(formatShortest(3600.004), "3600.004");
    EXPECT_EQ(formatShortest(120.0), "120");
}

TEST_F(NumbersUnderSpanishLocale, CommaIsNotADecimalSeparator) {
    EXPECT_FALSE(parseDouble("4,00").has_value());
    // Scanning stops at the comma and keeps the 4; with "4,50" the decimals would be lost without
    // any error.
    EXPECT_EQ(scanDouble("4,00"), 4.0);
}

struct ParseCase {
    const char* name;
    const char* text;
    // No value means the text was refused, which differs from a valid 0; blanks around the number
    // are allowed.
    std::optional<double> strict;
    double scanned;
};

class NumbersParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NumbersParse, StrictAndLeadingForms) {
    const ParseCase& row = GetParam();
    EXPECT_EQ(parseDouble(row.text), row.strict);
    EXPECT_EQ(scanDouble(row.text), row.scanned);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumbersParse,
                         ::testing::Values(ParseCase{"plain", "12.5", 12.5, 12.5},
                                           ParseCase{"blanksAround", "  -3 ", -3.0, -3.0},
                                           ParseCase{"trailingText", "12.5abc", std::nullopt, 12.5},
                                           ParseCase{"noNumber", "abc", std::nullopt, 0.0},
                                           ParseCase{"empty", "", std::nullopt, 0.0},
                                           ParseCase{"exponent", "1e3", 1000.0, 1000.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Numbers, IntegersParseStrictlyAndScanLikeAtoi) {
    EXPECT_EQ(parseInt("42"), 42);
    EXPECT_EQ(parseInt(" -7 "), -7);
    EXPECT_FALSE(parseInt("4.5").has_value());
    // Too large for an int: the strict reader refuses it instead of wrapping or clamping.
    EXPECT_FALSE(parseInt("99999999999999999999").has_value());
    EXPECT_EQ(scanInt("12ab"), 12);
    EXPECT_EQ(scanInt("x"), 0);
    EXPECT_EQ(formatInt(-15), "-15");
}

// Numbers a person types: comma or point, the same value, in any locale.
struct TypedCase {
    const char* name;
    const char* text;
    double scanned;  // scanDecimal
    // Equals the scanned value except where that is not finite; then it is 0.
    double finite;   // finiteDecimal
    // Only the commas change, each into a point. Blanks and trailing text stay, and "1,5,3"
    // becomes "1.5.3", although scanning it stops at 1.5.
    const char* kept;  // decimalPointText
};

// Kept as an array because two tests use it: one under the default locale, one under the Spanish
// one.
const TypedCase kTypedCases[] = {
    {"point", "2.5", 2.5, 2.5, "2.5"},
    {"comma", "2,5", 2.5, 2.5, "2.5"},
    {"leadingBlank", " 120", 120.0, 120.0, " 120"},
    {"trailingText", "12abc", 12.0, 12.0, "12abc"},
    {"noNumber", "abc", 0.0, 0.0, "abc"},
    {"empty", "", 0.0, 0.0, ""},
    {"negativeComma", "-1,5", -1.5, -1.5, "-1.5"},
    {"secondCommaStops", "1,5,3", 1.5, 1.5, "1.5.3"},
    {"infinity", "inf", HUGE_VAL, 0.0, "inf"},
    {"overflow", "1e999", HUGE_VAL, 0.0, "1e999"},
};

class NumbersTyped : public ::testing::TestWithParam<TypedCase> {};

TEST_P(NumbersTyped, CommaAndPointAreBothTheDecimalSeparator) {
    const TypedCase& row = GetParam();
    EXPECT_EQ(scanDecimal(row.text), row.scanned);
    EXPECT_EQ(finiteDecimal(row.text), row.finite);
    EXPECT_EQ(decimalPointText(row.text), row.kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumbersTyped, ::testing::ValuesIn(kTypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NumbersUnderSpanishLocale, TypedNumbersReadTheSame) {
    for (const TypedCase& row : kTypedCases) {
        EXPECT_EQ(finiteDecimal(row.text), row.finite) << row.name;
    }
    // NaN is tested apart from the table because it never equals itself, so a row expecting it
    // would always fail.
    EXPECT_TRUE(std::isnan(scanDecimal("nan")));
    EXPECT_EQ(finiteDecimal("nan"), 0.0);
}
