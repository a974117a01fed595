#include <gtest/gtest.h>

#include "database/FixedText.h"
#include "database/StudyData.h"
#include "platform/Cp1252.h"

using zazudi::database::FixedText;
using zazudi::database::kConclusionBytes;
using zazudi::database::StudyData;

TEST(FixedText, CutsToTheWidthInWindows1252Bytes) {
    FixedText<5> field;
    field = "abcdefgh";
    EXPECT_EQ(field.str(), "abcde");
    field = "ñañañaña";  // two UTF-8 bytes per ñ, one on disk
    EXPECT_EQ(field.str(), "ñañañ");
    field = "€“”";
    EXPECT_EQ(field.str(), "€“”");
    field = "a\xE4\xB8\x80z";  // a character the code page cannot hold is stored as '?'
    EXPECT_EQ(field.str(), "a?z");
    field = std::string_view("ab\0cd", 5);  // a zero byte ended the text of a character array
    EXPECT_EQ(field.str(), "ab");
}

TEST(FixedText, RecordFieldsKeepTheirDeclaredWidths) {
    StudyData record;
    record.institutionName = std::string(60, 'x');
    EXPECT_EQ(record.institutionName.str().size(), 50u);
    const std::string conclusion(kConclusionBytes, 'c');
    record.conclusion = conclusion;
    EXPECT_EQ(record.conclusion.str(), conclusion);
    record.conclusion = conclusion + "d";
    EXPECT_EQ(record.conclusion.str(), conclusion);
}

// Text kept as it is when it fits and the code page holds every character of it must equal the
// text's round trip through the code page's bytes, at every width around its length, whatever its
// characters: the Latin-1 range, the code page's own 0x80-0x9F characters, the C1 controls it does
// or does not hold, characters beyond it, a broken sequence and a zero byte.
TEST(FixedText, KeepsTextAsTheRoundTripThroughTheCodePageGivesIt) {
    const std::string texts[] = {
        "Núñez Álvarez ÿ",
        "€ “citas” — ‰ Œ ž",
        "\xC2\x81\xC2\x8D\xC2\x90 controls",
        "\xC2\x80\xC2\x9F",
        "Ā 中 😀",
        "broken \xC3 sequence \xE2\x82",
        std::string("zero \0 after", 12),
        "\xC2\xA0\xC3\xBF\xC2\xA1",
    };
    for (const std::string& text : texts) {
        for (std::size_t width = 0; width <= text.size() + 1; ++width) {
            const std::string_view beforeZero = std::string_view(text).substr(0, text.find('\0'));
            std::string bytes = zazudi::platform::utf8ToCp1252(beforeZero);
            if (bytes.size() > width) bytes.resize(width);
            const std::string fitted = zazudi::platform::cp1252ToUtf8(bytes);
            EXPECT_EQ(zazudi::database::fitToCp1252Field(text, width), fitted) << "\"" << text << "\" at width " << width;
            if (zazudi::database::keepsAsIs(text, width)) {
                EXPECT_EQ(fitted, text) << "\"" << text << "\" kept at width " << width;
            }
        }
        FixedText<8> field;
        field.take(std::string(text));
        FixedText<8> assigned;
        assigned = text;
        EXPECT_EQ(field, assigned) << "\"" << text << "\" taken";
    }
}
