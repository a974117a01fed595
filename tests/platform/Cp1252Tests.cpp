/*
 * Checks the conversion between UTF-8 and Windows-1252 and the fixed-width fields that hold such
 * text. Widths count Windows-1252 bytes, one for each character, whatever its length in UTF-8.
 */
#include <gtest/gtest.h>

#include "platform/Cp1252.h"

using namespace zazudi::platform;

TEST(Cp1252, EveryByteSurvivesTheRoundTripThroughUtf8) {
    std::string all;
    // Includes bytes that Windows-1252 leaves undefined, such as 0x81; these must survive too.
    for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Cp1252, HighControlsAreTheWindowsCharactersNotC1) {
    EXPECT_EQ(cp1252ToUtf8("\x80\x93\x94\x85"), "€“”…");
    EXPECT_EQ(utf8ToCp1252("€ ñ “x”"), "\x80 \xF1 \x93x\x94");
}

TEST(Cp1252, UnrepresentableAndInvalidInputBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp1252("a\u4E2Db"), "a?b");      // CJK: no Windows-1252 byte
    EXPECT_EQ(utf8ToCp1252("a\xC3"), "a?");          // sequence cut short
    EXPECT_EQ(utf8ToCp1252("\xC0\xAF"), "??");       // overlong encoding of '/'
    EXPECT_EQ(utf8ToCp1252("\xED\xA0\x80"), "???");  // surrogate
}

TEST(Cp1252, CutNeverSplitsACharacter) {
    EXPECT_EQ(cutToCp1252Width("€uro", 1), "€");
    // Four characters are kept, although they take five bytes in UTF-8.
    EXPECT_EQ(cutToCp1252Width("ñandú", 4), "ñand");
    EXPECT_EQ(cutToCp1252Width("abc", 10), "abc");
}

TEST(Cp1252, FixedFieldOfFullWidthHasNoTerminatorAndReadsBounded) {
    char field[6];
    writeFixedText(field, 4, "ñandú");
    field[4] = 'X';  // what follows the field must not be read
    field[5] = '\0';
    EXPECT_EQ(readFixedText(field, 4), "ñand");

    char shortField[8];
    writeFixedText(shortField, sizeof shortField, "€1");
    // The euro sign takes one byte and zeros fill the rest; the explicit length makes the
    // comparison go past the first zero.
    EXPECT_EQ(std::string(shortField, 8), std::string("\x80" "1\0\0\0\0\0\0", 8));
    EXPECT_EQ(readFixedText(shortField, sizeof shortField), "€1");
}
