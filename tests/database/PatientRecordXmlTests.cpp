/*
 * Checks the two ways a patient record is read: from an element of the patient index and from the
 * XML header at the start of a recording file. The first test writes a record into a document and
 * reads it back. The others put small recordings in a temporary folder and look at both the return
 * value and the record passed in.
 */
#include <gtest/gtest.h>

#include "DatabaseTestSupport.h"
#include "database/DatabaseXml.h"
#include "database/PatientRecordXml.h"
#include "platform/FileIO.h"
#include "platform/ZazudiError.h"

using namespace zazudi::database;
using zazudi::platform::replaceFileAtomically;
using zazudi::test::patientRecord;
using zazudi::test::recordingFile;
using zazudi::test::recordingHeader;

TEST(PatientRecordXml, IndexElementRoundTripTrimsTypedTexts) {
    PatientData record = patientRecord(7, " Pérez ");
    record.phoneNumber = std::string(50, '9');
    pugi::xml_document document;
    writePatientData(document.append_child("patient"), record);
    EXPECT_EQ(getChildText(document.document_element(), "surname"), "Pérez");
    PatientData back;
    ASSERT_TRUE(readPatientData(document.document_element(), back));
    // The surname in the document has already lost its outer blanks, so the expected record must
    // lose them too before the whole records are compared.
    record.surname = "Pérez";
    EXPECT_EQ(back, record);
}

TEST(PatientRecordXml, RecordingHeaderGivesThePatientUnderItsStudyNumber) {
    zazudi::test::TempFolder folder;
    replaceFileAtomically(folder / "a.ecg", recordingFile(recordingHeader(4, "Núñez")));
    PatientData record;
    ASSERT_TRUE(readEcgHeaderPatient(folder / "a.ecg", record));
    EXPECT_EQ(record.id, 4);
    EXPECT_EQ(record.surname.str(), "Núñez");
    EXPECT_EQ(record.name.str(), "Ana");
    EXPECT_EQ(record.phoneNumber.str(), "");

    // Shorter than the header area, an "id" of its own and no study number.
    replaceFileAtomically(folder / "b.ecg",
                          "<zazudiFile><patient id=\"12\"><surname>B</surname></patient></zazudiFile>");
    ASSERT_TRUE(readEcgHeaderPatient(folder / "b.ecg", record));
    // The record still held number 4 from the first file, so 0 shows that the number is reset when
    // the header has no study number, and that the 12 is not taken.
    EXPECT_EQ(record.id, 0);
    EXPECT_EQ(record.surname.str(), "B");
}

TEST(PatientRecordXml, HeadersWithoutAPatientGiveNoRecord) {
    zazudi::test::TempFolder folder;
    const PatientData before = patientRecord(3, "Antes");
    PatientData record = before;
    replaceFileAtomically(folder / "broken.ecg", recordingFile("<zazudiFile><patient><name>A</name>"));
    EXPECT_FALSE(readEcgHeaderPatient(folder / "broken.ecg", record));
    replaceFileAtomically(folder / "nested.ecg",
                          recordingFile("<zazudiFile><study><patient><name>A</name></patient></study></zazudiFile>"));
    EXPECT_FALSE(readEcgHeaderPatient(folder / "nested.ecg", record));
    // A header that fills its whole area runs into the samples: not well-formed.
    replaceFileAtomically(folder / "full.ecg", "<zazudiFile><patient/>" + std::string(5000, ' ') + "</zazudiFile>");
    EXPECT_FALSE(readEcgHeaderPatient(folder / "full.ecg", record));
    // The same record went through all three refusals, so a header that gives false must leave the
    // caller's record as it was. A file that is missing is told apart by an exception.
    EXPECT_EQ(record, before);
    EXPECT_THROW(readEcgHeaderPatient(folder / "missing.ecg", record), zazudi::platform::ZazudiError);
}
