/*
 * Checks two converters between XML and memory: one for headings, a record of eight texts, and one
 * for auxiliary tables, six lists of texts. The reading tests parse literal XML that mixes wanted
 * elements with comments, nested elements and unfit names, then compare what was kept. The writing
 * tests build a document and list its element names in order, and the table test also reads that
 * document back into fresh lists.
 */
#include <gtest/gtest.h>

#include "DatabaseTestSupport.h"
#include "database/AuxTablesXml.h"
#include "database/DatabaseXml.h"
#include "database/HeadingsXml.h"

using namespace zazudi::database;

using zazudi::test::parsedXml;

TEST(HeadingsXml, ReadsOnlyDirectHeadingsWithFieldsInAnyOrder) {
    const pugi::xml_document document = parsedXml(
        "<anyRoot><heading><selected>true</selected><name>A</name><x><printSign>1</printSign></x></heading>"
        "<!-- c --><group><heading><name>nested</name></heading></group><Heading><name>case</name></Heading>"
        "<heading/></anyRoot>");
    std::vector<HeadingData> headings;
    readHeadings(document.document_element(), headings);
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_EQ(headings[0], (HeadingData{"A", "", "", "", "1", "", "", "true"}));
    // The self-closed heading still counts and gives a record of default fields, while the one
    // inside group and the capitalised Heading add nothing, hence two records.
    EXPECT_EQ(headings[1], HeadingData{});
}

TEST(HeadingsXml, WritesTheEightFieldsInFileOrder) {
    pugi::xml_document document;
    writeHeading(document.append_child("heading"), HeadingData{"n", "d", "l", "s", "0", "a", "b", "false"});
    std::string order;
    for (const pugi::xml_node field : document.document_element().children()) order += std::string(field.name()) + ",";
    EXPECT_EQ(order, "name,department,logo,data0,data1,sign,printSign,selected,");
}

TEST(AuxTablesXml, ReadsEveryTableElementOfTheRoot) {
    std::vector<std::string> plans, doctors, refers, treatment, medication, comments;
    const AuxTableLists lists = {&plans, &doctors, &refers, &treatment, &medication, &comments};
    const pugi::xml_document document = parsedXml(
        "<X><PlansTable><Plan>P1</Plan><!-- c --><Other>no</Other><Plan>P<b>2</b></Plan></PlansTable>"
        "<DoctorsTable><Doctors>D1</Doctors><Dr>D2</Dr><Any/></DoctorsTable>"
        "<DoctorsTable><Doctors>D4</Doctors></DoctorsTable><Medication><Medication>lost</Medication></Medication>"
        "<CommentsTable><Comments>Medicación</Comments></CommentsTable></X>");
    readAuxTables(document.document_element(), lists);
    // Only Plan elements count in this table, and text split by markup is joined: P and the 2
    // inside b give P2.
    EXPECT_EQ(plans, (std::vector<std::string>{"P1", "P2"}));
    // In this table the element's name does not matter and an empty element gives an empty entry.
    // The second DoctorsTable adds D4 to the list instead of replacing it.
    EXPECT_EQ(doctors, (std::vector<std::string>{"D1", "D2", "", "D4"}));
    EXPECT_TRUE(refers.empty() && treatment.empty() && medication.empty());
    EXPECT_EQ(comments, std::vector<std::string>{"Medicación"});
}

TEST(AuxTablesXml, WritesAllSixTablesInOrder) {
    std::vector<std::string> empty, plans = {"", "Mutua"};
    pugi::xml_document document;
    writeAuxTables(startDocument(document, "AuxiliarTables"), {&plans, &empty, &empty, &empty, &empty, &empty});
    std::string tables;
    for (const pugi::xml_node table : document.document_element().children()) tables += std::string(table.name()) + ",";
    EXPECT_EQ(tables, "PlansTable,DoctorsTable,RefersTable,TreatmentTable,MedicationTable,CommentsTable,");
    std::vector<std::string> back, others[5];
    readAuxTables(document.document_element(), {&back, &others[0], &others[1], &others[2], &others[3], &others[4]});
    EXPECT_EQ(back, plans);
}
