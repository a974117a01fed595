/*
 * Checks how placeholders in a text are filled and how a text is looked up in the interface
 * language. The fill cases are rows of a table, run one by one through fillText. The lookup test
 * switches the language of a translator that keeps its setting between calls, so its order
 * matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "components/Translate.h"
#include "platform/Translator.h"

using zazudi::fillText;

namespace {

struct FillRow {
    const char* name;
    const char* pattern;
    std::vector<const char*> values;
    const char* expected;
};

class TranslateFillText : public ::testing::TestWithParam<FillRow> {};

TEST_P(TranslateFillText, FillsPlaceholdersInOrder) {
    const FillRow& row = GetParam();
    std::vector<QString> values;
    for (const char* value : row.values) values.push_back(QString::fromUtf8(value));
    QString text;
    // fillText takes a braced list, whose length is fixed in the source, so there is a branch for
    // each count. The default branch reads two values, so a row may hold at most two.
    switch (values.size()) {
    case 0: text = fillText(QString::fromUtf8(row.pattern), {}); break;
    case 1: text = fillText(QString::fromUtf8(row.pattern), {values[0]}); break;
    default: text = fillText(QString::fromUtf8(row.pattern), {values[0], values[1]}); break;
    }
    EXPECT_EQ(text.toStdString(), row.expected);
}

// Values are inserted in a single pass. Replacing the first "%s" again and again would turn "%s y
// %s" with "%s" and "b" into "b y %s" instead of "%s y b". An unknown "%x" stays and uses up no
// value.
INSTANTIATE_TEST_SUITE_P(
    Rows, TranslateFillText,
    ::testing::Values(FillRow{"two_texts", "versión %s (%s)", {"3.0.0.0", "3.0.0.1"}, "versión 3.0.0.0 (3.0.0.1)"},
                      FillRow{"number_placeholder", "%d estudios", {"12"}, "12 estudios"},
                      FillRow{"percent_sign", "%s %%", {"50"}, "50 %"},
                      FillRow{"missing_value_fills_nothing", "versión %s (%s)", {"3"}, "versión 3 ()"},
                      FillRow{"no_values", "versión %s (%s)", {}, "versión  ()"},
                      FillRow{"value_not_read_as_pattern", "%s y %s", {"%s", "b"}, "%s y b"},
                      FillRow{"unknown_placeholder_kept", "%x %s", {"a"}, "%x a"},
                      FillRow{"trailing_percent_kept", "100%", {}, "100%"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Translate, UsesTheDefaultDomainOfTheInterfaceLanguage) {
    zazudi::platform::translator().setLanguage("en");
    // Looked up before the switch back to Spanish, because the language in force at the call
    // decides the result.
    const QString english = zazudi::_("Cancelar");
    zazudi::platform::translator().setLanguage("es");
    EXPECT_EQ(english.toStdString(), "Cancel");
    EXPECT_EQ(zazudi::_("Cancelar").toStdString(), "Cancelar");
    // A text without a translation comes back unchanged.
    EXPECT_EQ(zazudi::_("Un texto sin traducción").toStdString(), "Un texto sin traducción");
}

} // namespace
