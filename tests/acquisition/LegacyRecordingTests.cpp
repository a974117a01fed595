// The recordings of the earlier product generation: their 235-byte header of Windows-1252 fields,
// the folder listing, the recording start composed from the header's date and time, and the
// records and source the import makes of a file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "acquisition/LegacyHeader.h"
#include "acquisition/LegacyRecording.h"
#include "platform/FileIO.h"
#include "platform/ZazudiError.h"
#include "signal/TSource.h"

namespace zazudi::acquisition {
namespace {

namespace fs = std::filesystem;

// The header's fields in file order, with their offsets and widths.
enum Field { kDate, kTime, kName, kAddress, kCity, kPhone, kInstitution, kHospitalId, kGender, kAge, kWeight, kDoctor };
constexpr std::array<std::size_t, 12> kOffsets = {0, 11, 17, 50, 83, 116, 133, 158, 169, 180, 191, 202};
constexpr std::array<std::size_t, 12> kWidths = {11, 6, 33, 33, 33, 17, 25, 11, 11, 11, 11, 33};

// A recording file: the header with the given Windows-1252 bytes per field (not NUL-ended when they
// fill the field), cut to `size` bytes, or followed by the frames from byte 2700.
struct LegacyFile {
    std::array<std::string, 12> fields;
    std::string frames;
    std::size_t size = 0;  // 0: the whole header area and the frames

