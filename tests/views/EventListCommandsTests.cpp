/*
 * Adds, edits and deletes events through the commands and compares the list in memory with what a
 * separate reader finds in the file. The fixture puts a flat signal and an event list into a
 * temporary folder and hangs both on a study, which the commands work on. Rereading after each
 * step shows that a change is written at once.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "BeatTestSupport.h"
#include "TestLog.h"
#include "TestSupport.h"
#include "platform/TDateTime.h"
#include "study/TRawFileZazudiEventList.h"
#include "study/TZazudiStudy.h"
#include "views/EventListCommands.h"

namespace zazudi::views {
namespace {

const double kStart = platform::encodeDateTime(2026, 12, 14, 21, 15, 0, 0);

class EventListCommandsTest : public testing::Test {
protected:
    EventListCommandsTest() {
        signal_ = test::makeFlatSignal(folder_ / "s.ecg", 1, 512000);  // 2048 s, whole blocks
        events_ = std::make_unique<study::TRawFileZazudiEventList>(signal_.get(), file(), 1);
        // The study gets plain pointers; the fixture's unique_ptrs own the signal and the list.
        // commands_ already exists by now, so it has to find them through the study when called.
        study_.signal = signal_.get();
        study_.eventList = events_.get();
    }
    std::filesystem::path file() const { return folder_ / "s.events"; }
    // The event file as another reader finds it now.
    int countInFile() const { return study::TRawFileZazudiEventList(nullptr, file(), 0).getCount(); }
    void add(const char* text, double startS) {
        EventEditorFields fields = commands_.newEventFields();
        fields.description = text;
        // Clock times are in days, so the seconds are divided by 86400; duration and report flag
        // stay as proposed.
        fields.startTime = kStart + startS / 86400.0;
        commands_.addEvent(fields);
    }

    // Declared first and so destroyed last, after the signal and the list whose files lie in it.
    test::TempFolder folder_;
    std::unique_ptr<test::Signal> signal_;
    std::unique_ptr<study::TRawFileZazudiEventList> events_;
    study::TZazudiStudy study_;
    EventListCommands commands_{study_, kStart};
};

TEST_F(EventListCommandsTest, ANewEventAcceptedAsProposedStartsTheRecording) {
    const EventEditorFields fields = commands_.newEventFields();
    EXPECT_EQ(fields.recordingLength, 2048);
    commands_.addEvent(fields);
    ASSERT_EQ(countInFile(), 1);
    const study::TZazudiEvent& event = *events_->getEvent(0);
    EXPECT_EQ(event.time, 0.0);
    EXPECT_EQ(event.duration, 10.0);
    EXPECT_EQ(event.text, "");
    EXPECT_TRUE(event.inReport);
    EXPECT_EQ(test::countLogged("Eventos.Nuevo Posicion: '0.00'"), 1);
    EXPECT_EQ(test::countLogged("Eventos.Nuevo En Informe: Si"), 1);
}

TEST_F(EventListCommandsTest, AnEditKeepsWholeSecondsAndIsWrittenAtOnce) {
    add("Mareo", 30.0);
    // Set directly in the list because the editor's fields hold whole seconds. fieldsOf cuts 12.7
    // to 12, and saving the fields otherwise unchanged writes 12.0.
    events_->getEvent(0)->duration = 12.7;
    EventEditorFields fields = *commands_.fieldsOf(0);
    EXPECT_EQ(fields.duration, 12);
    EXPECT_DOUBLE_EQ(fields.startTime, kStart + 30.0 / 86400.0);
    commands_.changeEvent(0, fields);
    EXPECT_EQ(events_->getEvent(0)->time, 30.0);
    EXPECT_EQ(events_->getEvent(0)->duration, 12.0);
    study::TRawFileZazudiEventList reread(nullptr, file(), 0);
    EXPECT_EQ(reread.getEvent(0)->duration, 12.0);
    // Index 1 is past the single event and yields no fields.
    EXPECT_FALSE(commands_.fieldsOf(1));
}

// A deletion reaches the file at once, not with a later save.
TEST_F(EventListCommandsTest, ADeletionIsInTheFileAtOnce) {
    add("a", 1.0);
    add("b", 2.0);
    add("c", 3.0);
    // Removes the middle one, so the check that "c" moved up to index 1 means something.
    commands_.deleteEvent(1);
    ASSERT_EQ(countInFile(), 2);
    study::TRawFileZazudiEventList reread(nullptr, file(), 0);
    EXPECT_EQ(reread.getEvent(0)->text, "a");
    EXPECT_EQ(reread.getEvent(1)->text, "c");
    EXPECT_EQ(test::countLogged("Eventos.Evento eliminado"), 1);
    // With two events left, index 5 doesn't exist and the call changes nothing.
    commands_.deleteEvent(5);
    EXPECT_EQ(countInFile(), 2);
}

} // namespace
} // namespace zazudi::views
