#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "views/FieldTextRules.h"

namespace zazudi::views {
namespace {

struct FieldTextCase {
    const char* name;
    std::string typed;
    std::size_t maxCharacters;
    std::string refusal;  // empty: kept as typed
};

class FieldTextRulesTest : public testing::TestWithParam<FieldTextCase> {};

TEST_P(FieldTextRulesTest, RefusesWhatTheFileCannotKeepAsTyped) {
    const FieldTextCase& row = GetParam();
    EXPECT_EQ(fieldTextRefusal(row.typed, "Descripción", row.maxCharacters), row.refusal);
}

const std::string kCannotSave = "El campo «Descripción» contiene caracteres que no se pueden guardar: ";

INSTANTIATE_TEST_SUITE_P(
    Texts, FieldTextRulesTest,
    testing::Values(
        FieldTextCase{"Empty", "", 5, ""},
        // Each of these is one byte of the code page, and counts one.
        FieldTextCase{"Windows1252AtTheLimit", "€“”ñ…", 5, ""},
        FieldTextCase{"OnePastTheLimit", "€“”ñ…a", 5,
                      "El campo «Descripción» tiene 6 caracteres y guarda hasta 5. Acórtelo en 1 caracteres."},
        FieldTextCase{"ALongDescription", std::string(300, 'x'), 255,
                      "El campo «Descripción» tiene 300 caracteres y guarda hasta 255. Acórtelo en 45 caracteres."},
        FieldTextCase{"EachForeignCharacterNamedOnce", "ω ≥ ω 😀", 255,
                      kCannotSave + "«ω» (U+03C9), «≥» (U+2265), «😀» (U+1F600). Cámbielos o quítelos."},
        // A mark that shows as nothing is still named by its code point.
        FieldTextCase{"AnInvisibleCharacter", "a\u200Bb", 255, kCannotSave + "«\u200B» (U+200B). Cámbielos o quítelos."},
        FieldTextCase{"NoValidUtf8", "a\xFF", 255, kCannotSave + "«\uFFFD» (U+FFFD). Cámbielos o quítelos."},
        // Until the characters are changed the length tells nothing about the file.
        FieldTextCase{"CharactersBeforeLength", "ωωωωωω", 5,
                      kCannotSave + "«ω» (U+03C9). Cámbielos o quítelos."}),
    [](const testing::TestParamInfo<FieldTextCase>& info) { return std::string(info.param.name); });

TEST(FieldTextRules, CountsCharactersNotUtf8Bytes) {
    EXPECT_EQ(typedCharacterCount("€ñ a"), 4u);
    EXPECT_EQ(charactersOutsideCp1252("€ñ a"), std::vector<char32_t>{});
}

} // namespace
} // namespace zazudi::views
