/*
 * Exercises the event list against the exact bytes of its file. The record helper builds the
 * expected or damaged bytes, the fixture puts them in a temporary folder, and a list opened on
 * that file is compared with them in both directions. Mode 1 starts a new file and mode 0 reads an
 * existing one; changes reach the disk through save, close or the destructor. The parameterized
 * suites cover files that end early and records whose values are out of range.
 */
#include <gtest/gtest.h>

#include <limits>

#include "FailWrites.h"
#include "TestSupport.h"
#include "platform/FileIO.h"
#include "platform/LittleEndian.h"
#include "study/TRawFileZazudiEventList.h"

using namespace zazudi;
using study::TRawFileZazudiEventList;

namespace {

constexpr std::size_t kRecord = TRawFileZazudiEventList::kRecordSize;

// One record as the Windows program wrote it; the text field is filled from the given bytes.
std::string record(double time, double duration, const std::string& textField, std::uint8_t inReport) {
    platform::ByteWriter writer;
    writer.float64(time);
    writer.float64(duration);
    std::string field = textField;
    // Pads short text with zero bytes and cuts longer text, so a record always has 8 + 8 + 256 + 1
    // = 273 bytes.
    field.resize(TRawFileZazudiEventList::kTextFieldSize, '\0');
    writer.raw(field);
    writer.uint8(inReport);
    return writer.take();
}

class EventListTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder_ / "00000003.events"; }
    std::string content() const { return platform::readWholeFile(file()); }
    void writeContent(const std::string& bytes) const { platform::replaceFileAtomically(file(), bytes); }

    test::TempFolder folder_;
};

} // namespace

TEST_F(EventListTest, NewEventsTakeTheCountAsIdAndKeepItWhenOthersGo) {
    TRawFileZazudiEventList events(nullptr, file(), 1);
    for (int i = 0; i < 3; ++i) events.addEvent();
    const study::TZazudiEvent* first = events.getEvent(0);
    EXPECT_EQ(first->time, 0.0);
    EXPECT_EQ(first->duration, 0.0);
    EXPECT_EQ(first->text, "");
    EXPECT_TRUE(first->inReport);

    // Deletion goes by position, not by id: the ids 0, 1, 2 become 0, 2.
    events.deleteEvent(1);
    ASSERT_EQ(events.getCount(), 2);
    EXPECT_EQ(events.getEvent(1)->id, 2);
    // The count is 2 again, so the new event repeats an id already in the list. Ids are therefore
    // not unique and can't be used to look up an event.
    EXPECT_EQ(events.addEvent()->id, 2);
    events.deleteEvent(0);
    EXPECT_EQ(events.getEvent(0)->id, 2);
    EXPECT_EQ(events.getEvent(1)->id, 2);

    EXPECT_EQ(events.getEvent(-1), nullptr);
    EXPECT_EQ(events.getEvent(events.getCount()), nullptr);
    // Positions outside the list are ignored without an error.
    events.deleteEvent(-1);
    events.deleteEvent(events.getCount());
    EXPECT_EQ(events.getCount(), 2);
}

