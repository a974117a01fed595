/*
 * Checks how text is taken from, put into and loaded as the database's XML. Documents are parsed
 * from memory, built node by node, or written to a temporary folder and loaded back, where a
 * failed load shows as a false result plus a reason string.
 */
#include <gtest/gtest.h>

#include "DatabaseTestSupport.h"
#include "database/DatabaseXml.h"
#include "platform/FileIO.h"

using namespace zazudi::database;
using zazudi::test::parsedXml;

TEST(DatabaseXml, ChildTextIsTheFirstElementOfTheNameAtAnyDepth) {
    const pugi::xml_document document = parsedXml(
        "<study><other><status>ACQUIRED_STUDY</status></other><status>NEW_STUDY</status>"
        "<mixed>a<b>b</b><!-- c --><![CDATA[d]]></mixed><blank> </blank><name>“Núñez” €</name></study>");
    const pugi::xml_node study = document.document_element();
    // The status nested in other comes first in document order, so it wins over the direct child
    // of study.
    EXPECT_EQ(getChildText(study, "status"), "ACQUIRED_STUDY");
    // Text of nested elements and CDATA counts and the comment is skipped: a, then b, then d.
    EXPECT_EQ(getChildText(study, "mixed"), "abd");
    EXPECT_EQ(getChildText(study, "blank"), " ");
    EXPECT_EQ(getChildText(study, "name"), "“Núñez” €");
    EXPECT_EQ(getChildText(study, "missing"), "");
}

TEST(DatabaseXml, TextElementsHoldOneTextNodeEvenWhenEmpty) {
    pugi::xml_document document;
    pugi::xml_node root = startDocument(document, "table");
    const pugi::xml_node empty = appendTextElement(root, "empty", "");
    EXPECT_STREQ(root.attribute("version").value(), "1");
    // Asserted, not expected, because the next line reads the type of this node.
    ASSERT_TRUE(empty.first_child());
    EXPECT_EQ(empty.first_child().type(), pugi::node_pcdata);
    EXPECT_EQ(trimBlanks("\t Normal \r\n"), "Normal");
}

TEST(DatabaseXml, UnreadableOrMalformedFilesGiveAReasonNotAnError) {
    zazudi::test::TempFolder folder;
    pugi::xml_document document;
    std::string reason;
    EXPECT_FALSE(loadXmlFile(folder / "missing", document, reason));
    EXPECT_NE(reason.find("error opening file"), std::string::npos);
    // The root element is never closed, so the file opens but does not parse.
    zazudi::platform::replaceFileAtomically(folder / "cut", "<studyTable><study id=\"1\"></study>");
    EXPECT_FALSE(loadXmlFile(folder / "cut", document, reason));
    EXPECT_NE(reason.find("error parsing file"), std::string::npos);
    zazudi::platform::replaceFileAtomically(folder / "whole", "<studyTable/>");
    EXPECT_TRUE(loadXmlFile(folder / "whole", document, reason));
}
