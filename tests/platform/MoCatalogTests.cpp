/*
 * Checks the reading of compiled translation catalogues and the translator that uses them. The
 * catalogue tests build their input in memory, so they can damage chosen bytes. The translator
 * tests need the real catalogue in the "locale" folder beside the test program. One of them works
 * on its own translator, the other on the one shared by the process, whose language it must set
 * back.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/LittleEndian.h"
#include "platform/MoCatalog.h"
#include "platform/Translator.h"

using namespace zazudi::platform;

namespace {
// A catalogue of the given pairs as msgfmt lays it out (no hash table).
std::string catalogueOf(const std::vector<std::pair<std::string, std::string>>& pairs) {
    // The layout is a header of seven 32-bit numbers (28 bytes), a table for the originals, a
    // table for the translations, then the texts. A table entry takes 8 bytes, a length and an
    // offset from the start of the file. With two pairs the second table starts at 28 + 16 = 44
    // and the texts at 60.
    const auto count = static_cast<std::uint32_t>(pairs.size());
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + count * 8;
    std::uint32_t textOffset = translations + count * 8;
    ByteWriter header, table1, table2, texts;
    header.uint32(0x950412DE);
    header.uint32(0);
    header.uint32(count);
    header.uint32(originals);
    header.uint32(translations);
    header.uint32(0);
    header.uint32(0);
    for (const auto& [id, text] : pairs) {
        table1.uint32(static_cast<std::uint32_t>(id.size()));
        table1.uint32(textOffset);
        // The stored length leaves out the closing zero byte, but the offset must step over it.
        textOffset += static_cast<std::uint32_t>(id.size() + 1);
    }
    for (const auto& [id, text] : pairs) {
        table2.uint32(static_cast<std::uint32_t>(text.size()));
        table2.uint32(textOffset);
        textOffset += static_cast<std::uint32_t>(text.size() + 1);
    }
    // The texts must follow in the order in which the offsets were given out: first the originals,
    // then the translations.
    for (const auto& pair : pairs) texts.raw(pair.first + '\0');
    for (const auto& pair : pairs) texts.raw(pair.second + '\0');
    return header.bytes() + table1.bytes() + table2.bytes() + texts.bytes();
}
} // namespace

TEST(MoCatalog, FindsTranslationsAndNothingElse) {
    const MoCatalog catalogue = MoCatalog::parse(catalogueOf({{"Sí", "Yes"}, {"No traducido", ""}}));
    ASSERT_NE(catalogue.find("Sí"), nullptr);
    EXPECT_EQ(*catalogue.find("Sí"), "Yes");
    // An empty translation counts as none, so an untranslated entry never shows up as blank text.
    EXPECT_EQ(catalogue.find("No traducido"), nullptr);
    EXPECT_EQ(catalogue.find("otro"), nullptr);
}

TEST(MoCatalog, DamagedCataloguesAreRefused) {
    std::string bytes = catalogueOf({{"Sí", "Yes"}});
    // The file ends with "Yes" and a zero byte, so three bytes fewer leave only "Y" of a text said
    // to be three long.
    EXPECT_THROW(MoCatalog::parse(bytes.substr(0, bytes.size() - 3)), ZazudiError);  // text cut off
    EXPECT_THROW(MoCatalog::parse("not a catalogue at all"), ZazudiError);
    // The count is the third number of the header, at byte 8. Each table would now need 0x10000000
    // * 8 bytes, or 2 GiB, so the count has to be checked against the file's size.
    putUInt32(bytes.data() + 8, 0x10000000);  // count far beyond the file
    EXPECT_THROW(MoCatalog::parse(bytes), ZazudiError);
}

TEST(Translator, BuiltCatalogueSwitchesLanguageAtRunTime) {
    Translator translator;
    translator.setLocaleFolder(zazudi::test::programFolder() / "locale");
    const std::string spanish = "Error no especificado al abrir estudio";
    // Before a language is chosen the text comes back as it was given; the same holds below for a
    // text the catalogue lacks.
    EXPECT_EQ(translator.translate("default", spanish), spanish);
    translator.setLanguage("en");
    EXPECT_EQ(translator.translate("default", spanish), "Unspecified error opening study");
    EXPECT_EQ(translator.translate("default", "sin traducción"), "sin traducción");
    // The language of a single domain wins over the general one set before.
    translator.setDomainLanguage("default", "es");
    EXPECT_EQ(translator.translate("default", spanish), spanish);
}

// A file name is put into a translated message as it stands, whatever "%" it holds.
TEST(Translator, FilledTranslationTakesValuesAsTheyStand) {
    zazudi::platform::translator().setLanguage("en");
    // If filled-in text were searched again, the "%s" inside the file name would swallow the "3"
    // meant for the seconds.
    const std::string text = zazudi::platform::trWith(
        "La grabación %s dura %s segundos: se necesitan al menos %s segundos de ECG para analizarla.",
        {"/media/ana/100%s/ZAZUDI.ECG", "3", "10"});
    // Other tests share this translator, so the language goes back as soon as the text is made.
    zazudi::platform::translator().setLanguage("es");
    EXPECT_EQ(text, "The recording /media/ana/100%s/ZAZUDI.ECG lasts 3 seconds: at least 10 seconds of ECG are needed "
                    "to analyse it.");
}
