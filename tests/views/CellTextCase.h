#pragma once

#include <gtest/gtest.h>
#include <string>

#include "ScopedFormatSettings.h"

// A table cell's text for a value, under a decimal point and under a decimal comma, by the table's
// own rule (a rule enum, a number pattern...).
namespace zazudi::test {

template <typename Rule>
struct CellTextCase {
    const char* name;
    Rule rule;
    double value;
    const char* dotText;    // under a decimal point
    const char* commaText;  // under a decimal comma
};

template <typename Rule, typename Text>
void expectCellTexts(const CellTextCase<Rule>& c, Text text) {
    EXPECT_EQ(text(c.rule, c.value), c.dotText);
    const ScopedFormatSettings comma(commaSettings());
    EXPECT_EQ(text(c.rule, c.value), c.commaText);
}

// Names the instances of a table of cases after their rows.
template <typename Rule>
std::string cellCaseName(const testing::TestParamInfo<CellTextCase<Rule>>& info) {
    return info.param.name;
}

} // namespace zazudi::test
