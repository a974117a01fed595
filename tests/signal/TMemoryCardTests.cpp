/*
 * Writes memory card files byte by byte into temporary folders that serve as removable drives,
 * then checks what TMemoryCardZazudiDevice and TMemoryCardSource make of them. A CardImage is
 * filled, turned into bytes and written by the fixture; the device under test is built without
 * arguments, so it can find the file only through the drive list that the fixture installed. The
 * card must therefore be on its drive before the device is constructed. Drive list, log and
 * language are shared by the whole process: the fixture restores the first, log checks mostly
 * compare counts before and after, and tests that switch the language switch it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

#include "TestLog.h"
#include "ErrorText.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/FileTimes.h"
#include "platform/LittleEndian.h"
#include "platform/Numbers.h"
#include "platform/RemovableDrives.h"
#include "platform/Translator.h"
#include "platform/UserErrorText.h"
#include "platform/ZazudiError.h"
#include "signal/TMemoryCardSource.h"
#include "signal/TMemoryCardZazudiDevice.h"

using namespace zazudi;
using test::errorText;
using signal::TMemoryCardSource;
using signal::TMemoryCardZazudiDevice;
namespace fs = std::filesystem;

namespace {

// The event table starts at byte 512 and has 1280 entries of four bytes, so the samples start at
// 512 + 1280 * 4 = 5632.
constexpr int kDataOffset = 5632;

// A card file as the recorder writes it: header fields, event entries, frames.
struct CardImage {
    std::map<int, std::string> fields;  // by offset
    std::vector<std::uint32_t> events;  // from the first entry on; the rest empty
    std::string frames;

    // The defaults make a card that is accepted as it stands, so a test changes just the fields it
    // is about. Three channels of one byte at 250 frames per second give 750 bytes per second, the
    // figure the length tests build on.
    CardImage() {
        fields[0] = "3";       // version
        fields[4] = "250";     // sampling_rate
        fields[10] = "3";      // channel_count
        fields[26] = "4.0";    // gain
    }

    // Fields are laid over zero bytes, so a text shorter than its field is followed by zeros. Each
    // replaces as many bytes as it has, which keeps the length at 5632. They go in by ascending
    // offset: a text too long for its field loses its tail to the next field that is set.
    std::string bytes() const {
        std::string file(kDataOffset, '\0');
        for (const auto& [offset, text] : fields) file.replace(static_cast<std::size_t>(offset), text.size(), text);
        // The whole table is written even when few events are given, because a zero entry would
        // not be empty: it would read as kind 0 at frame 0. Events past the 1280th are dropped.
        for (int i = 0; i < 1280; ++i) {
            const std::uint32_t entry = i < static_cast<int>(events.size()) ? events[i] : 0xFFFFFFFFu;
            platform::putUInt32(file.data() + 512 + 4 * i, entry);
        }
        return file + frames;
    }
};

// The kind takes the top four bits and the frame the lower 28, so entry(8, 10000) is 0x80002710.
// The frame is not masked; one of 2^28 or more would spill into the kind.
std::uint32_t entry(std::uint32_t kind, std::uint32_t frame) { return (kind << 28) | frame; }

class TMemoryCardTest : public ::testing::Test {
protected:
    // The previous drive list is saved by swapping in a null one, before useDrives installs the
    // test's own. The folder is declared before the saved list and so already exists when the
    // constructor body creates drives in it.
    TMemoryCardTest() : previous_(platform::setRemovableDrives(nullptr)) { useDrives({"E"}); }
    ~TMemoryCardTest() override { platform::setRemovableDrives(previous_); }

    // Drives are folders below the temporary folder, searched in the order given.
    void useDrives(const std::vector<std::string>& names) {
        std::vector<fs::path> roots;
        for (const std::string& name : names) {
            fs::create_directories(folder_ / name);
            roots.push_back(folder_ / name);
        }
        platform::setRemovableDrives(std::make_shared<platform::FixedRemovableDrives>(roots));
    }
    // The drive's folder must already have been created by useDrives. Writing again under the same
    // name replaces the card, which some tests do while a device is in use.
    fs::path write(const CardImage& card, const std::string& drive = "E", const std::string& name = "ZAZUDI.ECG") {
        const fs::path file = folder_ / drive / name;
        platform::replaceFileAtomically(file, card.bytes());
        return file;
    }
    // A card file of the given size whose sample area is a hole.
    fs::path writeSized(std::uint64_t size) {
        // The valid card is written first, so header and event table are in place before the size
        // changes. A size below 5632 cuts into the event table instead of adding a hole.
        const fs::path file = write(CardImage());
        platform::BinaryFile(file, platform::BinaryFile::Mode::OpenExisting).truncate(size);
        return file;
    }

    test::TempFolder folder_;
    std::shared_ptr<const platform::RemovableDrives> previous_;
};

const std::string kNoCard = "No se encontró ningún dispositivo removible o tarjeta de memoria con grabación Zazudi.";

} // namespace

TEST_F(TMemoryCardTest, HeaderFieldsAreReadAtTheirOffsets) {
    CardImage card;
    // Many of these texts fill their fields to the last byte and touch the next one: the date
    // takes bytes 30 to 40, the serial number 41 to 50, the model 51 to 56, the comments 57 to
    // 132. A field read one byte too wide would show its neighbour's first character. Trailing
    // blanks are part of the expected value.
    const std::pair<const char*, std::pair<int, std::string>> expected[] = {
        {"version", {0, "4.10"}},           {"sampling_rate", {4, "200   "}},  {"channel_count", {10, "2"}},
        {"bits_per_sample", {14, "8"}},     {"resolution", {18, "10"}},        {"rf", {22, "RF1"}},
        {"gain", {26, "1.5 "}},             {"date", {30, "13/12/2024 "}},     {"serial_number", {41, "SN-0012345"}},
        {"model", {51, "ZZ-300"}},          {"checksum", {133, "12345678901"}}, {"battery_factor", {144, "1.025"}},
        {"battery_load", {152, "87%"}},     {"comments", {57, std::string(70, 'c') + "      "}},
    };
    for (const auto& [key, field] : expected) card.fields[field.first] = field.second;
    write(card);
    const TMemoryCardZazudiDevice device;
    for (const auto& [key, field] : expected) EXPECT_EQ(device.getProperty(key), field.second) << key;
    EXPECT_EQ(device.getProperty("device_type"), "memory card");
    EXPECT_EQ(device.getProperty("patient"), "");
    signal::TRecordingFormat format;
    device.getFormat(format);
    EXPECT_EQ(format.channelCount, 3);  // whatever "channel_count" says
    EXPECT_EQ(format.samplingRate, 200);
    EXPECT_EQ(format.bytesPerSample, 1);
    // The card's "resolution" field says 10, yet the format reports 8; the range is the gain taken
    // to both sides of zero.
    EXPECT_EQ(format.resolution, 8);
    EXPECT_EQ(format.minValue, -1.5);
    EXPECT_EQ(format.maxValue, 1.5);
    EXPECT_EQ(device.getFileName(), folder_ / "E" / "ZAZUDI.ECG");
}

TEST_F(TMemoryCardTest, TextsAreSevenBitAndEndAtA0x80Byte) {
    CardImage card;
    // 0xB2 without its top bit is 0x32, the digit 2.
    card.fields[0] = "\xB2";
    // 0x80 without its top bit is zero, which ends the text. The literal is split because C and D
    // are hexadecimal digits and would otherwise be read as part of the escape.
    card.fields[51] = "AB\x80" "CD";
    write(card);
    const TMemoryCardZazudiDevice device;
    EXPECT_EQ(device.getProperty("version"), "2");
    EXPECT_EQ(device.getProperty("model"), "AB");
}

// The rate and gain texts as they are put on the card, with the numbers the format must report for
// them.
struct FormatCase {
    const char* name;
    const char* rate;
    const char* gain;
    int expectedRate;
    double expectedGain;
};

class TMemoryCardFormat : public TMemoryCardTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TMemoryCardFormat, FallsBackOnUnreadableRateAndGain) {
    CardImage card;
    card.fields[4] = GetParam().rate;
    card.fields[26] = GetParam().gain;
    write(card);
    signal::TRecordingFormat format;
    TMemoryCardZazudiDevice().getFormat(format);
    EXPECT_EQ(format.samplingRate, GetParam().expectedRate);
    EXPECT_EQ(format.maxValue, GetParam().expectedGain);
    EXPECT_EQ(format.minValue, -GetParam().expectedGain);
}

// A zero or blank rate falls back to 250, and a gain that is zero, negative, infinite or no number
// falls back to 2.0. The rates 100 and 1000 are the ends of the accepted range. "000360" must give
// 360: read as octal it would be 240. The last argument names each test after its case, so the
// names have to be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    Fields, TMemoryCardFormat,
    ::testing::Values(FormatCase{"Given", "200   ", "1.5 ", 200, 1.5}, FormatCase{"RateZero", "0", "4", 250, 4.0},
                      FormatCase{"RateBlank", "      ", "4", 250, 4.0}, FormatCase{"RateLowest", "100", "4", 100, 4.0},
                      FormatCase{"RateHighest", "  1000", "4", 1000, 4.0}, FormatCase{"RateZeroPadded", "000360", "4", 360, 4.0},
                      FormatCase{"GainZero", "250", "0", 250, 2.0}, FormatCase{"GainLetters", "250", "x1", 250, 2.0},
                      FormatCase{"GainNegative", "250", "-3", 250, 2.0}, FormatCase{"GainInfinite", "250", "inf", 250, 2.0}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Kept as named strings because the cases below hold pointers to them, which are followed when a
// test runs.
const std::string kNotARecorderCard = TMemoryCardZazudiDevice::kNotARecorderCard;
const std::string kRateNotRecordable = TMemoryCardZazudiDevice::kRateNotRecordable;

// A file under the card's name that no recorder wrote, or a rate no recorder records: refused, so
// that its bytes never become a study (they gave studies without beats, or random "beats").
struct RefusedCardCase {
    const char* name;
    int offset;  // of the text written over the valid header
    std::string text;
    const std::string* error;
    // What a failure prints: the case's name, never its bytes (which hold addresses).
    friend void PrintTo(const RefusedCardCase& card, std::ostream* out) { *out << card.name; }
};

class TMemoryCardRefused : public TMemoryCardTest, public ::testing::WithParamInterface<RefusedCardCase> {};

TEST_P(TMemoryCardRefused, HeaderThatNoRecorderWritesIsRefused) {
    CardImage card;
    card.fields[GetParam().offset] = GetParam().text;
    // A full minute of samples, 750 * 60 bytes, so that the one changed header text is the sole
    // reason for a refusal.
    card.frames.assign(750 * 60, '\x05');
    const fs::path file = write(card);
    // Counts the refusals logged for this very file. The log also holds lines of earlier tests, so
    // the count is compared with the one taken before the device is built.
    const auto refusalsLogged = [&] {
        const std::vector<std::string> texts = test::loggedTexts();
        return std::count_if(texts.begin(), texts.end(),
                             [&](const std::string& text) { return text.starts_with("Tarjeta rechazada: " + file.string()); });
    };
    const auto logged = refusalsLogged();
    // Declared outside the try block so that the detail can be checked after the exception is
    // gone.
    std::string detail;
    try {
        TMemoryCardZazudiDevice device;
        FAIL() << "accepted, rate " << device.getProperty("sampling_rate");
    } catch (const platform::ZazudiError& error) {
        EXPECT_EQ(error.what(), *GetParam().error);
        detail = error.detail();
    }
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // detail begins with the file's path.
    EXPECT_EQ(detail.rfind(file.string(), 0), 0u) << detail;
    EXPECT_EQ(refusalsLogged(), logged + 1);
    // The source has to pass on the device's error unchanged, and a refusal must leave the file on
    // the card.
    EXPECT_EQ(errorText([] { TMemoryCardSource(); }), *GetParam().error);
    EXPECT_TRUE(fs::exists(file));
}

// A rate made of digits but outside 100 to 1000 gets the rate error; a rate with other characters,
// or a control character in a text field, means the file is no recorder's card. 0x8A counts as a
// control character because it becomes 0x0A, a line feed, once the top bit is dropped.
INSTANTIATE_TEST_SUITE_P(
    Headers, TMemoryCardRefused,
    ::testing::Values(RefusedCardCase{"RateOne", 4, "1", &kRateNotRecordable},
                      RefusedCardCase{"RateBelowTheLowest", 4, "99    ", &kRateNotRecordable},
                      RefusedCardCase{"RateAboveTheHighest", 4, "1001", &kRateNotRecordable},
                      RefusedCardCase{"RateOfNearlyAMillion", 4, "999999", &kRateNotRecordable},
                      RefusedCardCase{"RateLetters", 4, "abc", &kNotARecorderCard},
                      RefusedCardCase{"RateNegative", 4, "-250", &kNotARecorderCard},
                      RefusedCardCase{"RateFollowedByLetters", 4, "250Hz", &kNotARecorderCard},
                      RefusedCardCase{"ControlCharacterInVersion", 0, "\x01", &kNotARecorderCard},
                      RefusedCardCase{"ControlCharacterInComments", 57, "Holter\x07", &kNotARecorderCard},
                      RefusedCardCase{"DeleteCharacterInModel", 51, "Z\x7F", &kNotARecorderCard},
                      RefusedCardCase{"TopBitControlCharacterInDate", 30, "\x8A", &kNotARecorderCard}),
    [](const ::testing::TestParamInfo<RefusedCardCase>& info) { return std::string(info.param.name); });

TEST_F(TMemoryCardTest, RandomFileUnderTheCardsNameIsRefused) {
    // The seed is fixed, so each run tests the same megabyte of bytes and the result cannot vary
    // by chance.
    std::mt19937 random(44);
    std::string bytes(1 << 20, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    platform::replaceFileAtomically(folder_ / "E" / "ZAZUDI.ECG", bytes);
    EXPECT_EQ(errorText([] { TMemoryCardZazudiDevice(); }), kNotARecorderCard);
}

TEST_F(TMemoryCardTest, RefusalIsReportedInTheUsersLanguage) {
    CardImage card;
    card.fields[4] = "999999";
    write(card);
    platform::translator().setLanguage("en");
    const std::string text = errorText([] { TMemoryCardZazudiDevice(); });
    // Spanish is put back before the check, since the other tests compare with Spanish texts.
    platform::translator().setLanguage("es");
    EXPECT_EQ(text, "The sampling rate of the recording is not one the recorder can record.");
}

TEST_F(TMemoryCardTest, RecordingLengthInHoursAndMinutes) {
    // At 750 bytes per second, 64805632 - 5632 = 64800000 bytes are 86400 seconds, or 24:00.
    // Minutes are cut off, not rounded: 3599 seconds show as 0:59. The 749 bytes in the last case
    // fall one short of another second, so the duration stays 59.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {64805632, "24:00 horas"}, {kDataOffset + 750ull * 3599, "0:59 horas"}, {kDataOffset + 750ull * 59 + 749, "0:00 horas"}};
    for (const auto& [size, text] : cases) {
        writeSized(size);
        const TMemoryCardZazudiDevice device;
        EXPECT_EQ(device.getProperty("recording_length"), text) << size;
        EXPECT_EQ(device.getRecordingDuration(), static_cast<double>((size - kDataOffset) / 750)) << size;
    }
}

TEST_F(TMemoryCardTest, CardFileWithoutSampleAreaHoldsNoRecording) {
    // A file cut inside its event table would give a wrapped, huge duration.
    const fs::path file = writeSized(kDataOffset - 1);
    try {
        TMemoryCardZazudiDevice();
        ADD_FAILURE() << "no exception";
    } catch (const platform::ZazudiError& error) {
        // The user hears of the card that is there and is cut short, not of a missing card.
        EXPECT_EQ(error.what(), "La grabación de la tarjeta de memoria está incompleta: el archivo " + file.string() +
                                    " tiene 5631 bytes, menos que el encabezado del grabador.");
        EXPECT_EQ(error.detail(), file.string() + ": archivo de grabación incompleto (5631 bytes; las muestras "
                                                  "empiezan en el byte 5632)");
    }
    // A file that ends exactly where the samples would start is complete: it is an empty
    // recording, not an error.
    writeSized(kDataOffset);
    EXPECT_EQ(TMemoryCardZazudiDevice().getProperty("recording_length"), "0:00 horas");
}

TEST_F(TMemoryCardTest, PatientEventsInTableOrder) {
    CardImage card;
    // Stop marks do not end the list; battery marks are no patient events.
    card.events = {0xFFFFFFFFu, entry(1, 4000), entry(8, 10000), entry(0, 250), entry(0xC, 20000), entry(2, 25000)};
    write(card);
    const TMemoryCardZazudiDevice device;
    EXPECT_EQ(device.getMaxEventCount(), 1280);
    // getEvents is given no buffer size, so the array has room for getMaxEventCount() entries.
    std::vector<double> times(1280);
    const int before = test::countLogged("Obteniendo lista de eventos. 3 eventos encontrados");
    EXPECT_EQ(device.getEvents(times.data()), 3);
    EXPECT_EQ(std::vector<double>(times.begin(), times.begin() + 3), (std::vector<double>{16.0, 1.0, 100.0}));
    EXPECT_EQ(test::countLogged("Obteniendo lista de eventos. 3 eventos encontrados"), before + 1);
    // The device was built for the earlier card, yet it now reports no events: the table is read
    // from the file on each call.
    write(CardImage());
    EXPECT_EQ(device.getEvents(times.data()), 0);
    EXPECT_GE(test::countLogged("Obteniendo lista de eventos. 0 eventos encontrados"), 1);
}

// An event table with the warning time in seconds and the stop flag that the scan must find in it.
// A warning time of 0.0 also stands for no warning.
struct BatteryCase {
    const char* name;
    std::vector<std::uint32_t> events;
    double warningTime;
    bool stopped;
};

class TMemoryCardBattery : public TMemoryCardTest, public ::testing::WithParamInterface<BatteryCase> {};

TEST_P(TMemoryCardBattery, ScanFindsTheFirstWarningAndTheStop) {
    CardImage card;
    card.events = GetParam().events;
    write(card);
    const TMemoryCardZazudiDevice device;
    EXPECT_EQ(device.getBatteryWarningTime(), GetParam().warningTime);
    EXPECT_EQ(device.isRecordingStopped(), GetParam().stopped);
}

// The scan ends at the first stop mark, and a stop with no warning before it supplies the time
// itself: frame 5000 at 250 per second gives 20.0. In MarksAfterTheStopUnread the stop is at frame
// 0, so the result is 0.0; reading on would have given 30000 / 250 = 120.0. A warning at frame 0
// cannot be told from none, so a later one replaces it.
INSTANTIATE_TEST_SUITE_P(
    EventTables, TMemoryCardBattery,
    ::testing::Values(BatteryCase{"LowBatteryThenStop", {entry(1, 4000), entry(8, 10000), entry(0xC, 20000)}, 40.0, true},
                      BatteryCase{"StopAlone", {entry(0xD, 5000), entry(8, 100)}, 20.0, true},
                      BatteryCase{"MarksAfterTheStopUnread", {entry(0xC, 0), entry(9, 30000)}, 0.0, true},
                      BatteryCase{"MarkAtFrameZeroLeavesItToALaterOne", {entry(8, 0), entry(0xA, 500)}, 2.0, false},
                      BatteryCase{"PatientEventsOnly", {entry(1, 4000), entry(7, 9000)}, 0.0, false},
                      BatteryCase{"Empty", {}, 0.0, false}),
    [](const ::testing::TestParamInfo<BatteryCase>& info) { return std::string(info.param.name); });

TEST_F(TMemoryCardTest, FirstDriveWithARecordingWins) {
    useDrives({"D", "E", "F"});
    CardImage first, second;
    first.fields[51] = "first";
    second.fields[51] = "second";
    write(first, "E", "zazudi.ecg");  // FAT names may show in lower case
    write(second, "F");
    const int before = test::countLogged("Unidad removible encontrada");
    const TMemoryCardZazudiDevice device;
    EXPECT_EQ(device.getProperty("model"), "first");
    // One line is logged per drive looked at: D, which has no card, and E. A third line would mean
    // that the search had gone on to F after finding a recording.
    EXPECT_EQ(test::countLogged("Unidad removible encontrada"), before + 2);
}

TEST_F(TMemoryCardTest, SearchFailures) {
    useDrives({"D"});
    const int before = test::countLogged(
        "Error. No se encontró ningún dispositivo removible o tarjeta de memoria con grabación de Zazudi");
    EXPECT_EQ(errorText([] { TMemoryCardSource(); }), kNoCard);
    EXPECT_EQ(test::countLogged(
                  "Error. No se encontró ningún dispositivo removible o tarjeta de memoria con grabación de Zazudi"),
              before + 1);

    class UnreadableMounts : public platform::RemovableDrives {
    public:
        std::vector<fs::path> roots() const override {
            throw platform::FileError(platform::fileErrors::open, "/proc/self/mounts", EACCES);
        }
    };
    // The fixture's destructor puts the saved drive list back, so this replacement needs no
    // cleanup here.
    platform::setRemovableDrives(std::make_shared<UnreadableMounts>());
    // The mount table's own failure reaches the user, with its file and reason in their words.
    try {
        TMemoryCardZazudiDevice();
        ADD_FAILURE() << "no error";
    } catch (const platform::ZazudiError& error) {
        EXPECT_EQ(platform::userErrorText(error).rfind("No se pudo abrir el archivo /proc/self/mounts: no tiene permiso.\n", 0),
                  0U)
            << platform::userErrorText(error);
    }
    EXPECT_GE(test::countLogged("Error intentando enumerar las unidades de disco de la PC"), 1);
}

TEST_F(TMemoryCardTest, StartDateFromTheFilesCreationOrItsLastChange) {
    writeSized(kDataOffset + 750 * 3600);
    const fs::path file = folder_ / "E" / "ZAZUDI.ECG";
    const TMemoryCardZazudiDevice device;
    const auto created = platform::fileCreationTime(file);
    ASSERT_TRUE(created);
    // A birth time is the start itself. Without one the time is that of the last change, taken as
    // the end of the recording, so its length of 750 * 3600 bytes, one hour, is subtracted.
    const auto start = created->isBirthTime ? created->time : created->time - std::chrono::hours(1);
    const platform::LocalDateTime local = platform::toLocal(start);
    EXPECT_EQ(device.getStartDate(), platform::formatC("%4.4i%2.2i%2.2i%2.2i%2.2i%2.2i", local.year, local.month,
                                                       local.day, local.hour, local.minute, local.second));
}

TEST_F(TMemoryCardTest, DeleteRecording) {
    const fs::path file = write(CardImage());
    TMemoryCardZazudiDevice device;
    const int before = test::countLogged("Borrando la grabación:[" + file.string() + "]");
    EXPECT_TRUE(device.deleteRecording());
    EXPECT_FALSE(fs::exists(file));
    // The second attempt finds no file and returns false, but is logged all the same, hence two
    // more lines below.
    EXPECT_FALSE(device.deleteRecording());
    EXPECT_EQ(test::countLogged("Borrando la grabación:[" + file.string() + "]"), before + 2);
    std::vector<double> times(1280);
    // With the file gone the result is -1, which keeps a failed read apart from the 0 of a card
    // without events.
    EXPECT_EQ(device.getEvents(times.data()), -1);
}

TEST_F(TMemoryCardTest, SourceReadsTheSampleArea) {
    CardImage card;
    card.fields[4] = "200";
    card.fields[152] = "55";
    // The pattern repeats every 253 bytes, which does not divide the 8192 bytes asked for at a
    // time, so a block read twice or left out would show. The 30000 bytes are 10000 frames, 50
    // seconds at 200 per second, and so "0:00 horas".
    for (int i = 0; i < 30000; ++i) card.frames += static_cast<char>(i % 253);
    write(card);
    TMemoryCardSource source;
    EXPECT_EQ(source.getChannelCount(), 3);
    EXPECT_EQ(source.getSamplingRate(), 200);
    EXPECT_EQ(source.getBytesPerSample(), 1);
    EXPECT_EQ(source.getResolution(), 8);
    EXPECT_EQ(source.getMaxValue(), 4.0);
    EXPECT_EQ(source.getProperty("battery_load"), "55");
    EXPECT_EQ(source.getProperty("recording_length"), "0:00 horas");
    source.rewind();
    std::string read;
    std::vector<char> buffer(8192);
    while (source.hasData()) {
        const int got = source.read(buffer.data(), 8192);
        // Has to stop the test: a negative count would turn into a huge length in the append
        // below.
        ASSERT_GE(got, 0);
        read.append(buffer.data(), static_cast<std::size_t>(got));
        EXPECT_LE(source.getProgress(), 100);
    }
    EXPECT_EQ(read, card.frames);
}

TEST_F(TMemoryCardTest, MissingCardIsReportedInTheUsersLanguage) {
    // No drives at all must give the same error as drives without a recording.
    useDrives({});
    platform::translator().setLanguage("en");
    const std::string text = errorText([] { TMemoryCardZazudiDevice(); });
    platform::translator().setLanguage("es");
    EXPECT_EQ(text, "No removable drive or memory card with a Zazudi recording was found.");
}
