/*
 * Exercises the path from a recording file on disk to the objects that work on it: the header is
 * read into a study and a patient record, a signal is opened or created from that shape, and beat
 * lists and reports are made beside it. Each test writes small files into its own data folder,
 * calls the database or the factories, and then checks the returned object, the records or the
 * bytes left on disk. Files are named by the study number padded to eight digits, so study 4 owns
 * 00000004.ecg. Refused input has to end in an exception or a false result with existing data
 * untouched.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "DatabaseTestSupport.h"
#include "beats/TRawFileBeatList.h"
#include "beats/TRawFileBeatListV00.h"
#include "database/EcgHeader.h"
#include "database/StudyFileFactories.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/Cp1252Xml.h"
#include "platform/FileError.h"
#include "platform/ZazudiError.h"
#include "study/TXmlFileZazudiReportData.h"

using namespace zazudi;
using namespace zazudi::database;
using test::DatabaseFolder;
using test::recordingFile;

namespace {

// A header as the workstation writes it, with the given channel list and ecg shape.
std::string header(const std::string& channelList, const std::string& channels = "3",
                   const std::string& rate = "250") {
    // Channel count and rate are spliced in as text, so a test can pass values that are empty,
    // negative or out of range. The channel list is inserted whole, and an empty string leaves the
    // element out. Typographic quotes, the euro sign and accented letters are there to check that
    // text survives the file's encoding.
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><zazudiFile version=\"1\" offsetToData=\"512\">"
           "<studyID>7</studyID><patientID>12</patientID><institution>Clínica “Sur” €</institution>"
           "<doctorName>Dr. Muñoz</doctorName><referringDoctorName></referringDoctorName>"
           "<studyDateTime>20240301101500</studyDateTime><recordingDateTime>20240229093000</recordingDateTime>"
           "<patient><name>Íñigo</name><surname>Peña</surname><gender>M</gender><age>71</age><weight>80</weight>"
           "<height>175</height></patient><ecg><sampleFormat>signed char</sampleFormat><channels>" +
           channels + "</channels><samplingRate>" + rate +
           "</samplingRate><resolution>8</resolution><gain min=\"-4.00\" max=\"4.00\"></gain>" + channelList +
           "</ecg></zazudiFile>";
}

const std::string kThreeChannels =
    "<channelList count=\"3\"><channel id=\"0\" name=\"Canal 1\" gain=\"4.00\"></channel>"
    "<channel id=\"1\" name=\"Canal 2\" gain=\"4.00\"></channel>"
    "<channel id=\"2\" name=\"Canal 3\" gain=\"4.00\"></channel></channelList>";

class EcgFilesTest : public ::testing::Test {
protected:
    // Members are constructed in this order and destroyed in reverse, so the isolated folder is in
    // place before the database object exists and outlives it.
    DatabaseFolder folder_;
    TRawFileZazudiDatabase database_;
};

TEST_F(EcgFilesTest, HeaderFillsBothRecords) {
    folder_.write("h.ecg", recordingFile(header(kThreeChannels)));
    StudyData study;
    // Status and pacemaker flag have no element in the header and must survive the read. The
    // conclusion has none either, yet it is expected to come back empty.
    study.status = ACQUIRED_STUDY;
    study.PaceMakerFlag = true;
    study.conclusion = "vieja";
    PatientData patient;
    ASSERT_TRUE(readEcgHeader(folder_ / "h.ecg", study, patient));
    EXPECT_EQ(study.id, 7);
    EXPECT_EQ(study.patientId, 12);
    EXPECT_EQ(patient.id, 12);
    EXPECT_EQ(study.status, ACQUIRED_STUDY);
    EXPECT_TRUE(study.PaceMakerFlag);
    EXPECT_EQ(study.institutionName, "Clínica “Sur” €");
    EXPECT_EQ(study.doctorName, "Dr. Muñoz");
    EXPECT_EQ(study.ECGChannels, "3");
    EXPECT_EQ(study.ECGSamplingRate, "250");
    // Per-channel values are packed into one string as index=value pairs, each closed by a
    // semicolon. The index is the channel's id attribute.
    EXPECT_EQ(study.ECGChannelNames, "0=Canal 1;1=Canal 2;2=Canal 3;");
    EXPECT_EQ(study.ECGChannelGains, "0=4.00;1=4.00;2=4.00;");
    EXPECT_EQ(study.ECGGainMin, "-4.00");
    EXPECT_EQ(study.ECGGainMax, "4.00");
    EXPECT_EQ(study.patientAge, "71");
    EXPECT_EQ(study.conclusion, "");
    EXPECT_EQ(patient.name, "Íñigo");
    EXPECT_EQ(patient.surname, "Peña");
}

// Other writers of recording files put age, weight, height, institution, treatment, indication and
// comments on the root, under names of their own; the import keeps them all.
TEST_F(EcgFilesTest, HeaderOfTheOtherLayoutFillsTheSameFields) {
    folder_.write("o.ecg", recordingFile(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><zazudiFile><patientAge>64</patientAge>"
        "<patientWeight>70</patientWeight><patientHeight>168</patientHeight><institutionName>Hospital Norte"
        "</institutionName><treatment>Atenolol</treatment><indication>Palpitaciones</indication>"
        "<comments>Sin síncope</comments><patient><name>Eva</name></patient><ecg><channels>3</channels>"
        "<samplingRate>250</samplingRate></ecg></zazudiFile>"));
    StudyData study;
    PatientData patient;
    ASSERT_TRUE(readEcgHeader(folder_ / "o.ecg", study, patient));
    EXPECT_EQ(study.patientAge, "64");
    EXPECT_EQ(study.patientWeight, "70");
    EXPECT_EQ(study.patientHeight, "168");
    EXPECT_EQ(study.institutionName, "Hospital Norte");
    EXPECT_EQ(study.treatment, "Atenolol");
    EXPECT_EQ(study.indication, "Palpitaciones");
    EXPECT_EQ(study.comments, "Sin síncope");
    EXPECT_EQ(patient.name, "Eva");
}

TEST_F(EcgFilesTest, HeaderChannelListsKeepTheirIndices) {
    struct Case {
        std::string list;
        std::string names;
        std::string gains;
    };
    // The first row has no list at all, which gives two empty strings although the header still
    // declares three channels. In the second, channel 1 has no gain and is left out of the gains,
    // so the entry for channel 2 keeps its own index instead of moving up. The element called x
    // counts as a channel too: its attributes are what is read, not its name.
    for (const Case& row : {Case{"", "", ""},
                            Case{"<channelList><channel id=\"0\" name=\"I\" gain=\"4.00\"/><channel id=\"1\" name=\"II\"/>"
                                 "<x id=\"2\" name=\"V5\" gain=\"4.00\"/></channelList>",
                                 "0=I;1=II;2=V5;", "0=4.00;2=4.00;"}}) {
        folder_.write("h.ecg", recordingFile(header(row.list)));
        StudyData study;
        PatientData patient;
        ASSERT_TRUE(readEcgHeader(folder_ / "h.ecg", study, patient));
        EXPECT_EQ(study.ECGChannelNames, row.names);
        EXPECT_EQ(study.ECGChannelGains, row.gains);
    }
}

TEST_F(EcgFilesTest, DamagedHeaderLeavesTheRecordsAndCannotBeOpened) {
    std::string cut = header(kThreeChannels);
    // Half the text ends before the root element is closed, so the header cannot be parsed.
    cut.resize(cut.size() / 2);
    folder_.write("00000009.ecg", recordingFile(cut));
    StudyData study;
    study.doctorName = "Dra. Núñez";
    PatientData patient;
    patient.surname = "Pérez";
    // A failed read must not fill the records partly: the values set above have to be there
    // afterwards.
    EXPECT_FALSE(readEcgHeader(folder_ / "00000009.ecg", study, patient));
    EXPECT_EQ(study.doctorName, "Dra. Núñez");
    EXPECT_EQ(patient.surname, "Pérez");
    // Number 9 leads to the file 00000009.ecg written above.
    EXPECT_THROW(database_.openEcgFile(9), platform::ZazudiError);
}

TEST_F(EcgFilesTest, OpenEcgFileTakesItsShapeAndNamesFromTheHeader) {
    // The list names channels 0 and 2 only, while the header declares three channels. The count
    // comes from the header, and the gap at index 1 is filled with a default name built from the
    // index plus one, Canal 2.
    folder_.write("10000001.ecg", recordingFile(header("<channelList><channel id=\"0\" name=\"I\"/>"
                                                       "<channel id=\"2\" name=\"V5\"/></channelList>")));
    auto recording = database_.openEcgFile(10000001);
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->getChannelCount(), 3);
    EXPECT_EQ(recording->getSamplingRate(), 250);
    // Samples are counted per channel: 6 bytes over 3 channels of one byte each make 2.
    EXPECT_EQ(recording->getSampleCount(), 2);  // the six sample bytes of the test file
    EXPECT_STREQ(recording->getChannel(0)->getName(), "I");
    EXPECT_STREQ(recording->getChannel(1)->getName(), "Canal 2");
    EXPECT_STREQ(recording->getChannel(2)->getName(), "V5");
    // Releasing takes the pointer by reference and clears it, so a second release of the same
    // variable meets null and must be harmless.
    database_.releaseSignal(recording);
    EXPECT_EQ(recording, nullptr);
    database_.releaseSignal(recording);
}

TEST_F(EcgFilesTest, OpenEcgFileRefusesShapesNoSignalCanHold) {
    // Channel counts of 0, 5 and empty text are refused, as are rates of zero and below. The
    // values come from a header that parses, so it is the shape check that has to stop them.
    for (const auto& [channels, rate] : {std::pair{"0", "250"}, std::pair{"5", "250"}, std::pair{"3", "0"},
                                         std::pair{"", "250"}, std::pair{"3", "-250"}}) {
        folder_.write("10000002.ecg", recordingFile(header(kThreeChannels, channels, rate)));
        try {
            database_.openEcgFile(10000002);
            // Reached only when the call above did not throw; without it, an accepted shape would
            // let the row pass unnoticed.
            ADD_FAILURE() << channels << " channels at " << rate;
        } catch (const platform::ZazudiError& error) {
            // Callers see the same message for each of these shapes.
            EXPECT_STREQ(error.what(), "error opening file");
        }
    }
    EXPECT_THROW(database_.openEcgFile(10000003), platform::ZazudiError);  // no such file
}

TEST_F(EcgFilesTest, ReplaceMovesTheRecordingAtomically) {
    folder_.write("00000004.ecg", "old");
    folder_.write("10000004.ecg", "new");
    // The first number is the source and the second the target. The source's name is gone
    // afterwards, which is what lets the same call below stand for a missing source.
    database_.replaceEcgFile(10000004, 4);
    EXPECT_EQ(folder_.read("00000004.ecg"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "10000004.ecg"));
    // A source that is missing leaves the study's recording alone, and the error names it.
    try {
        database_.replaceEcgFile(10000004, 4);
        ADD_FAILURE() << "a missing source was moved";
    } catch (const platform::FileError& error) {
        EXPECT_EQ(error.path(), folder_ / "10000004.ecg");
        EXPECT_EQ(error.systemError(), ENOENT);
    }
    EXPECT_EQ(folder_.read("00000004.ecg"), "new");
    // Onto a number without a file.
    folder_.write("10000005.ecg", "other");
    database_.replaceEcgFile(10000005, 5);
    EXPECT_EQ(folder_.read("00000005.ecg"), "other");
    // The result tells whether there was a file to delete: true the first time, false once it is
    // gone.
    EXPECT_TRUE(database_.deleteEcgFile(5));
    EXPECT_FALSE(database_.deleteEcgFile(5));
}

TEST_F(EcgFilesTest, SignalOfARecordTakesItsShapeRangesAndNames) {
    StudyData record;
    record.ECGChannels = "3";
    record.ECGSamplingRate = "250";
    record.ECGResolution = "8";
    // A minimum of 0.00 with no maximum gives no usable range, so channels without a gain of their
    // own fall back to -4 to 4.
    record.ECGGainMin = "0.00";
    record.ECGChannelNames = "0=V1;1=V5;";
    // A channel's own gain g sets its range to -g to g, so channel 2 gets -1 to 1. The entry for
    // index 7 matches none of the three channels and has no effect.
    record.ECGChannelGains = "2=1.00;7=9;";
    record.PaceMakerFlag = true;
    folder_.write("00000003.ecg", "to be replaced");
    auto recording = makeSignal(folder_ / "00000003.ecg", record, beats::CreateNew);
    // Creating replaces what was in the file with 4096 zero bytes, the space in front of the
    // samples, so the sample count starts at 0.
    EXPECT_EQ(folder_.read("00000003.ecg"), std::string(4096, '\0'));
    EXPECT_EQ(recording->getSampleCount(), 0);
    EXPECT_TRUE(recording->getPacemaker());
    EXPECT_STREQ(recording->getChannel(0)->getName(), "V1");
    EXPECT_STREQ(recording->getChannel(1)->getName(), "V5");
    EXPECT_STREQ(recording->getChannel(2)->getName(), "Canal 3");
    EXPECT_EQ(recording->getChannel(0)->getMinimum(), -4.0);
    EXPECT_EQ(recording->getChannel(1)->getMaximum(), 4.0);
    EXPECT_EQ(recording->getChannel(2)->getMinimum(), -1.0);
    EXPECT_EQ(recording->getChannel(2)->getMaximum(), 1.0);

    record.ECGGainMin = "-2.50";
    record.ECGGainMax = "2.50";
    // With the channel gains empty, the record's overall range applies to the channels, here -2.5
    // to 2.5.
    record.ECGChannelGains = "";
    // Lets go of the first signal before the same file is opened again.
    recording.reset();
    const auto reopened = database_.openSignal(folder_ / "00000003.ecg", record);
    EXPECT_EQ(reopened->getChannel(1)->getMinimum(), -2.5);
    EXPECT_EQ(reopened->getChannel(2)->getMaximum(), 2.5);
}

TEST_F(EcgFilesTest, RecordsOfNoUsableShapeTouchNoFile) {
    for (const auto& [channels, rate] : {std::pair{"0", "250"}, std::pair{"5", "250"}, std::pair{"3", "0"},
                                         std::pair{"abc", "250"}}) {
        StudyData record;
        record.ECGChannels = channels;
        record.ECGSamplingRate = rate;
        // The shape has to be checked before the file is created: even with CreateNew, a refused
        // record must leave no file behind. Text that is not a number, such as abc, is refused
        // like a zero.
        EXPECT_THROW(makeSignal(folder_ / "00000008.ecg", record, beats::CreateNew), platform::ZazudiError);
        EXPECT_FALSE(std::filesystem::exists(folder_ / "00000008.ecg"));
    }
}

TEST_F(EcgFilesTest, BeatListFormatFollowsTheFile) {
    StudyData record = test::studyRecord(1);
    // A beat list is opened against a signal, so one is created first and serves all rows.
    auto recording = makeSignal(folder_ / "00000001.ecg", record, beats::CreateNew);
    struct Case {
        std::string content;
        bool current;
    };
    // The first bytes decide the class: VN-10 gives the current list, while VN-00 and an empty
    // file give the older one. Both marked contents are padded with zeros to 128 bytes.
    for (const Case& row : {Case{"VN-10" + std::string(123, '\0'), true}, Case{"", false},
                            Case{"VN-00" + std::string(123, '\0'), false}}) {
        folder_.write("00000001.beats", row.content);
        auto beats = database_.openBeatList(*recording, folder_ / "00000001.beats");
        // Both casts are checked, so a null pointer or a third class would fail the row as well.
        EXPECT_EQ(dynamic_cast<beats::TRawFileBeatList*>(beats.get()) != nullptr, row.current) << row.content;
        EXPECT_EQ(dynamic_cast<beats::TRawFileBeatListV00*>(beats.get()) != nullptr, !row.current) << row.content;
    }
    // Opening does not create: a beats file that is missing is an error.
    EXPECT_THROW(database_.openBeatList(*recording, folder_ / "00000002.beats"), platform::ZazudiError);
    // The file still holds the VN-00 content of the last row. Creating ignores it and gives the
    // current format.
    auto created = makeBeatList(*recording, folder_ / "00000001.beats", beats::CreateNew);
    EXPECT_NE(dynamic_cast<beats::TRawFileBeatList*>(created.get()), nullptr);
}

TEST_F(EcgFilesTest, NewReportTakesTheStudyOptionsOfTheDefaults) {
    study::TXmlFileZazudiReportData defaults(folder_ / "defaults", true);
    // One option that a new report takes over and one that it does not: rhythmIndex is set in the
    // defaults but must come back empty from the report.
    defaults.setOption("printBPMGraphic", "false");
    defaults.setOption("rhythmIndex", "3");
    auto report = makeReportData(folder_ / "00000001.report", beats::CreateNew, defaults);
    EXPECT_EQ(report->getOption("printBPMGraphic"), "false");
    EXPECT_EQ(report->getOption("rhythmIndex"), "");
    // Reads the file back from disk. Nothing here saves the report, so making it must already have
    // written the whole set of options.
    pugi::xml_document saved;
    platform::readCp1252XmlFile(folder_ / "00000001.report", saved);
    std::size_t options = 0;
    for (const pugi::xml_node option : saved.document_element().children("option")) {
        ++options;
        if (std::string_view(option.attribute("key").value()) == "fullDisclosureStartTime") {
            EXPECT_STREQ(option.text().get(), "");
        }
    }
    EXPECT_EQ(options, 24u);
}

} // namespace
