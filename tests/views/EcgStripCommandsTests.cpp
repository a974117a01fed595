/*
 * Drives the strip's beat, class, RR and event commands on a review study and reads the outcome
 * back from the beats, the classification, the log and the event file. Two observers sit on the
 * same study, and their counts show how often a command notified. Beats are picked by time or from
 * the study's lists of false and unclassified beats, so the tests don't rest on fixed ids. A
 * parameterised suite on the same fixture covers which popup entries a selection enables.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ReviewStudy.h"
#include "TestLog.h"
#include "WorkflowTestSupport.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "platform/TDateTime.h"
#include "study/TRawFileZazudiEventList.h"
#include "study/TZazudiEvent.h"
#include "views/EcgStripCommands.h"
#include "views/EventEditorFields.h"
#include "views/EventEntryRules.h"

namespace zazudi::views {
namespace {

// The logged lines that begin with the prefix, in order.
std::vector<std::string> linesBeginning(const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& line : test::loggedTexts()) {
        // A search limited to position 0 can match only at the start, so a prefix found later in a
        // line doesn't count.
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
}

class EcgStripCommandsTest : public testing::Test {
protected:
    // The observer is added in the body, once second_ has been constructed; it is declared after
    // review_.
    EcgStripCommandsTest() : review_(db_.database()), commands_(review_.study) { review_.study.addObserver(&second_); }

    // Returns a copy, so a beat has to be fetched again after a command to see its change.
    beats::TBeat beat(std::int32_t id) { return review_.beat(id); }
    // Takes the beat the study gives for that time, whatever its class: at 3700 s it belongs to
    // the subtype class.
    std::int32_t normalBeatAfter(double timeS) { return review_.beatAt(timeS); }

    // Declaration order matters: review_ is built from db_, and commands_ from the study inside
    // review_.
    test::WorkflowDatabase db_;
    test::ReviewStudy review_;
    test::CountingObserver second_;
    EcgStripCommands commands_;
};

TEST_F(EcgStripCommandsTest, DeletingThreeBeatsLogsThemInIdOrderAndNotifiesOnce) {
    const std::int32_t first = normalBeatAfter(100.0);
    // The ids are listed out of order, so the ascending log lines can't simply repeat the order
    // written here.
    commands_.deleteBeats({first + 2, first, first + 1});
    const std::vector<std::string> lines = linesBeginning("ECG.Falso latido: ");
    // Stops the test before lines.end() - 3 could point ahead of the first line. Comparing just
    // the last three leaves room for earlier lines with the same prefix.
    ASSERT_GE(lines.size(), 3u);
    const std::vector<std::string> last(lines.end() - 3, lines.end());
    EXPECT_EQ(last, (std::vector<std::string>{"ECG.Falso latido: '" + std::to_string(first) + "'",
                                              "ECG.Falso latido: '" + std::to_string(first + 1) + "'",
                                              "ECG.Falso latido: '" + std::to_string(first + 2) + "'"}));
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(beat(first + k).valid);
    // Three beats, one notification: the command reports the whole batch, not each beat.
    EXPECT_EQ(review_.observer.changed, 1);
    EXPECT_EQ(second_.changed, 1);
    EXPECT_FALSE(review_.study.resultsValid);
}

TEST_F(EcgStripCommandsTest, DeletingNothingStillMarksTheResultsOutOfDate) {
    commands_.deleteBeats({});
    EXPECT_EQ(review_.observer.changed, 1);
    EXPECT_FALSE(review_.study.resultsValid);
}

TEST_F(EcgStripCommandsTest, WalkStopsAtABeatThatCannotBeRead) {
    const std::int32_t last = review_.beatList->getCount() - 1;
    // last is the highest id in the list, so the two after it don't exist. The beat before the
    // stop stays deleted and the observers still hear of it once.
    commands_.deleteBeats({last, last + 1, last + 2});
    EXPECT_FALSE(beat(last).valid);
    EXPECT_EQ(review_.observer.changed, 1);
}

TEST_F(EcgStripCommandsTest, RestoringAFalseBeatMakesItABeatAgain) {
    const std::int32_t falseBeat = review_.falseBeats.front();
    commands_.restoreBeats({falseBeat});
    EXPECT_TRUE(beat(falseBeat).valid);
    EXPECT_GE(beat(falseBeat).classId, 0);
    EXPECT_EQ(review_.observer.changed, 1);
}

// The third beat's RR was annulled: the walk stops there, the first two are moved each into a
// class of its own with the label, and the results are out of date all the same.
TEST_F(EcgStripCommandsTest, ReclassifyStopsAtTheBeatWithoutRR) {
    const std::int32_t first = normalBeatAfter(200.0);
    // Prepares the third beat. The update and the zeroed counters that follow make the checks
    // below show the effect of reclassifyBeats, not of this call.
    review_.study.deleteRR(first + 2, false);
    review_.study.updateResults(nullptr);
    review_.observer.changed = second_.changed = 0;
    // Kept to show that the walk ends at the third beat: had it merely passed over that one, the
    // fourth would have changed class too.
    const std::int32_t fourthClass = beat(first + 3).classId;
    const int classesBefore = review_.classCount();
    commands_.reclassifyBeats({first, first + 1, first + 2, first + 3}, 1);  // V
    const std::int32_t a = beat(first).classId;
    const std::int32_t b = beat(first + 1).classId;
    EXPECT_NE(a, review_.normalClass);
    EXPECT_NE(b, review_.normalClass);
    EXPECT_NE(a, b);
    EXPECT_EQ(review_.classification->getClass(a)->getBeatCount(), 1);
    EXPECT_EQ(review_.classification->getClass(b)->getBeatCount(), 1);
    EXPECT_EQ(review_.classification->getClass(a)->getLabel(), "V");
    EXPECT_EQ(review_.classification->getClass(b)->getLabel(), "V");
    EXPECT_EQ(beat(first + 3).classId, fourthClass);
    // One new class for each of the two moved beats, and none for the third and fourth.
    EXPECT_EQ(review_.classCount(), classesBefore + 2);
    EXPECT_FALSE(review_.study.resultsValid);
    EXPECT_EQ(review_.observer.changed, 1);
    EXPECT_EQ(second_.changed, 1);
}

TEST_F(EcgStripCommandsTest, ReclassifyRestoresAFalseBeatFirst) {
    const std::int32_t falseBeat = review_.falseBeats.front();
    // A precondition: reclassifying stops at a beat without RR, so a false beat lacking one would
    // fail here for another reason.
    ASSERT_GT(beat(falseBeat).getValue(beats::TBeat::RR), 0.0);
    commands_.reclassifyBeats({falseBeat}, 0);
    const beats::TBeat moved = beat(falseBeat);
    EXPECT_TRUE(moved.valid);
    // Has to hold before the id is used to look up the class, whose count of 1 shows that the beat
    // got a class of its own.
    ASSERT_GT(moved.classId, 0);
    EXPECT_EQ(review_.classification->getClass(moved.classId)->getBeatCount(), 1);
}

TEST_F(EcgStripCommandsTest, ReclassifyClassLabelsTheCurrentBeatsWholeClassOnly) {
    const std::int32_t subtypeBeat = normalBeatAfter(3700.0);
    // Makes sure that the beat at 3700 s is in the subtype class; otherwise the label checks would
    // look at the wrong class.
    ASSERT_EQ(beat(subtypeBeat).classId, review_.subtypeClass);
    commands_.reclassifyClass(subtypeBeat, 2);  // F
    EXPECT_EQ(review_.classification->getClass(review_.subtypeClass)->getLabel(), "F");
    EXPECT_EQ(review_.classification->getClass(review_.normalClass)->getLabel(), "N");
    const std::int32_t unclassified = review_.unclassifiedBeats.front();
    // Zeroed so that the first call isn't counted. An unclassified beat has no class to label, so
    // the second call must notify nobody.
    review_.observer.changed = 0;
    commands_.reclassifyClass(unclassified, 2);
    EXPECT_EQ(review_.observer.changed, 0);
}

TEST_F(EcgStripCommandsTest, AnnulAndRestoreRRFollowEachOther) {
    const std::int32_t id = normalBeatAfter(300.0);
    EXPECT_TRUE(commands_.canDeleteRR(id));
    EXPECT_FALSE(commands_.canRestoreRR(id));
    commands_.deleteRR(id);
    EXPECT_FALSE(commands_.canDeleteRR(id));
    EXPECT_TRUE(commands_.canRestoreRR(id));
    commands_.restoreRR(id);
    EXPECT_TRUE(commands_.canDeleteRR(id));
    // A false beat offers neither action, and -1, which stands for no beat, can't have its RR
    // annulled.
    EXPECT_FALSE(commands_.canDeleteRR(review_.falseBeats.front()));
    EXPECT_FALSE(commands_.canRestoreRR(review_.falseBeats.front()));
    EXPECT_FALSE(commands_.canDeleteRR(-1));
    // The can... queries above were asked repeatedly, yet each action appears in the log once.
    EXPECT_EQ(test::countLogged("ECG.Anular RR del latido '" + std::to_string(id) + "'"), 1);
    EXPECT_EQ(test::countLogged("ECG.Restaurar RR del latido '" + std::to_string(id) + "'"), 1);
}

struct PopupCase {
    const char* name;
    // Also the index into ids in the test, which gives the current beat.
    int selection;  // 0 none, 1 normal, 2 unclassified, 3 false, 4 annulled RR, 5 several
    EcgPopupState expected;
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in a second such base.
class EcgPopupTest : public EcgStripCommandsTest, public testing::WithParamInterface<PopupCase> {};

TEST_P(EcgPopupTest, EnablesByTheSelection) {
    const std::int32_t normal = normalBeatAfter(400.0);
    // Five beats on, clear of normal and normal + 1, which the Normal and Several rows select.
    review_.study.deleteRR(normal + 5, false);
    const std::int32_t ids[] = {-1, normal, review_.unclassifiedBeats.front(), review_.falseBeats.front(), normal + 5, normal};
    const int row = GetParam().selection;
    std::set<int> selected;
    // Row 0 matches neither branch and leaves the selection empty, with -1 as the current beat.
    if (row == 5) {
        selected = {normal, normal + 1};
    } else if (row > 0) {
        selected = {ids[row]};
    }
    const EcgPopupState state = commands_.popupState(selected, ids[row]);
    const EcgPopupState& expected = GetParam().expected;
    EXPECT_EQ(state.reclassifyClass, expected.reclassifyClass);
    EXPECT_EQ(state.reclassifyBeat, expected.reclassifyBeat);
    EXPECT_EQ(state.deleteBeat, expected.deleteBeat);
    EXPECT_EQ(state.restoreBeat, expected.restoreBeat);
    EXPECT_EQ(state.plural, expected.plural);
}

// An unclassified beat loses just the first flag of a normal one, and an annulled RR leaves just
// the third. The last flag is set for Several alone, where the fourth is set as well although both
// selected beats are ordinary ones.
INSTANTIATE_TEST_SUITE_P(Selections, EcgPopupTest,
                         testing::Values(PopupCase{"None", 0, {false, false, false, false, false}},
                                         PopupCase{"Normal", 1, {true, true, true, false, false}},
                                         PopupCase{"Unclassified", 2, {false, true, true, false, false}},
                                         PopupCase{"False", 3, {false, false, false, true, false}},
                                         PopupCase{"AnnulledRR", 4, {false, false, true, false, false}},
                                         PopupCase{"Several", 5, {false, true, true, true, true}}),
                         [](const testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.name); });

TEST_F(EcgStripCommandsTest, LabelsListTheBasicTypesThenTheSubtypes) {
    // The position in this list is the number the reclassify commands take: 1 gives "V" and 2
    // gives "F".
    EXPECT_EQ(commands_.labels(), (std::vector<std::string>{"N", "V", "F", "S", "P", "U", "N/sub"}));
}

// The strip at 12:00:00 of a recording that began at 10:00:00, 20 s across.
TEST_F(EcgStripCommandsTest, SavedEventLiesAtTheExactSecondsInOneRecord) {
    const double start = platform::encodeDateTime(2026, 12, 14, 10, 0, 0, 0);
    EventEditorFields fields = EcgStripCommands::eventProposal(start, 7200.0, 20.0, test::ReviewStudy::kRecordingS);
    EXPECT_DOUBLE_EQ(fields.startTime, platform::encodeDateTime(2026, 12, 14, 12, 0, 0, 0));
    EXPECT_EQ(fields.duration, 20);
    EXPECT_EQ(fields.recordingLength, 7800);
    EXPECT_TRUE(fields.showInReport);
    EXPECT_TRUE(fields.description.empty());
    fields.description = "Mareo";
    fields.showInReport = false;
    // The fields hold a clock time, so the recording's start is needed to turn 12:00:00 back into
    // 7200 s. The checks below compare exactly, so no rounding error from the day fraction may
    // remain.
    commands_.saveEvent(fields, start);
    const std::filesystem::path file = review_.folder / "00000001.events";
    // One event makes the file exactly one record long, with nothing before or after it.
    EXPECT_EQ(std::filesystem::file_size(file), study::TRawFileZazudiEventList::kRecordSize);
    study::TRawFileZazudiEventList reread(review_.signal.get(), file, 0);
    ASSERT_EQ(reread.getCount(), 1);
    EXPECT_EQ(reread.getEvent(0)->time, 7200.0);
    EXPECT_EQ(reread.getEvent(0)->duration, 20.0);
    EXPECT_EQ(reread.getEvent(0)->text, "Mareo");

    // The last strip shows past the end: the proposal stops at the end, where the editor allows it.
    const EventEditorFields last = EcgStripCommands::eventProposal(start, 7790.5, 20.0, 7800.0);
    // 7800 - 7790.5 leaves 9.5 s, cut to 9 whole seconds; rounding up to 10 would run past the
    // end.
    EXPECT_EQ(last.duration, 9);
    EXPECT_TRUE(checkEventEntry(eventStartText(last.startTime), "9", start, 7800).accepted());
    EXPECT_FALSE(reread.getEvent(0)->inReport);
    // Saving an event doesn't count as a change of the beats, so the observer isn't notified.
    EXPECT_EQ(review_.observer.changed, 0);
    EXPECT_EQ(test::countLogged("ECG.Nuevo evento.Posicion: '7200.00'"), 1);
    EXPECT_EQ(test::countLogged("ECG.Nuevo evento.En Informe: No"), 1);
}

} // namespace
} // namespace zazudi::views
