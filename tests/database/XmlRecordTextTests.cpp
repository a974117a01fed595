// The index files and their journal entries are formatted without a document: each must be byte
// for byte what the document's serializer wrote before, so that indexes written by earlier versions
// and by this one, their journals' hashes and the start-up's scan all agree.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "DatabaseTestSupport.h"
#include "database/DatabaseXml.h"
#include "database/IndexFormats.h"
#include "database/PatientRecordXml.h"
#include "database/RecordIndex.h"
#include "database/StudyRecordXml.h"
#include "database/XmlRecordText.h"
#include "platform/Cp1252Xml.h"
#include "platform/FileIO.h"

using namespace zazudi;
using namespace zazudi::database;

namespace {

// Each case changes the middle record, number 7, of both indexes; the name becomes the suffix of
// the test and is what a failure prints.
struct RecordCase {
    const char* name;
    std::function<void(StudyData&, PatientData&)> fill;
    friend void PrintTo(const RecordCase& record, std::ostream* out) { *out << record.name; }
};

class XmlRecordTextFiles : public ::testing::TestWithParam<RecordCase> {};

// An index of the record between two plain ones, as the document made it and as the text does.
template <typename Record>
std::string documentBytes(const IndexFormat<Record>& format, void (*write)(pugi::xml_node, const Record&),
                          const std::vector<Record>& records) {
    pugi::xml_document document;
    pugi::xml_node root = startDocument(document, format.rootName);
    // The callback fills a node already appended to the root, so the elements keep the order of
    // the vector.
    for (const Record& record : records) write(root.append_child(format.recordName), record);
    return platform::serializeCp1252Xml(document);
}

// Everything goes into one string, so the calls have to follow the order of the file: document
// start, each element begun, written and ended, then document end.
template <typename Record>
std::string textBytes(const IndexFormat<Record>& format, const std::vector<Record>& records) {
    std::string bytes;
    XmlRecordText::beginDocument(bytes, format.rootName);
    for (const Record& record : records) {
        XmlRecordText element(bytes, format.recordName);
        format.write(element, record);
        // Ends this element before the next one is begun on the same string.
        element.end();
    }
    XmlRecordText::endDocument(bytes, format.rootName);
    return bytes;
}

const RecordCase kRecordCases[] = {
    {"AsTheTestsFillThem", [](StudyData&, PatientData&) {}},
    {"EmptyFields",
     [](StudyData& study, PatientData& patient) {
         // The number survives the reset, since the last check of the test looks for 7 in the
         // middle record; the patient takes it from the study, as both start with 7.
         const std::int32_t id = study.id;
         study = StudyData{};
         study.id = id;
         patient = PatientData{};
         patient.id = id;
     }},
    {"NoStateOfTheThree", [](StudyData& study, PatientData&) { study.status = 9; }},
    {"Escaped",
     [](StudyData& study, PatientData& patient) {
         study.comments = "PA < 140 & FC > 100, \"sin\" 'pausas' ]]>";
         study.ECGChannelNames = " 0=<I>;1=&II; ";
         patient.address = "C/ \"Mayor\" & <Sol>";
     }},
    {"Windows1252Characters",
     [](StudyData& study, PatientData& patient) {
         // The curly quotes, the euro sign and the dash have codes between 0x80 and 0x9F in
         // Windows-1252, where Latin-1 has control codes.
         study.institutionName = "Mutual “Sur” € — ‰";
         study.doctorName = "Dra. Núñez Ibáñez, 3º";
         // The ć is the one character in this case with no Windows-1252 code, so the case also
         // covers what both writers do with text outside the code page.
         patient.surname = "Œuvre Šimić… ÿ";
         patient.city = "São João d’El-Rei";
     }},
    {"BlanksAndLineBreaks",
     [](StudyData& study, PatientData& patient) {
         // A parser turns a carriage return and line feed into a single line feed, so this text
         // does not read back as it was set; the test therefore takes its expected records from
         // the document reader and not from its own vectors.
         study.conclusion = "{\\rtf1 Ritmo\r\nsinusal\tsin pausas\n}";
         study.treatment = "  \t Bisoprolol  ";
         patient.name = "\tAna\r\n";
     }},
    {"ControlCharacters",
     [](StudyData& study, PatientData& patient) {
         // The literals are split because a hexadecimal escape takes in each hex digit that
         // follows: "\x01b" would be the single character 0x1B in place of 0x01 and the letter b.
         study.indication = "a\x01" "b\x1F" "c\x7F";
         patient.phoneNumber = "600\x0B" "123";
     }},
    {"LargeAndNegativeNumbers",
     [](StudyData& study, PatientData&) {
         // 2147483648 does not fit an int, so the smallest value, -2147483648, is reached by
         // subtraction.
         study.patientId = -2147483647 - 1;
         study.PaceMakerFlag = true;
     }},
};

} // namespace

