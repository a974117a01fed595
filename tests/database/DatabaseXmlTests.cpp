#include <gtest/gtest.h>

#include "TestSupport.h"
#include "database/DatabaseXml.h"
#include "platform/FileIO.h"

using namespace zazudi::database;

namespace {

pugi::xml_document parsed(std::string_view cp1252) {
    pugi::xml_document document;
    std::string error;
    EXPECT_TRUE(parseXml(cp1252, document, error)) << error;
    return document;
}

} // namespace

TEST(DatabaseXml, WritesWindows1252UnderAnIso88591Declaration) {
    pugi::xml_document document;
    pugi::xml_node root = startDocument(document, "headingTable");
    appendTextElement(root, "name", "“Clínica” 5 € < & >");
    appendTextElement(root, "empty", "");
    const std::string bytes = toCp1252Xml(document, XmlLayout::Compact);
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><headingTable version=\"1\">", 0), 0u)
        << bytes;
    EXPECT_NE(bytes.find("\x93" "Cl\xEDnica\x94 5 \x80 &lt; &amp; &gt;"), std::string::npos) << bytes;

    const pugi::xml_document back = parsed(bytes);
    EXPECT_EQ(getChildText(back.document_element(), "name"), "“Clínica” 5 € < & >");
    EXPECT_EQ(getChildText(back.document_element(), "empty"), "");
}

TEST(DatabaseXml, ChildTextIsTheFirstElementOfTheNameAtAnyDepth) {
    const pugi::xml_document document = parsed(
        "<study><other><status>ACQUIRED_STUDY</status></other><status>NEW_STUDY</status>"
        "<mixed>a<b>b</b><!-- c --><![CDATA[d]]></mixed><blank> </blank></study>");
    const pugi::xml_node study = document.document_element();
    EXPECT_EQ(getChildText(study, "status"), "ACQUIRED_STUDY");
    EXPECT_EQ(getChildText(study, "mixed"), "abd");
    EXPECT_EQ(getChildText(study, "blank"), " ");
    EXPECT_EQ(getChildText(study, "missing"), "");
}

TEST(DatabaseXml, DocumentsThatAreNotWellFormedAreRefused) {
    for (const char* text : {"", "<a><b></a>", "<a><b>text</b>", "<a>", "no xml at all"}) {
        pugi::xml_document document;
        std::string error;
        EXPECT_FALSE(parseXml(text, document, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(DatabaseXml, EntitiesNeverReachOutsideTheDocument) {
    zazudi::test::TempFolder folder;
    zazudi::platform::replaceFileAtomically(folder / "secret", "SECRET");
    const std::string text = "<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + (folder / "secret").string() +
                             "\">]><a><b>&e;&amp;&#233;</b></a>";
    const pugi::xml_document document = parsed(text);
    EXPECT_EQ(getChildText(document.document_element(), "b").find("SECRET"), std::string::npos);
    EXPECT_NE(getChildText(document.document_element(), "b").find("&é"), std::string::npos);
}

TEST(DatabaseXml, UnreadableFilesAreReportedNotThrown) {
    zazudi::test::TempFolder folder;
    pugi::xml_document document;
    std::string reason;
    EXPECT_FALSE(loadXmlFile(folder / "missing", document, reason));
    EXPECT_NE(reason.find("error opening file"), std::string::npos);
}
