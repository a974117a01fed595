#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/Cp1252Xml.h"

using zazudi::platform::countStartTags;

namespace {

struct TagCountCase {
    const char* name;
    std::string xml;
    std::size_t expected;
    // What a failure prints: the case's name, never its bytes (which hold addresses).
    friend void PrintTo(const TagCountCase& tags, std::ostream* out) { *out << tags.name; }
};

class Cp1252XmlTagCount : public ::testing::TestWithParam<TagCountCase> {};

} // namespace

// The count that refuses an index of too many records before it is parsed: never below the records
// the parse would find, never fooled by a longer name that begins the same way.
TEST_P(Cp1252XmlTagCount, CountsStartTagsOfTheName) {
    EXPECT_EQ(countStartTags(GetParam().xml, "study"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp1252XmlTagCount,
    ::testing::Values(TagCountCase{"Empty", "", 0}, TagCountCase{"RootOnly", "<studyTable></studyTable>", 0},
                      TagCountCase{"EmptyElements", "<studyTable><study/><study id=\"2\"/></studyTable>", 2},
                      TagCountCase{"ElementWithChildren", "<studyTable><study>\n<id>1</id></study></studyTable>", 1},
                      TagCountCase{"AttributeAfterALineBreak", "<studyTable><study\r\nid=\"1\"/><study\tid=\"2\"/>", 2},
                      TagCountCase{"LongerNames", "<studies/><studyTable/><studyX>", 0},
                      TagCountCase{"EndTagsNotCounted", "</study></study>", 0},
                      TagCountCase{"InsideACommentToo", "<!-- <study/> --><study/>", 2},
                      TagCountCase{"CutAtTheName", "<studyTable><study", 0}),
    [](const ::testing::TestParamInfo<TagCountCase>& info) { return std::string(info.param.name); });
