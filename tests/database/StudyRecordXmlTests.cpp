/*
 * Checks how a study record becomes XML and comes back, both as an element of a larger document
 * and as a study file of its own. Records are written, then read back or searched as raw text,
 * which pins down character encoding, trimming and element order. Hand-written XML covers unusable
 * numbers, overlong texts and cut files. A refused read must leave the caller's record as it was.
 */
#include <gtest/gtest.h>

#include "DatabaseTestSupport.h"
#include "database/DatabaseXml.h"
#include "database/StudyRecordXml.h"
#include "platform/Cp1252.h"
#include "platform/FileIO.h"

using namespace zazudi::database;
using zazudi::test::studyRecord;

namespace {

// The result is checked with EXPECT_TRUE because the ASSERT macros return without a value and so
// cannot stand in a function that returns a record.
StudyData readElement(const std::string& text) {
    const pugi::xml_document document = zazudi::test::parsedXml(text);
    StudyData record;
    EXPECT_TRUE(readStudyData(document.document_element(), record));
    return record;
}

} // namespace

TEST(StudyRecordXml, StudyFileRoundTripKeepsEveryField) {
    zazudi::test::TempFolder folder;
    StudyData record = studyRecord(12, std::string(2000, 'c'));
    // Reading a study file sets the patient number to the study number, so both must be 12 for the
    // comparison below to hold.
    record.patientId = 12;
    record.PaceMakerFlag = true;
    record.status = ACQUIRED_STUDY;
    record.institutionName = "Mutual “Sur” €";
    record.treatment = "β-bloqueante";  // stored as '?'
    writeStudyFile(folder / "00000012.study", record);
    StudyData back;
    ASSERT_TRUE(readStudyFile(folder / "00000012.study", back));
    EXPECT_EQ(back, record);
    EXPECT_EQ(back.treatment.str(), "?-bloqueante");
    const std::string bytes = zazudi::platform::readWholeFile(folder / "00000012.study");
    EXPECT_NE(bytes.find("<zazudiStudy version=\"1\" id=\"12\">"), std::string::npos) << bytes;
    // Curly quotes and the euro sign are outside ISO-8859-1 and go out as numeric references:
    // U+201C is 8220, U+20AC is 8364.
    EXPECT_NE(bytes.find("Mutual &#8220;Sur&#8221; &#8364;"), std::string::npos) << bytes;
}

TEST(StudyRecordXml, TypedTextsLoseSurroundingBlanksRecordingTextsDoNot) {
    StudyData record = studyRecord(3);
    record.conclusion = " Normal \t";
    record.ECGChannelNames = " 0=I;";
    record.status = 7;  // no state of the three: no element
    pugi::xml_document document;
    writeStudyData(document.append_child("study"), record);
    const pugi::xml_node element = document.document_element();
    EXPECT_EQ(getChildText(element, "conclusion"), "Normal");
    EXPECT_EQ(getChildText(element, "ECGChannelNames"), " 0=I;");
    EXPECT_FALSE(element.child("status"));
    EXPECT_EQ(std::string(element.first_child().name()), "patientId");
}

TEST(StudyRecordXml, ReadingIsLenientExceptForTheNumber) {
    // Without an id attribute the number is 0. "five" also gives 0, "TRUE" is not "true", a status
    // nested in a group is still found, and 60 letters are cut to 50.
    const StudyData loose = readElement(
        "<study><patientId>five</patientId><PaceMakerFlag>TRUE</PaceMakerFlag>"
        "<group><status>PROCESSED_STUDY</status></group><institutionName>" +
        std::string(60, 'i') + "</institutionName></study>");
    EXPECT_EQ(loose.id, 0);
    EXPECT_EQ(loose.patientId, 0);
    EXPECT_FALSE(loose.PaceMakerFlag);
    EXPECT_EQ(loose.status, PROCESSED_STUDY);
    EXPECT_EQ(loose.institutionName.str(), std::string(50, 'i'));
    EXPECT_TRUE(readElement("<study><PaceMakerFlag>true</PaceMakerFlag></study>").PaceMakerFlag);

    const pugi::xml_document document = zazudi::test::parsedXml("<study id=\"1e3\"><patientId>5</patientId></study>");
    StudyData untouched = studyRecord(4);
    // "1e3" is not taken as a number. The valid patientId beside it must not reach the record
    // either.
    EXPECT_FALSE(readStudyData(document.document_element(), untouched));
    EXPECT_EQ(untouched, studyRecord(4));
}

TEST(StudyRecordXml, AStudyFileBelongsToItsOwnPatientNumber) {
    zazudi::test::TempFolder folder;
    zazudi::platform::replaceFileAtomically(folder / "a.study",
                                            "<zazudiStudy id=\"9\"><patientId>5</patientId></zazudiStudy>");
    StudyData record;
    ASSERT_TRUE(readStudyFile(folder / "a.study", record));
    EXPECT_EQ(record.id, 9);
    EXPECT_EQ(record.patientId, 9);
    // The same content read as a plain element keeps patient 5; only the study file reader puts 9
    // in its place.
    EXPECT_EQ(readElement("<study id=\"9\"><patientId>5</patientId></study>").patientId, 5);

    zazudi::platform::replaceFileAtomically(folder / "b.study", "<zazudiStudy id=\"9\"><patientId>");
    StudyData untouched = studyRecord(4);
    EXPECT_FALSE(readStudyFile(folder / "b.study", untouched));
    EXPECT_FALSE(readStudyFile(folder / "missing.study", untouched));
    EXPECT_EQ(untouched, studyRecord(4));
}
