/*
 * Checks the one-line text that QtPrompts::filterText builds from a list of file filters: each
 * name is followed by its patterns in parentheses, with blanks between patterns and ";;" between
 * filters.
 */
#include <gtest/gtest.h>

#include "components/QtPrompts.h"

using zazudi::components::QtPrompts;
using zazudi::platform::FileFilter;

namespace {

struct FilterRow {
    const char* name;
    std::vector<FileFilter> filters;
    const char* expected;
};

class QtPromptsFilter : public ::testing::TestWithParam<FilterRow> {};

TEST_P(QtPromptsFilter, TypeListReadsAsQtsChoosersWantIt) {
    EXPECT_EQ(QtPrompts::filterText(GetParam().filters).toStdString(), GetParam().expected);
}

// An empty list gives an empty text, and the separator stands only between two filters.
INSTANTIATE_TEST_SUITE_P(
    Rows, QtPromptsFilter,
    ::testing::Values(FilterRow{"none", {}, ""},
                      FilterRow{"one_pattern", {{"Documentos PDF", {"*.pdf"}}}, "Documentos PDF (*.pdf)"},
                      FilterRow{"two_lines_two_patterns",
                                {{"Imágenes", {"*.png", "*.bmp"}}, {"Todos", {"*"}}},
                                "Imágenes (*.png *.bmp);;Todos (*)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