    std::string bytes() const {
        std::string out(static_cast<std::size_t>(kLegacyDataOffset), '\0');
        for (std::size_t i = 0; i < fields.size(); ++i) out.replace(kOffsets[i], fields[i].size(), fields[i]);
        out += frames;
        if (size > 0) out.resize(size);
        return out;
    }
    fs::path write(const fs::path& file) const {
        platform::replaceFileAtomically(file, bytes());
        return file;
    }
};

// Ten seconds at 100 Hz: the shortest recording the import analyses.
const std::string kTenSeconds(3 * 100 * 10, '\x05');

LegacyFile recording(const std::string& date, const std::string& time, const std::string& name) {
    LegacyFile file;
    file.fields[kDate] = date;
    file.fields[kTime] = time;
    file.fields[kName] = name;
    file.frames = kTenSeconds;
    return file;
}

// ---- the header --------------------------------------------------------------------------------

TEST(LegacyHeader, FieldsLieWhereTheFileHasThem) {
    const std::vector<std::string> texts = {"25-12-2005", "14:30",    "Ana", "Calle 1", "Rosario", "555-1234",
                                            "Hospital",   "HC-7",     "F",   "54",      "61",      "Dr. Ruiz"};
    LegacyFile file;
    for (std::size_t i = 0; i < file.fields.size(); ++i) file.fields[i] = texts[i];
    const test::TempFolder folder;
    LegacyHeader h;
    ASSERT_TRUE(readLegacyHeader(file.write(folder / "r"), h));
    const std::vector<std::string> read = {
        legacyText(h.recordingDate), legacyText(h.recordingTime), legacyText(h.patientName),
        legacyText(h.address),       legacyText(h.city),          legacyText(h.phoneNumber),
        legacyText(h.institutionName), legacyText(h.hospitalID),  legacyText(h.gender),
        legacyText(h.patientAge),    legacyText(h.patientWeight), legacyText(h.doctorName)};
    EXPECT_EQ(read, texts);
}

TEST(LegacyHeader, TextsEndAtTheirNulAndWithinTheirWidth) {
    struct Row {
        const char* name;
        std::string nameField;  // Windows-1252 bytes of the patient's name (33 wide)
        std::string cityField;  // and of the field after it but one
        std::string name_;      // as read, UTF-8
        std::string city;
    };
    const Row rows[] = {
        {"Windows1252", "Mu\xF1oz \x80 \x93x\x94", "Le\xF3n", "Muñoz € “x”", "León"},
        // The last byte of a field is forced to NUL: a field filled to its width keeps width - 1 bytes
        // and never runs into the next one.
        {"FullField", std::string(33, 'A'), std::string(33, 'B'), std::string(32, 'A'), std::string(32, 'B')},
        {"NulInside", std::string("Ana\0Luz", 7), "", "Ana", ""},
        {"Empty", "", "", "", ""},
    };
    const test::TempFolder folder;
    for (const Row& row : rows) {
        LegacyFile file;
        file.fields[kName] = row.nameField;
        file.fields[kCity] = row.cityField;
        file.fields[kAddress] = "calle";
        LegacyHeader header;
        ASSERT_TRUE(readLegacyHeader(file.write(folder / row.name), header)) << row.name;
        EXPECT_EQ(legacyText(header.patientName), row.name_) << row.name;
        EXPECT_EQ(legacyText(header.city), row.city) << row.name;
        EXPECT_EQ(legacyText(header.address), "calle") << row.name;
    }
}

TEST(LegacyHeader, ShortFileLeavesTheFieldsItLacksEmpty) {
    const test::TempFolder folder;
    LegacyFile file = recording("25-12-2005", "14:30", "Ana Luz");
    file.fields[kDoctor] = "Dr. Ruiz";
    // The name is cut after "Ana"; nothing of the fields after it is in the file.
    file.size = kOffsets[kName] + 3;
    LegacyHeader header;
    ASSERT_TRUE(readLegacyHeader(file.write(folder / "short"), header));
    EXPECT_EQ(legacyText(header.recordingDate), "25-12-2005");
    EXPECT_EQ(legacyText(header.patientName), "Ana");
    EXPECT_EQ(legacyText(header.doctorName), "");

    platform::replaceFileAtomically(folder / "empty", "");
    ASSERT_TRUE(readLegacyHeader(folder / "empty", header));
    EXPECT_EQ(legacyText(header.recordingDate), "");
}

TEST(LegacyHeader, FileThatCannotBeOpenedIsRefused) {
    const test::TempFolder folder;
    LegacyHeader header;
    EXPECT_FALSE(readLegacyHeader(folder / "none", header));
    EXPECT_FALSE(readLegacyHeader(folder.path(), header));
}

// ---- the recording start -----------------------------------------------------------------------

TEST(LegacyRecordingStart, ComposedFromDateAndTime) {
    const struct {
        const char* date;
        const char* time;
        const char* text;
        bool valid;
    } rows[] = {
        {"25-12-2005", "14:30", "20051225143000", true},
        {"29-02-2024", "00:00", "20240229000000", true},
        {"31-12-9999", "23:59", "99991231235900", true},
        {"31-02-2005", "14:30", "20050231143000", false},
        {"29-02-2023", "10:00", "20230229100000", false},
        {"25-12-2005", "24:00", "20051225240000", false},
        {"25-12-2005", "12:60", "20051225126000", false},
        {"00-00-0000", "00:00", "00000000000000", false},
        // Another separator stops the parts: month and year stay empty.
        {"25/12/2005", "14:30", "25143000", false},
        // A single digit takes the separator as its second character, so the rest stays empty.
        {"5-12-2005", "14:30", "5-143000", false},
        {"25-12-2005", "9:30", "200512259:00", false},
        // Blanks before a part are skipped; a part ends at a blank.
        {" 25- 12- 2005", " 14: 30", "20051225143000", true},
        {"25-12-20 5", "14:30", "2012251430" "00", false},
        {"", "", "00", false},
    };
    for (const auto& row : rows) {
        const LegacyRecordingStart start = composeRecordingStart(row.date, row.time);
        EXPECT_EQ(start.text, row.text) << row.date << ' ' << row.time;
        EXPECT_EQ(start.valid, row.valid) << row.date << ' ' << row.time;
    }
}

// ---- the listing -------------------------------------------------------------------------------

TEST(LegacyListing, EveryRegularFileByName) {
    const test::TempFolder folder;
    recording("25-12-2005", "14:30", "  Ana P\xE9rez  ").write(folder / "b.dat");
    recording("01-02-2003", "08:05", "Luis").write(folder / "A.DAT");
    // Any file may be a recording: a text file is listed with what its first bytes hold.
    platform::replaceFileAtomically(folder / "notes.txt", "hola");
    platform::replaceFileAtomically(folder / ".hidden", "");
    fs::create_directory(folder / "sub");
    recording("25-12-2005", "14:30", "in a sub-folder").write(folder / "sub" / "c.dat");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);

    const std::vector<LegacyListRow> rows = listLegacyRecordings(folder.path());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].fileName, ".hidden");
    EXPECT_EQ(rows[0].recorded, " ");
    EXPECT_EQ(rows[1].fileName, "A.DAT");
    EXPECT_EQ(rows[1].patient, "Luis");
    EXPECT_EQ(rows[1].recorded, "01-02-2003 08:05");
    EXPECT_EQ(rows[2].fileName, "b.dat");
    EXPECT_EQ(rows[2].patient, "Ana Pérez");
    EXPECT_EQ(rows[2].recorded, "25-12-2005 14:30");
    EXPECT_EQ(rows[3].fileName, "notes.txt");
    EXPECT_EQ(rows[3].recorded, "hola ");
}

TEST(LegacyListing, MissingOrEmptyFolderListsNothing) {
    const test::TempFolder folder;
    EXPECT_TRUE(listLegacyRecordings(folder.path()).empty());
    EXPECT_TRUE(listLegacyRecordings(folder / "none").empty());
}

// ---- the import's records and source -----------------------------------------------------------