TEST_F(EventListTest, OpenModes) {
    writeContent(record(1, 2, "old", 1));
    {
        // Mode 1 empties the file as soon as the list is built, before any save.
        TRawFileZazudiEventList created(nullptr, file(), 1);
        EXPECT_EQ(created.getCount(), 0);
        EXPECT_EQ(content(), "");
    }
    EXPECT_EQ(content(), "") << "a list saved with no events leaves an empty file";
    EXPECT_EQ(TRawFileZazudiEventList(nullptr, file(), 0).getCount(), 0);

    // Turns the outcome of opening into text, so that each failure can be compared by its message.
    const auto errorOf = [](const std::filesystem::path& path, int mode) -> std::string {
        try {
            TRawFileZazudiEventList events(nullptr, path, mode);
        } catch (const platform::ZazudiError& error) {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(errorOf(file(), 2), "invalid open mode");
    EXPECT_EQ(errorOf(folder_ / "missing.events", 0), "error opening file");
    EXPECT_EQ(errorOf(folder_ / "no" / "folder.events", 1), "error creating file");
}

TEST_F(EventListTest, EventsRoundTripAsRecordsInListOrder) {
    {
        TRawFileZazudiEventList events(nullptr, file(), 1);
        study::TZazudiEvent* chest = events.addEvent();
        chest->time = 3600.5;
        chest->duration = 30;
        chest->setText("Dolor");
        study::TZazudiEvent* note = events.addEvent();
        note->time = 7.25;
        note->setText("Mareo – 5 € “leve”");
        note->inReport = false;
        events.close();
    }
    // The file keeps one Windows-1252 byte per character, while the text in memory is UTF-8: the
    // dash becomes 0x96, the euro sign 0x80 and the quotes 0x93 and 0x94. The later event time
    // comes first, which shows that saving doesn't sort.
    EXPECT_EQ(content(), record(3600.5, 30, "Dolor", 1) + record(7.25, 0, "Mareo \x96 5 \x80 \x93leve\x94", 0));
    TRawFileZazudiEventList events(nullptr, file(), 0);
    ASSERT_EQ(events.getCount(), 2);
    EXPECT_EQ(events.getEvent(0)->time, 3600.5);
    EXPECT_EQ(events.getEvent(0)->duration, 30);
    EXPECT_EQ(events.getEvent(0)->text, "Dolor");
    EXPECT_TRUE(events.getEvent(0)->inReport);
    // The id isn't part of the record; on reading, the second record gets 1.
    EXPECT_EQ(events.getEvent(1)->id, 1);
    EXPECT_EQ(events.getEvent(1)->text, "Mareo – 5 € “leve”");
    EXPECT_FALSE(events.getEvent(1)->inReport);
}

TEST_F(EventListTest, LongDescriptionsAreCutToTheFieldOnACharacterBoundary) {
    // 250 + 10 characters, 280 bytes of UTF-8: a cut at 255 bytes of UTF-8 would split a "€".
    const std::string text = std::string(250, 'a') + "€€€€€€€€€€";
    {
        TRawFileZazudiEventList events(nullptr, file(), 1);
        events.addEvent()->setText(text);
        EXPECT_EQ(events.getEvent(0)->text, text) << "memory keeps any length";
        events.save();
    }
    const std::string bytes = content();
    ASSERT_EQ(bytes.size(), kRecord);
    // The text starts at byte 16, after two doubles. The limit counts encoded bytes: 250 letters
    // and five one-byte euro signs make 255, and the last byte of the field stays zero.
    EXPECT_EQ(bytes.substr(16, 256), std::string(250, 'a') + std::string(5, '\x80') + '\0');
    TRawFileZazudiEventList events(nullptr, file(), 0);
    EXPECT_EQ(events.getEvent(0)->text, std::string(250, 'a') + "€€€€€");
}

TEST_F(EventListTest, AFullTextFieldIsReadWithinItsWidth) {
    // The first text fills all 256 bytes and has no terminating zero, so a reader that looked for
    // one would run on into the inReport byte and the next record.
    writeContent(record(1, 1, std::string(256, 'x'), 1) + record(2, 2, "next", 0));
    TRawFileZazudiEventList events(nullptr, file(), 0);
    ASSERT_EQ(events.getCount(), 2);
    EXPECT_EQ(events.getEvent(0)->text, std::string(256, 'x'));
    EXPECT_TRUE(events.getEvent(0)->inReport);
    EXPECT_EQ(events.getEvent(1)->text, "next");
}

namespace {

// One length of a file that ends inside its second record, with what the list should make of it.
// Fields that didn't arrive whole take the values of a new event: duration 0, no text, inReport
// true.
struct CutCase {
    const char* name;
    std::size_t lastRecordBytes;  // bytes of the second record present
    int count;
    double duration;              // of the second event when present
    const char* text;
    bool inReport;
    bool damaged;
};

// GoogleTest finds this overload by the argument's type and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const CutCase& row, std::ostream* out) { *out << row.name; }

class EventListCut : public EventListTest, public ::testing::WithParamInterface<CutCase> {};

} // namespace

TEST_P(EventListCut, AFileCutShortKeepsTheWholeRecordsAndTheWholeFieldsOfTheLast) {
    const CutCase& row = GetParam();
    // The second record is written with inReport 0, so a true result in a row shows the default
    // and not a value read from the file.
    writeContent(record(1, 1, "first", 1) + record(5, 6, "second", 0).substr(0, row.lastRecordBytes));
    TRawFileZazudiEventList events(nullptr, file(), 0);
    EXPECT_EQ(events.damaged(), row.damaged);
    ASSERT_EQ(events.getCount(), row.count);
    EXPECT_EQ(events.getEvent(0)->text, "first");
    if (row.count < 2) return;
    const study::TZazudiEvent* last = events.getEvent(1);
    EXPECT_EQ(last->time, 5);
    EXPECT_EQ(last->duration, row.duration);
    EXPECT_EQ(last->text, row.text);
    EXPECT_EQ(last->inReport, row.inReport);
}

// The fields end at bytes 8, 16, 272 and 273. With 7 bytes the start is incomplete and the event
// is dropped; with 8 it is kept. At 271 the letters of "second" are all there, yet the text is
// dropped because its field lacks one byte. A file that ends between records can't be told from a
// shorter list, so 0 bytes isn't damage.
INSTANTIATE_TEST_SUITE_P(Records, EventListCut,
                         ::testing::Values(CutCase{"NothingMore", 0, 1, 0, "", true, false},
                                           CutCase{"PartOfTheStart", 7, 1, 0, "", true, true},
                                           CutCase{"TheStart", 8, 2, 0, "", true, true},
                                           CutCase{"PartOfTheDuration", 15, 2, 0, "", true, true},
                                           CutCase{"TheDuration", 16, 2, 6, "", true, true},
                                           CutCase{"PartOfTheText", 271, 2, 6, "", true, true},
                                           CutCase{"TheText", 272, 2, 6, "second", true, true},
                                           CutCase{"Whole", 273, 2, 6, "second", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A record that no writer makes, between two whole ones: the list keeps what came before it.
struct UnwrittenCase {
    const char* name;
    std::string record;
    bool damaged;
};

void PrintTo(const UnwrittenCase& row, std::ostream* out) { *out << row.name; }

class EventListUnwritten : public EventListTest, public ::testing::WithParamInterface<UnwrittenCase> {};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

TEST_P(EventListUnwritten, EndsTheListThereAndMarksTheFileDamaged) {
    const UnwrittenCase& row = GetParam();
    writeContent(record(1, 1, "first", 1) + row.record + record(9, 9, "after", 0));
    TRawFileZazudiEventList events(nullptr, file(), 0);
    EXPECT_EQ(events.damaged(), row.damaged);
    // A bad record ends the reading, so the intact one after it is lost too and one event remains.
    // An accepted record gives all three.
    ASSERT_EQ(events.getCount(), row.damaged ? 1 : 3);
    EXPECT_EQ(events.getEvent(0)->text, "first");
}

// The limit applies to the size of a value whatever its sign: a duration of -2.0e7 is refused,
// while 1.0e7 passes. A small negative start is accepted. Eight 0xff bytes read as a double are
// not a number, so the garbage record already fails at its start.
INSTANTIATE_TEST_SUITE_P(
    Records, EventListUnwritten,
    ::testing::Values(UnwrittenCase{"StartNotANumber", record(kNaN, 1, "x", 1), true},
                      UnwrittenCase{"StartInfinite", record(-kInfinity, 1, "x", 1), true},
                      UnwrittenCase{"StartBeyondAnyRecording", record(2.0e7, 1, "x", 1), true},
                      UnwrittenCase{"DurationNotANumber", record(1, kNaN, "x", 1), true},
                      UnwrittenCase{"DurationBeyondAnyRecording", record(1, -2.0e7, "x", 0), true},
                      UnwrittenCase{"InReportNeitherZeroNorOne", record(1, 1, "x", 2), true},
                      UnwrittenCase{"GarbageBytes", std::string(kRecord, '\xff'), true},
                      // A patient's mark in the first seconds starts before the recording.
                      UnwrittenCase{"StartBeforeTheRecording", record(-4.5, 10, "x", 0), false},
                      UnwrittenCase{"LongestRecording", record(172800, 1.0e7, "x", 1), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventListTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    TRawFileZazudiEventList events(nullptr, file(), 1);
    events.addEvent()->setText("kept");
    events.save();
    const std::string saved = content();
    events.addEvent()->setText("lost");
    {
        test::FailWrites failure;
        // Both ways of saving have to throw and leave the earlier bytes in place. Reading the file
        // back still works here because the hook fails write operations only.
        for (const auto operation : {&TRawFileZazudiEventList::save, &TRawFileZazudiEventList::close}) {
            try {
                (events.*operation)();
                FAIL() << "the failed save was not reported";
            } catch (const platform::ZazudiError& error) {
                EXPECT_STREQ(error.what(), "error writing file");
            }
            EXPECT_EQ(content(), saved);
        }
    }
    // The failed saves took nothing from memory, so the unsaved event is still in the list.
    EXPECT_EQ(events.getCount(), 2);
}

TEST_F(EventListTest, DestructionSavesUnlessTheListWasClosed) {
    {
        TRawFileZazudiEventList events(nullptr, file(), 1);
        events.addEvent()->setText("saved by the destructor");
    }
    EXPECT_EQ(content(), record(0, 0, "saved by the destructor", 1));
    {
        TRawFileZazudiEventList events(nullptr, file(), 0);
        events.getEvent(0)->setText("closed");
        events.close();
        // After close the list can still be changed in memory, but its destructor no longer
        // writes, so this text doesn't reach the file.
        events.getEvent(0)->setText("after closing");
    }
    EXPECT_EQ(content(), record(0, 0, "closed", 1));
    {
        // Declared before the list so that it is destroyed after it: the write failure is still in
        // force when the list's destructor saves. That destructor has to keep the error to itself,
        // since an exception leaving it would end the program.
        test::FailWrites failure;
        TRawFileZazudiEventList events(nullptr, file(), 0);
        events.addEvent();
    }
    EXPECT_EQ(content(), record(0, 0, "closed", 1)) << "a failed save in the destructor kept the old file";
}