TEST_P(XmlRecordTextFiles, IndexesAreTheDocumentsBytesAndReadBackWhole) {
    const test::DatabaseFolder folder;
    folder.create();
    StudyData study = test::studyRecord(7, "Normal");
    PatientData patient = test::patientRecord(7, "García");
    GetParam().fill(study, patient);
    const std::vector<StudyData> studies = {test::studyRecord(6), study, test::studyRecord(8)};
    const std::vector<PatientData> patients = {test::patientRecord(6, "Uno"), patient, test::patientRecord(8, "Dos")};

    const std::string studyBytes = textBytes(kStudyIndexFormat, studies);
    const std::string patientBytes = textBytes(kPatientIndexFormat, patients);
    // The strings are compared before an index is saved, so a failure here points to the
    // formatting and one further down to the index or its reading.
    EXPECT_EQ(studyBytes, documentBytes(kStudyIndexFormat, writeStudyData, studies));
    EXPECT_EQ(patientBytes, documentBytes(kPatientIndexFormat, writePatientData, patients));

    // Written whole by the index, read back by the start-up's scan: the same records.
    {
        // The scope ends before the loading below, so the indexes that wrote the files are gone
        // and the new ones can get their records only from disk.
        RecordIndex<StudyData> studyIndex(folder.path(), kStudyIndexFormat);
        RecordIndex<PatientData> patientIndex(folder.path(), kPatientIndexFormat);
        for (const StudyData& record : studies) studyIndex.append(record);
        for (const PatientData& record : patients) patientIndex.append(record);
        studyIndex.saveWhole();
        patientIndex.saveWhole();
    }
    EXPECT_EQ(folder.read("STUDIES"), studyBytes);
    EXPECT_EQ(folder.read("PATIENTS"), patientBytes);
    RecordIndex<StudyData> studyIndex(folder.path(), kStudyIndexFormat);
    RecordIndex<PatientData> patientIndex(folder.path(), kPatientIndexFormat);
    studyIndex.load();
    patientIndex.load();
    // The sizes are asserted, not just expected, because the loops below reach the records by
    // position.
    ASSERT_EQ(studyIndex.records().size(), 3u);
    ASSERT_EQ(patientIndex.records().size(), 3u);
    // What the scan reads is what the document reader makes of the same bytes (line ends as a
    // parser gives them, typed fields without their surrounding blanks).
    pugi::xml_document studyDocument;
    pugi::xml_document patientDocument;
    platform::parseCp1252Xml(studyBytes, studyDocument, "STUDIES");
    platform::parseCp1252Xml(patientBytes, patientDocument, "PATIENTS");
    std::size_t i = 0;
    for (const pugi::xml_node element : studyDocument.document_element().children("study")) {
        StudyData expected;
        ASSERT_TRUE(readStudyData(element, expected));
        // The increment happens in the comparison, before the message is built, so the number
        // shown counts from one: a mismatch in records()[0] prints 1.
        EXPECT_EQ(studyIndex.records()[i++], expected) << i;
    }
    i = 0;
    for (const pugi::xml_node element : patientDocument.document_element().children("patient")) {
        PatientData expected;
        ASSERT_TRUE(readPatientData(element, expected));
        EXPECT_EQ(patientIndex.records()[i++], expected) << i;
    }
    EXPECT_EQ(studyIndex.records()[1].id, 7);
}

INSTANTIATE_TEST_SUITE_P(Records, XmlRecordTextFiles, ::testing::ValuesIn(kRecordCases),
                         [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

// An attribute alone does not make the element a self-closing one: end() writes the closing tag
// with nothing in between.
TEST(XmlRecordText, AnElementWithoutFieldsHasAnEndTag) {
    std::string bytes;
    XmlRecordText element(bytes, "study");
    element.attribute("id", "3");
    element.end();
    EXPECT_EQ(bytes, "<study id=\"3\"></study>");
}