TEST(LegacyInput, RecordsFromTheHeader) {
    LegacyFile file = recording("25-12-2005", "14:30", "  Ana");
    file.fields[kAddress] = "Calle 1";
    file.fields[kCity] = "Le\xF3n";
    file.fields[kPhone] = "555";
    file.fields[kInstitution] = "Hospital";
    file.fields[kHospitalId] = "HC-7";
    file.fields[kGender] = "F";
    file.fields[kAge] = "54";
    file.fields[kWeight] = "61";
    file.fields[kDoctor] = "Dr. Ruiz";
    const test::TempFolder folder;
    const workflow::RecordingInput input = legacyRecordingInput(file.write(folder / "r"));
    EXPECT_FALSE(input.recordingStartReplaced);

    const database::PatientData& patient = input.patient;
    // Stored as the header has it; only the list trims the name.
    EXPECT_EQ(patient.name, "  Ana");
    EXPECT_EQ(patient.address, "Calle 1");
    EXPECT_EQ(patient.city, "León");
    EXPECT_EQ(patient.phoneNumber, "555");
    EXPECT_EQ(patient.hospitalID, "HC-7");
    EXPECT_EQ(patient.gender, "F");
    EXPECT_TRUE(patient.surname.empty());
    EXPECT_EQ(patient.id, 0);

    const database::StudyData& study = input.study;
    EXPECT_EQ(study.status, database::NEW_STUDY);
    EXPECT_EQ(study.patientAge, "54");
    EXPECT_EQ(study.patientWeight, "61");
    EXPECT_EQ(study.institutionName, "Hospital");
    EXPECT_EQ(study.doctorName, "Dr. Ruiz");
    EXPECT_EQ(study.recordingDateTime, "20051225143000");
    EXPECT_EQ(study.studyDateTime.str().size(), 14u);
    EXPECT_EQ(study.ECGSampleFormat, "signed char");
    EXPECT_EQ(study.ECGSamplingRate, "100");
    EXPECT_EQ(study.ECGChannels, "3");
    EXPECT_EQ(study.ECGResolution, "8");
    EXPECT_EQ(study.ECGGainMin, "-4");
    EXPECT_EQ(study.ECGGainMax, "+4");
    EXPECT_TRUE(study.ECGChannelNames.empty());
    EXPECT_TRUE(study.ECGChannelGains.empty());
    EXPECT_FALSE(study.PaceMakerFlag);
}

TEST(LegacyInput, InvalidRecordingStartIsReplaced) {
    const test::TempFolder folder;
    for (const char* date : {"31-02-2005", "25/12/2005", ""}) {
        const workflow::RecordingInput input = legacyRecordingInput(recording(date, "14:30", "Ana").write(folder / "r"));
        EXPECT_TRUE(input.recordingStartReplaced) << date;
        EXPECT_EQ(input.study.recordingDateTime, "20010101000000") << date;
    }
}

TEST(LegacyInput, SourceReadsThreeChannelsAt100HzFromByte2700) {
    LegacyFile file = recording("25-12-2005", "14:30", "Ana");
    const std::string first("\x01\x02\x03\xFF\xFE\xFD\x7F", 7);
    file.frames = first + kTenSeconds;
    const test::TempFolder folder;
    workflow::RecordingInput input = legacyRecordingInput(file.write(folder / "r"));
    signal::TSource& source = *input.source;
    EXPECT_EQ(source.getChannelCount(), 3);
    EXPECT_EQ(source.getSamplingRate(), 100);
    EXPECT_EQ(source.getBytesPerSample(), 1);
    source.rewind();
    std::string read(16, '\0');
    const int n = source.read(read.data(), static_cast<int>(read.size()));
    ASSERT_EQ(n, 16);
    EXPECT_EQ(read.substr(0, first.size()), first);
}

// Any file of the folder may be listed as a recording: a header alone, or a text file, makes no
// study.
TEST(LegacyInput, FileWithTooFewFramesToAnalyseIsRefused) {
    const test::TempFolder folder;
    LegacyFile file = recording("25-12-2005", "14:30", "Ana");
    for (const std::size_t bytes : {std::size_t{0}, kTenSeconds.size() - 1}) {
        file.frames = kTenSeconds.substr(0, bytes);
        const fs::path written = file.write(folder / "r");
        try {
            legacyRecordingInput(written);
            ADD_FAILURE() << bytes << " bytes: no error";
        } catch (const platform::ZazudiError& error) {
            EXPECT_EQ(error.what(), "La grabación " + written.string() + " dura " + (bytes == 0 ? "0" : "9") +
                                        " segundos: se necesitan al menos 10 segundos de ECG para analizarla.");
        }
    }
}

TEST(LegacyInput, VanishedFileThrowsBeforeAnythingIsMade) {
    const test::TempFolder folder;
    try {
        legacyRecordingInput(folder / "gone");
        FAIL() << "no error";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "No se pudo abrir el archivo");
    }
}

} // namespace
} // namespace zazudi::acquisition
