/*
 * Drives the event list view over three events kept in a file in a temporary folder. The fixture
 * saves them, ties them to a study and hands it to the frame, with a callback in place of the edit
 * dialog and scripted answers to the delete question. The tests sort, select, edit, add and
 * delete, then check the rows of the tree, the file read afresh, or both.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QHeaderView>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "BeatTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "study/TRawFileZazudiEventList.h"
#include "study/TZazudiStudy.h"
#include "views/TFrameEvents.h"

namespace zazudi::views {
namespace {

// Events "c", "a", "b" at 0, 10 and 20 s with durations 120, 5 and 30 s.
class TFrameEventsTest : public testing::Test {
protected:
    TFrameEventsTest() {
        signal_ = test::makeFlatSignal(folder_ / "s.ecg", 1, 250 * 120);
        events_ = std::make_unique<study::TRawFileZazudiEventList>(signal_.get(), file(), 1);
        const std::vector<std::pair<const char*, double>> made{{"c", 120}, {"a", 5}, {"b", 30}};
        for (std::size_t i = 0; i < made.size(); ++i) {
            study::TZazudiEvent* event = events_->addEvent();
            event->setText(made[i].first);
            event->time = 10.0 * static_cast<double>(i);
            event->duration = made[i].second;
        }
        events_->save();
        study_.recordingDateTime = "20261214211500";
        study_.signal = signal_.get();
        study_.eventList = events_.get();
        // The fields are copied before the description changes, so edited_ holds what the frame
        // offered while the frame gets "editado" back. Returning true accepts the edit.
        frame_.setEventEditor([this](EventEditorFields& fields) {
            edited_.push_back(fields);
            fields.description = "editado";
            return true;
        });
        frame_.setStudy(&study_);
    }
    // The body runs before any member is destroyed, so the frame lets go while study_, events_ and
    // signal_ still exist.
    ~TFrameEventsTest() override { frame_.setStudy(nullptr); }

    std::filesystem::path file() const { return folder_ / "s.events"; }
    std::vector<std::string> column(int c) const {
        std::vector<std::string> texts;
        for (int row = 0; row < frame_.rowCount(); ++row)
            texts.push_back(frame_.listEvents().topLevelItem(row)->text(c).toStdString());
        return texts;
    }
    // Reads through a second list object, so a change left only in the memory of events_ would not
    // show here.
    std::vector<std::string> textsInFile() const {
        study::TRawFileZazudiEventList reread(nullptr, file(), 0);
        std::vector<std::string> texts;
        for (int i = 0; i < reread.getCount(); ++i) texts.push_back(reread.getEvent(i)->text);
        return texts;
    }

    test::TempFolder folder_;
    std::unique_ptr<test::Signal> signal_;
    std::unique_ptr<study::TRawFileZazudiEventList> events_;
    study::TZazudiStudy study_;
    // Member order matters: scopedPrompts_ is initialised from prompts_, and frame_, declared
    // after both, is destroyed while the scripted prompts are still in place.
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scopedPrompts_{prompts_};
    TFrameEvents frame_;
    std::vector<EventEditorFields> edited_;
};

TEST_F(TFrameEventsTest, ListsTheEventsInTheirOrderNoneSelected) {
    EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"c", "a", "b"}));
    // The recording starts at 21:15:00 and "a" lies 10 s into it.
    EXPECT_EQ(column(2)[1], "14/12/2026 21:15:10");
    EXPECT_EQ(column(3), (std::vector<std::string>{"120", "5", "30"}));
    EXPECT_FALSE(frame_.actionEdit().isEnabled());
    EXPECT_FALSE(frame_.actionDelete().isEnabled());
    EXPECT_TRUE(frame_.actionNew().isEnabled());
}

TEST_F(TFrameEventsTest, TitleClicksSortNumbersThenTurnRound) {
    frame_.listEvents().header()->sectionClicked(3);
    // 120, 30, 5 is both the falling order of the values and the rising order of the texts; the
    // second click reverses it.
    EXPECT_EQ(column(3), (std::vector<std::string>{"120", "30", "5"}));
    frame_.listEvents().header()->sectionClicked(3);
    EXPECT_EQ(column(3), (std::vector<std::string>{"5", "30", "120"}));
}

TEST_F(TFrameEventsTest, NumberColumnFirstAscendingThenDescending) {
    frame_.sortBy(0);
    // The list already stood in this order, so it takes the second call, which turns it round, to
    // show that the first one sorted ascending.
    EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2", "3"}));
    frame_.sortBy(0);
    EXPECT_EQ(column(0), (std::vector<std::string>{"3", "2", "1"}));
}

// After a sort by description the first row is event 2 ("a"): selecting, editing and deleting it
// act on that event.
TEST_F(TFrameEventsTest, AfterASortTheRowsCommandsHitItsEvent) {
    frame_.sortBy(1);
    ASSERT_EQ(column(1), (std::vector<std::string>{"a", "b", "c"}));
    frame_.selectRow(0);
    // The result is the zero-based place in the event list, not the row: rows a, b, c stand for
    // events 1, 2, 0.
    EXPECT_EQ(frame_.selectedEvent(), 1);
    ASSERT_TRUE(frame_.actionEdit().isEnabled());
    frame_.actionEdit().trigger();
    ASSERT_EQ(edited_.size(), 1u);
    EXPECT_EQ(edited_[0].description, "a");
    // Sorting moves rows only; the file keeps the order of the list.
    EXPECT_EQ(textsInFile(), (std::vector<std::string>{"c", "editado", "b"}));

    frame_.sortBy(1);  // descending: "editado", "c", "b"
    ASSERT_EQ(column(1), (std::vector<std::string>{"editado", "c", "b"}));
    frame_.selectRow(1);
    EXPECT_EQ(frame_.selectedEvent(), 0);
    // Set before the trigger, because the question comes up while the action runs.
    prompts_->answer(platform::MessageButton::Yes);
    frame_.actionDelete().trigger();
    EXPECT_EQ(textsInFile(), (std::vector<std::string>{"editado", "b"}));
    EXPECT_EQ(frame_.rowCount(), 2);
    EXPECT_FALSE(frame_.actionDelete().isEnabled());
}

TEST_F(TFrameEventsTest, NoToTheQuestionKeepsTheEvent) {
    frame_.selectRow(1);
    prompts_->answer(platform::MessageButton::No);
    frame_.deleteEvent();
    EXPECT_EQ(events_->getCount(), 3);
    // Comparing the whole vector also proves that the question was asked just once.
    EXPECT_EQ(prompts_->messages(), std::vector<std::string>{"¿Eliminar el evento seleccionado?"});
}

TEST_F(TFrameEventsTest, ANewEventIsWrittenAndListed) {
    frame_.actionNew().trigger();
    ASSERT_EQ(edited_.size(), 1u);
    // A new event reaches the editor with a duration of 10 already filled in.
    EXPECT_EQ(edited_[0].duration, 10);
    EXPECT_EQ(textsInFile(), (std::vector<std::string>{"c", "a", "b", "editado"}));
    EXPECT_EQ(column(4)[3], "si");
}

// A study without recording date, or with one that is no date, opens the view: times count from
// midnight.
TEST(TFrameEvents, AnUnsetOrBrokenRecordingDateOpensTheView) {
    for (const char* date : {"00000000000000", "2026AB14211500"}) {
        test::TempFolder folder;
        study::TRawFileZazudiEventList events(nullptr, folder / "s.events", 1);
        // With no usable date the base is day zero of TDateTime, 30/12/1899 at midnight, so 90 s
        // read as 00:01:30.
        events.addEvent()->time = 90.0;
        study::TZazudiStudy study;
        study.recordingDateTime = date;
        study.eventList = &events;
        TFrameEvents frame;
        frame.setStudy(&study);
        ASSERT_EQ(frame.rowCount(), 1) << date;
        EXPECT_EQ(frame.listEvents().topLevelItem(0)->text(2).toStdString(), "30/12/1899 00:01:30") << date;
        frame.setStudy(nullptr);
    }
}

} // namespace
} // namespace zazudi::views
