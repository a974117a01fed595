#include <gtest/gtest.h>

#include "database/FixedText.h"
#include "database/StudyData.h"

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
