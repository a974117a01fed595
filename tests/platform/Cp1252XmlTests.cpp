#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "TestSupport.h"
#include "platform/Cp1252Xml.h"

using zazudi::platform::countStartTags;
using zazudi::platform::readCp1252XmlFile;
using zazudi::platform::serializeCp1252Xml;
using zazudi::platform::textContent;
using zazudi::platform::writeCp1252XmlFile;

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

namespace {

struct ReadCase {
    const char* name;
    std::string bytes;  // the whole file; its root element holds the expected text
    std::string text;
    friend void PrintTo(const ReadCase& read, std::ostream* out) { *out << read.name; }
};

class Cp1252XmlRead : public ::testing::TestWithParam<ReadCase> {};

std::string fileOf(const std::string& declaration, const std::string& text) {
    return declaration + "<p>" + text + "</p>\r\n";
}

const std::string kLatin1 = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";
const std::string kUtf8 = R"(<?xml version="1.0" encoding="UTF-8"?>)";
const std::string kMark = "\xEF\xBB\xBF";
// "Núñez € “—”" as each encoding writes it.
const std::string kNunezUtf8 = "N\xC3\xBA\xC3\xB1" "ez \xE2\x82\xAC \xE2\x80\x9C\xE2\x80\x94\xE2\x80\x9D";
const std::string kNunezCp1252 = "N\xFA\xF1" "ez \x80 \x93\x97\x94";

} // namespace

