/*
 * Checks how a recording, from a file or from a recorder's card, becomes the records and the
 * signal source of a new study, and which recordings are refused. The file tests write a small
 * recording to a temporary folder, hand it to recordingFileInput and compare either the fields of
 * the result or the two parts of the error, its message and its detail. The card test goes through
 * the removable drives, and the last tests check the battery warnings and the format fields worked
 * out from the settings. The language and the drives belong to the whole process, so a test that
 * changes them puts them back.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <utility>

#include "TestSupport.h"
#include "WorkflowTestSupport.h"
#include "platform/RemovableDrives.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "signal/TMemoryCardZazudiDevice.h"
#include "signal/TSource.h"
#include "workflow/RecordingInput.h"

namespace zazudi::workflow {
namespace {

// Ten seconds at the highest rate a recorder records: long enough to analyse at any rate.
constexpr std::size_t kFrames = 10 * 1000;

// A recording file of three channels at the rate, with its recording start and its frames.
std::filesystem::path writeRecording(const std::filesystem::path& file, const std::string& rate,
                                     const std::string& recordingStart, const std::string& extra = {},
                                     std::size_t frames = kFrames) {
    // The escape for ñ ends its own literal because the letter a after it would be read as one
    // more hexadecimal digit.
    std::string header =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><zazudiFile version=\"1\" offsetToData=\"4096\">"
        "<studyID>41</studyID><patientID>41</patientID><studyDateTime>20240311093000</studyDateTime>"
        "<recordingDateTime>" + recordingStart + "</recordingDateTime>"
        "<patient><name>Ana</name><surname>Pe\xF1" "a</surname></patient>"  // Windows-1252 on disk
        "<ecg><sampleFormat>signed char</sampleFormat><channels>3</channels><samplingRate>" + rate +
        "</samplingRate><resolution>8</resolution><gain min=\"-4.00\" max=\"4.00\"></gain></ecg>"
        "<application><device><version>3.1</version><serial_number>SN1</serial_number></device>"
        "<analysisParams><param name=\"ST/depressionLimit\" value=\"1.5\"/></analysisParams></application>" +
        extra + "</zazudiFile>";
    // Zero bytes pad the header to the 4096 that offsetToData announces, so that the first sample
    // lies at exactly that offset. The XML with its extra text has to stay shorter than that, or
    // resize would cut it.
    header.resize(4096, '\0');
    // One byte for each channel of each frame: the default 10,000 frames give 30,000 bytes, 40
    // seconds at 250 Hz. The stream is a temporary, so the file is closed before the path is
    // returned.
    std::ofstream(file, std::ios::binary) << header << std::string(3 * frames, '\x05');
    return file;
}

class RecordingInputTest : public testing::Test {
protected:
    test::TempFolder folder_;
};

TEST_F(RecordingInputTest, RecordingFileGivesRecordsRecorderDataAndSource) {
    const RecordingInput input = recordingFileInput(writeRecording(folder_ / "r.ecg", "250", "20240309180000"));
    // The header carries 41 for both numbers, yet the input holds 0: the numbers written in the
    // file are not taken over.
    EXPECT_EQ(input.study.id, 0);
    EXPECT_EQ(input.study.patientId, 0);
    EXPECT_EQ(input.study.status, database::NEW_STUDY);
    EXPECT_EQ(input.study.ECGSamplingRate, "250");
    EXPECT_EQ(input.study.recordingDateTime, "20240309180000");
    EXPECT_EQ(input.patient.surname, "Peña");
    EXPECT_EQ(input.deviceData.at("version"), "3.1");
    EXPECT_EQ(input.deviceData.at("serial_number"), "SN1");
    EXPECT_EQ(input.analysisParams.at("ST/depressionLimit"), "1.5");
    EXPECT_EQ(input.source->getChannelCount(), 3);
    EXPECT_EQ(input.source->getSamplingRate(), 250);
}

TEST_F(RecordingInputTest, InvalidRecordingStartBecomesThePlaceholder) {
    // 30 February, the hour 24, no text and all zeros: each gives the same fixed start and raises
    // the flag.
    for (const char* start : {"20240230093000", "20240309240000", "", "00000000000000"}) {
        const RecordingInput input = recordingFileInput(writeRecording(folder_ / "r.ecg", "250", start));
        EXPECT_EQ(input.study.recordingDateTime, "20010101000000") << start;
        EXPECT_TRUE(input.recordingStartReplaced) << start;
    }
    // The accepted counterpart: 2024 is a leap year, so its 29 February is kept as written.
    const RecordingInput leapDay = recordingFileInput(writeRecording(folder_ / "r.ecg", "250", "20240229093000"));
    EXPECT_EQ(leapDay.study.recordingDateTime, "20240229093000");
    EXPECT_FALSE(leapDay.recordingStartReplaced);
}

struct RefusalCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> write;
    const char* reason;  // what the detail says after the file's name
};

// WithParamInterface adds only the parameter; TestWithParam would bring a second testing::Test
// beside the one the fixture already has.
class RecordingInputRefusal : public RecordingInputTest, public testing::WithParamInterface<RefusalCase> {};

// The refusal names the file and says why, so that the user needs no log to know.
TEST_P(RecordingInputRefusal, NamesTheFileAndTheReason) {
    const std::filesystem::path file = folder_ / "r.ecg";
    GetParam().write(file);
    // A try block rather than EXPECT_THROW, since both parts of the error are compared.
    try {
        recordingFileInput(file);
        FAIL() << "no exception";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "Los datos del estudio seleccionado no son válidos");
        EXPECT_EQ(error.detail(), file.string() + ": " + GetParam().reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RecordingInputRefusal,
    testing::Values(
        RefusalCase{"Empty", [](const auto& file) { std::ofstream{file}; }, "0 bytes, menos que su cabecera de 4096"},
        RefusalCase{"RateZero", [](const auto& file) { writeRecording(file, "0", "20240309180000"); },
                    "canales \"3\", frecuencia \"0\""},
        RefusalCase{"RateNotANumber", [](const auto& file) { writeRecording(file, "abc", "20240309180000"); },
                    "canales \"3\", frecuencia \"abc\""},
        RefusalCase{"RateMissing", [](const auto& file) { writeRecording(file, "", "20240309180000"); },
                    "canales \"3\", frecuencia \"\""},
        RefusalCase{"RateBelowTheRecorders", [](const auto& file) { writeRecording(file, "99", "20240309180000"); },
                    "canales \"3\", frecuencia \"99\""},
        RefusalCase{"RateOfOneHertz", [](const auto& file) { writeRecording(file, "1", "20240309180000"); },
                    "canales \"3\", frecuencia \"1\""},
        RefusalCase{"RateAboveTheRecorders", [](const auto& file) { writeRecording(file, "1001", "20240309180000"); },
                    "canales \"3\", frecuencia \"1001\""},
        RefusalCase{"RateOfNearlyAMegahertz", [](const auto& file) { writeRecording(file, "999999", "20240309180000"); },
                    "canales \"3\", frecuencia \"999999\""},
        RefusalCase{"HeaderNotXml", [](const auto& file) { writeRecording(file, "250", "20240309180000", "<a>"); },
                    "cabecera ilegible"}),
    [](const auto& info) { return std::string(info.param.name); });

// Under another language the whole refusal is in it: the detail was Spanish under an English title.
TEST_F(RecordingInputTest, TheRefusalsDetailSpeaksTheUsersLanguage) {
    const std::filesystem::path empty = folder_ / "empty.ecg";
    std::ofstream{empty};
    const std::filesystem::path badRate = writeRecording(folder_ / "rate.ecg", "0", "20240309180000");
    const std::filesystem::path notXml = writeRecording(folder_ / "xml.ecg", "250", "20240309180000", "<a>");
    // The last line returns the language to Spanish, which the texts expected by the other tests
    // need. The checks in between do not end the test when they fail, so that line is still
    // reached.
    platform::translator().setLanguage("en");
    const auto detail = [](const std::filesystem::path& file) {
        try {
            recordingFileInput(file);
        } catch (const platform::ZazudiError& error) {
            EXPECT_STREQ(error.what(), "The data of the selected study are not valid");
            return error.detail();
        }
        return std::string("no exception");
    };
    EXPECT_EQ(detail(empty), empty.string() + ": 0 bytes, fewer than its 4096-byte header");
    EXPECT_EQ(detail(badRate), badRate.string() + ": channels \"3\", sampling rate \"0\"");
    EXPECT_EQ(detail(notXml), notXml.string() + ": unreadable header");
    platform::translator().setLanguage("es");
}

// A recording without samples, or with too few to analyse, makes no study: it would open as
// processed and flat.
TEST_F(RecordingInputTest, RecordingTooShortToAnalyseIsRefusedWithItsLength) {
    // At 250 Hz 2499 frames last 9.996 seconds, told as 9: the seconds are cut, not rounded, so
    // the message does not claim ten.
    for (const auto& [frames, seconds] : {std::pair<std::size_t, const char*>{0, "0"}, {2499, "9"}}) {
        const std::filesystem::path file =
            writeRecording(folder_ / "short.ecg", "250", "20240309180000", {}, frames);
        try {
            recordingFileInput(file);
            // Unlike FAIL this goes on, so that the other length and the accepted one are still
            // tried.
            ADD_FAILURE() << frames << " frames: no exception";
        } catch (const platform::ZazudiError& error) {
            EXPECT_EQ(error.what(), "La grabación " + file.string() + " dura " + seconds +
                                        " segundos: se necesitan al menos 10 segundos de ECG para analizarla.");
        }
    }
    // One frame more, 2500, is exactly ten seconds and is enough.
    EXPECT_NO_THROW(recordingFileInput(writeRecording(folder_ / "ten.ecg", "250", "20240309180000", {}, 2500)));
}

// The card's header alone, or a few seconds after it: the road makes no study of it.
TEST_F(RecordingInputTest, CardTooShortToAnalyseIsRefusedBeforeAStudyIsMade) {
    const std::filesystem::path card = folder_ / "card";
    test::copyCardExcerpt("101", card);
    const std::filesystem::path file = card / signal::TMemoryCardZazudiDevice::kCardFileName;
    // memoryCardInput gets only the database, so the test's folder reaches it as the one removable
    // drive. The call returns the former drives, kept to be put back.
    const auto drives = platform::setRemovableDrives(
        std::make_shared<platform::FixedRemovableDrives>(std::vector<std::filesystem::path>{card}));
    test::WorkflowDatabase db;
    for (const auto& [seconds, said] : {std::pair<int, const char*>{0, "0"}, {9, "9"}}) {
        // Three channels of one byte at 250 Hz: nine seconds are 6,750 bytes after the header. The
        // first round leaves the header alone; the second lengthens the file again, and
        // resize_file fills the new part with zeros.
        std::filesystem::resize_file(file, signal::TMemoryCardZazudiDevice::kDataOffset + 3 * 250 * seconds);
        try {
            memoryCardInput(db.database());
            ADD_FAILURE() << seconds << " s: no exception";
        } catch (const platform::ZazudiError& error) {
            EXPECT_EQ(error.what(), "La grabación " + file.string() + " dura " + said +
                                        " segundos: se necesitan al menos 10 segundos de ECG para analizarla.");
        }
    }
    platform::setRemovableDrives(drives);
    EXPECT_TRUE(db.studies().empty());
}

TEST_F(RecordingInputTest, AMissingFileIsTheFileLayersError) {
    try {
        recordingFileInput(folder_ / "none.ecg");
        FAIL() << "no exception";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "error opening file");
        // The system's own text for the error is asked for, since its wording depends on the C
        // library.
        EXPECT_EQ(error.detail(), (folder_ / "none.ecg").string() + ": " + std::strerror(ENOENT));
    }
}

struct BatteryCase {
    const char* name;
    bool exhausted;
    double eventTimeS;
    const char* warning;  // empty: no warning
};

class BatteryWarning : public testing::TestWithParam<BatteryCase> {};

TEST_P(BatteryWarning, NamesTheHoursAndMinutesOfTheMark) {
    const BatteryCase& c = GetParam();
    const auto warning = batteryWarning(c.exhausted, c.eventTimeS);
    // value_or makes a missing warning equal to an expected empty text, so one comparison serves
    // every row.
    EXPECT_EQ(warning.value_or(""), c.warning);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, BatteryWarning,
    testing::Values(
        BatteryCase{"StoppedAtTheStart", true, 0.0,
                    "ADVERTENCIA: la grabación se detuvo a las 0:00 horas\npor haberse agotado la batería."},
        BatteryCase{"LowAfterAnHourAndAHalf", false, 5430.0,
                    "ADVERTENCIA: la carga de la batería es reducida\n(1.4V a las 1:30 horas de grabación)."},
        BatteryCase{"StoppedAfterADay", true, 86399.0,
                    "ADVERTENCIA: la grabación se detuvo a las 23:59 horas\npor haberse agotado la batería."},
        BatteryCase{"NoMark", false, 0.0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CardRecord, EmptyLeadSettingsGiveThreeNumberedChannels) {
    test::WorkflowDatabase db;
    for (const char* key : {"adquisition/lead1", "adquisition/lead2", "adquisition/lead3"}) {
        db.database().setConfigValue(key, "");
    }
    EXPECT_EQ(settingsChannelNames(db.database()), "0=Canal 1;1=Canal 2;2=Canal 3");
    // A lead that has a name takes the place of its number alone; its neighbours keep theirs.
    db.database().setConfigValue("adquisition/lead2", "V5");
    EXPECT_EQ(settingsChannelNames(db.database()), "0=Canal 1;1=V5;2=Canal 3");
}

// The user's locale writes a decimal comma; the record's gains keep the point.
TEST(CardRecord, UserGainIsWrittenWithAPointUnderASpanishLocale) {
    const test::GlobalLocale spanish("es_ES.UTF-8");
    if (!spanish.active()) GTEST_SKIP() << "es_ES.UTF-8 is not installed";
    test::WorkflowDatabase db;
    test::MemorySource source({});
    // With the user's gain switched on, the one setting 4.00 gives both ends of the range, -4.00
    // and 4.00.
    db.database().setConfigValue("adquisition/userDefinedECGGain", "1");
    db.database().setConfigValue("adquisition/ECGGain", "4.00");
    database::StudyData record;
    completeRecordingFormat(db.database(), source, record);
    EXPECT_EQ(record.ECGGainMin.str(), "-4.00");
    EXPECT_EQ(record.ECGGainMax.str(), "4.00");
    EXPECT_EQ(record.ECGSamplingRate.str(), "250");
    // Switched off, the setting is ignored: 2.5 differs from the source's range, so it would show
    // if it were used.
    db.database().setConfigValue("adquisition/userDefinedECGGain", "0");
    db.database().setConfigValue("adquisition/ECGGain", "2.5");
    completeRecordingFormat(db.database(), source, record);
    EXPECT_EQ(record.ECGGainMin.str(), "-4.00");  // the source's range
    EXPECT_EQ(record.ECGGainMax.str(), "4.00");
}

} // namespace
} // namespace zazudi::workflow
