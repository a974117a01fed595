/*
 * Pins the rules of the table that ties six beat type codes to their labels: what a lookup gives
 * for a bad or unassigned code, which assignments are refused, how text is matched back to a code,
 * and which letters each language supplies. Refusals are compared by their full message through
 * errorOf.
 */
#include <gtest/gtest.h>

#include "BeatTestSupport.h"
#include "TestSupport.h"
#include "beats/BasicTypeLabels.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"

using zazudi::beats::BasicTypeLabels;
using zazudi::beats::sameLabel;
using zazudi::test::errorOf;

TEST(BasicTypeLabels, UnassignedAndOutOfRangeCodes) {
    BasicTypeLabels table;
    EXPECT_EQ(table.label(6), nullptr);
    EXPECT_EQ(table.label(-1), nullptr);
    // Code 2 is in range but has no label yet, which is an error, whereas codes outside 0 to 5
    // quietly give null.
    EXPECT_EQ(errorOf([&] { table.label(2); }),
              "TBeatClassification::getBasicTypeLabel : la etiqueta de tipo especificada no fue asignada");
    EXPECT_EQ(table.find(""), -1) << "an unassigned label is no basic type";
}

TEST(BasicTypeLabels, AssignmentIsRefusedForEmptyBadOrUsedLabels) {
    BasicTypeLabels table;
    table.assign(0, "N");
    table.assign(1, "V");
    EXPECT_EQ(errorOf([&] { table.assign(2, ""); }),
              "TBeatClassification::setBasicTypeLabel : la etiqueta especificada es vacía");
    // X is neither empty nor in use, so the code alone can cause this refusal.
    EXPECT_EQ(errorOf([&] { table.assign(6, "X"); }),
              "TBeatClassification::setBasicTypeLabel : el código de tipo no es válido");
    const std::string used = "TBeatClassification::setBasicTypeLabel : la etiqueta especificada ya fue utilizada";
    EXPECT_EQ(errorOf([&] { table.assign(2, "v"); }), used) << "letter case does not make a label new";
    // Assigning the same label twice therefore throws, so a table can't be refilled in place;
    // start from a fresh one.
    EXPECT_EQ(errorOf([&] { table.assign(0, "N"); }), used) << "a code's own label counts too";
    EXPECT_STREQ(table.label(1), "V");
}

TEST(BasicTypeLabels, FindLooksAtThePartBeforeTheFirstSlash) {
    BasicTypeLabels table;
    table.assign(1, "Vent");
    table.assign(5, "U");
    EXPECT_EQ(table.find("vENT"), 1);
    EXPECT_EQ(table.find("Vent/abc"), 1);
    EXPECT_EQ(table.find("U/RR prematuro/x"), 5);
    // With no slash the whole text is compared, so a longer word that merely starts with a label
    // does not match. In the next case the part before the slash is empty, which matches nothing.
    EXPECT_EQ(table.find("Ventricular"), -1);
    EXPECT_EQ(table.find("/Vent"), -1);
}

TEST(BasicTypeLabels, CaseIsIgnoredForAsciiLettersOnly) {
    EXPECT_TRUE(sameLabel("Supra ventricular", "SUPRA VENTRICULAR"));
    EXPECT_FALSE(sameLabel("Fusión", "FUSIÓN")) << "only A to Z fold";
    EXPECT_FALSE(sameLabel("N", "N/"));
}

class TypeLabelCatalogue : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(TypeLabelCatalogue, GivesSixDistinctLabelsPerLanguage) {
    const auto [language, expected] = GetParam();
    zazudi::test::IsolatedFolders folders;
    auto& translator = zazudi::platform::translator();
    const std::string previous = translator.language();
    translator.setLanguage(language);
    const BasicTypeLabels table = BasicTypeLabels::fromCatalogue();
    // The labels are read after the language is switched back, so the table must hold its own
    // text.
    translator.setLanguage(previous);
    std::string letters;
    for (int code = 0; code < BasicTypeLabels::typeCount; ++code) letters += table.label(code);
    EXPECT_EQ(letters, expected);
    // The key stays the same in each language while the label changes: code 4 gives M in Spanish
    // and P in English.
    EXPECT_STREQ(BasicTypeLabels::key(4), "%P");
    EXPECT_EQ(BasicTypeLabels::key(6), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, TypeLabelCatalogue,
                         ::testing::Values(std::pair{"es", "NVFSMI"}, std::pair{"en", "NVFSPU"},
                                           std::pair{"it", "NVFSPI"}, std::pair{"pt", "NVFSMI"}),
                         [](const auto& info) { return std::string(info.param.first); });