// Real files read back: each in the encoding it declares, the files of the Windows program (declared
// ISO-8859-1, holding Windows-1252) exactly as before.
TEST_P(Cp1252XmlRead, ReadsTheEncodingTheFileDeclares) {
    const zazudi::test::TempFolder folder;
    const std::filesystem::path file = folder / "file.xml";
    std::ofstream(file, std::ios::binary) << GetParam().bytes;
    pugi::xml_document document;
    readCp1252XmlFile(file, document);
    EXPECT_EQ(textContent(document.document_element()), GetParam().text);
    pugi::xml_document fromText;
    zazudi::platform::parseCp1252Xml(std::string(GetParam().bytes), fromText, "text");
    EXPECT_EQ(textContent(fromText.document_element()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Cp1252XmlRead,
    ::testing::Values(
        ReadCase{"DeclaredUtf8", fileOf(kUtf8, kNunezUtf8), kNunezUtf8},
        ReadCase{"DeclaredUtf8LowerCaseSingleQuotes", fileOf("<?xml version='1.0' encoding = 'utf-8' ?>", kNunezUtf8),
                 kNunezUtf8},
        ReadCase{"Utf8MarkAndDeclaration", kMark + fileOf(kUtf8, kNunezUtf8), kNunezUtf8},
        ReadCase{"Utf8MarkOnly", kMark + fileOf("", kNunezUtf8), kNunezUtf8},
        ReadCase{"NoEncodingDeclaredIsUtf8", fileOf(R"(<?xml version="1.0"?>)", kNunezUtf8), kNunezUtf8},
        ReadCase{"NoDeclarationIsUtf8", fileOf("", kNunezUtf8), kNunezUtf8},
        ReadCase{"DeclaredLatin1HoldsWindows1252", fileOf(kLatin1, kNunezCp1252), kNunezUtf8},
        ReadCase{"DeclaredWindows1252", fileOf(R"(<?xml version="1.0" encoding="windows-1252"?>)", kNunezCp1252),
                 kNunezUtf8},
        // Bytes that happen to be UTF-8 in a file declared ISO-8859-1 are its characters, as before.
        ReadCase{"DeclaredLatin1WithUtf8LikeBytes", fileOf(kLatin1, "N\xC3\xBA"), "N\xC3\x83\xC2\xBA"},
        // A file that is not what it declares is read, not refused: its bytes are Windows-1252.
        ReadCase{"DeclaredUtf8HoldingWindows1252", fileOf(kUtf8, kNunezCp1252), kNunezUtf8},
        ReadCase{"NoDeclarationHoldingWindows1252", fileOf("", kNunezCp1252), kNunezUtf8},
        ReadCase{"CharacterReferences", fileOf(kLatin1, "&#8212;&#x20AC;&#133;"), "\xE2\x80\x94\xE2\x82\xAC\xC2\x85"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// What the workstation writes is ISO-8859-1 as declared: no byte of 0x80-0x9F (C1 controls to every
// other reader), the characters outside ISO-8859-1 as references. pugixml, reading strictly in the
// encoding the file declares, and our own reader both get every character back, in text, attribute
// values and CDATA.
TEST(Cp1252XmlWrite, WritesIso88591AsDeclaredAndEveryReaderReadsItBack) {
    // "—€ “Núñez” …", the C1 control U+0085 and U+0081, a byte Windows-1252 leaves undefined.
    const std::string text = "\xE2\x80\x94\xE2\x82\xAC \xE2\x80\x9CN\xC3\xBA\xC3\xB1" "ez\xE2\x80\x9D \xE2\x80\xA6"
                             "\xC2\x85\xC2\x81 <&>";
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("root");
    root.append_attribute("name") = text.c_str();
    root.append_child("text").text() = text.c_str();
    root.append_child("cdata").append_child(pugi::node_cdata).set_value(("]]>" + text).c_str());

    const zazudi::test::TempFolder folder;
    const std::filesystem::path file = folder / "written.xml";
    writeCp1252XmlFile(file, document);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, serializeCp1252Xml(document));
    EXPECT_TRUE(bytes.starts_with(R"(<?xml version="1.0" encoding="ISO-8859-1"?>)"));
    EXPECT_EQ(bytes.find_first_of(std::string("\x80\x81\x85\x93\x94\x97\x9F", 7)), std::string::npos);
    EXPECT_NE(bytes.find("<text>&#8212;&#8364; &#8220;N\xFA\xF1" "ez&#8221; &#8230;&#133;&#129; &lt;&amp;&gt;</text>"),
              std::string::npos)
        << bytes;

    pugi::xml_document strict;
    ASSERT_TRUE(strict.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto));
    pugi::xml_document ours;
    readCp1252XmlFile(file, ours);
    for (const pugi::xml_document* read : {&strict, &ours}) {
        const pugi::xml_node readRoot = read->child("root");
        EXPECT_EQ(std::string(readRoot.attribute("name").value()), text);
        EXPECT_EQ(textContent(readRoot.child("text")), text);
        EXPECT_EQ(textContent(readRoot.child("cdata")), "]]>" + text);
    }
}

namespace {

struct AppendCase {
    const char* name;
    std::string utf8;
    friend void PrintTo(const AppendCase& text, std::ostream* out) { *out << text.name; }
};

class Cp1252XmlAppendText : public ::testing::TestWithParam<AppendCase> {};

std::string everyByte() {
    std::string bytes;
    for (int byte = 1; byte < 256; ++byte) bytes += static_cast<char>(byte);
    return bytes;
}

} // namespace

// The index writers format their records without a document: each text, inside an element and
// inside an attribute value, must come out exactly as the document's serializer writes it, or an
// index written whole would differ from the one written before and its journal would not match.
TEST_P(Cp1252XmlAppendText, WritesWhatTheDocumentSerializerWrites) {
    const std::string& text = GetParam().utf8;
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("p");
    element.append_attribute("v") = text.c_str();
    element.append_child(pugi::node_pcdata).set_value(text.c_str());

    std::string formatted(zazudi::platform::kCp1252XmlDeclaration);
    formatted += "<p v=\"";
    zazudi::platform::appendCp1252XmlText(formatted, text, true);
    formatted += "\">";
    zazudi::platform::appendCp1252XmlText(formatted, text, false);
    formatted += "</p>\r\n";
    EXPECT_EQ(formatted, serializeCp1252Xml(document));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp1252XmlAppendText,
    ::testing::Values(AppendCase{"Empty", ""}, AppendCase{"Plain", "Ritmo sinusal 72 lpm"},
                      AppendCase{"Escaped", "a & b < c > d \"e\" 'f' ]]> &amp;"},
                      AppendCase{"ControlCharacters", "a\tb\nc\rd\x01" "e\x1F" "f\x7F"},
                      AppendCase{"Latin1", "Núñez, 3º B, ¿sí? ÿ ¡ "},
                      AppendCase{"Windows1252Only", "“Sur” € — … ‰ Œ ž"},
                      AppendCase{"C1Controls", "\xC2\x80\xC2\x9F"},
                      AppendCase{"BeyondWindows1252", "β 😀 \xEF\xBF\xBF"},
                      AppendCase{"InvalidUtf8", "\xC3 \xC3\x28 \xE2\x82 \xF8\x88\x80\x80\x80 \xED\xA0\x80 \xC0\xAF"},
                      AppendCase{"CutSequenceAtTheEnd", "fin \xE2\x82"},
                      AppendCase{"EndsAtAZeroByte", std::string("antes\0después", 14)},
                      AppendCase{"EveryByte", everyByte()}),
    [](const ::testing::TestParamInfo<AppendCase>& info) { return std::string(info.param.name); });
