/*
 * Exercises the ECG strip view in a real, active window: showing beats, keys and menus that edit
 * them, jumping to a clock time, scales and filters, and saving events. The fixture prepares a
 * review study, and open() then creates the view and binds it, so a test that needs another
 * recording date sets it before open(). Edits made through the view are checked on the study
 * itself. Menu items take their enabled state when the popup opens, and the keyboard shortcuts
 * depend on that state.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "ReviewStudy.h"
#include "ScriptedPrompts.h"
#include "TestLog.h"
#include "WorkflowTestSupport.h"
#include "beats/TBeat.h"
#include "beats/TBeatClassification.h"
#include "components/TLinearEcgDisplay.h"
#include "platform/Prompts.h"
#include "study/TRawFileZazudiEventList.h"
#include "views/EventEditorFields.h"
#include "views/TFrameECG.h"
#include "workflow/WholeRecording.h"

namespace zazudi::views {
namespace {

// The study's recording behind what a strip shows unfiltered: the strip reads it through a signal
// of its own that makes the last partial block readable; none behind a filter's output.
signal::TSignal* recordingBehind(signal::TSignal* shown) {
    // A null strip signal and a filter's output both give null here, so a test that expects null
    // has to check separately that the strip has a signal.
    const auto* whole = dynamic_cast<workflow::WholeRecording*>(shown);
    return whole ? whole->getInput() : nullptr;
}

// The ECG strip view alone in a shown, active window, bound to the review study.
class TFrameECGTest : public testing::Test {
protected:
    // The view is not made here, which leaves a test free to change the study before open().
    TFrameECGTest()
        : review_(db_.database()), prompts_(std::make_shared<test::ScriptedPrompts>()), scopedPrompts_(prompts_) {}
    ~TFrameECGTest() override { frame_.reset(); }

    void open() {
        frame_ = std::make_unique<TFrameECG>(db_.database());
        frame_->resize(1000, 300);
        frame_->setStudy(&review_.study);
        frame_->show();
        frame_->activateWindow();
        // Key presses and shortcuts go to the active window, so the tests wait for it instead of
        // relying on show() alone.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    }
    components::LinearEcgControl& strip() { return frame_->ecgDisplay().control(); }
    void select(const std::set<int>& ids, int current) {
        // The current beat first: making a beat current selects it alone.
        strip().setSelectedBeatId(current);
        strip().setSelectedBeats(ids);
    }
    // Opens the strip's popup menu (its items are enabled for the selection) and closes it again.
    void openAndClosePopup() {
        // Events are processed after opening, so the menu has prepared its items, and after
        // hiding, so the strip can take keys again.
        frame_->popupMenu().popup(frame_->mapToGlobal(QPoint(10, 10)));
        QApplication::processEvents();
        frame_->popupMenu().hide();
        QApplication::processEvents();
    }
    void pressOnStrip(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // Shortcuts are matched against the widget with the focus; the strip has to hold it before
        // the key is sent.
        frame_->ecgDisplay().setFocus();
        QApplication::processEvents();
        QTest::keyClick(&frame_->ecgDisplay(), key, modifiers);
        QApplication::processEvents();
    }

    test::WorkflowDatabase db_;
    test::ReviewStudy review_;
    std::shared_ptr<test::ScriptedPrompts> prompts_;
    platform::ScopedPrompts scopedPrompts_;
    std::unique_ptr<TFrameECG> frame_;
};

// The parameter is the recording date as the study holds it.
class TFrameECGDateTest : public TFrameECGTest, public testing::WithParamInterface<const char*> {};

// A recording date that is unset or not a date opens the view with clock times from midnight.
TEST_P(TFrameECGDateTest, OpensWhateverTheRecordingDate) {
    review_.study.recordingDateTime = GetParam();
    open();
    EXPECT_EQ(frame_->recordingStart(), 0.0);
    EXPECT_EQ(frame_->ecgDisplay().state().signalStart, 0.0);
    EXPECT_EQ(recordingBehind(frame_->ecgDisplay().state().signal), review_.study.signal);
    frame_->showBeat(review_.beatAt(60.0));
    EXPECT_EQ(frame_->selectedBeatId(), review_.beatAt(60.0));
}

// All zeros, then month 13 with day 99 and hour 25, then a text that is no number at all.
INSTANTIATE_TEST_SUITE_P(Dates, TFrameECGDateTest, testing::Values("00000000000000", "20261399251500", "hoy"));

TEST_F(TFrameECGTest, HearsTheStudyOnlyWhileBound) {
    // The review study may have observers of its own, so the counts are relative to this one.
    // Unbinding and destroying the view must each take it off the list, or the study would notify
    // a view that is gone.
    const std::size_t before = review_.study.observers.size();
    open();
    EXPECT_EQ(review_.study.observers.size(), before + 1);
    frame_->setStudy(nullptr);
    EXPECT_EQ(review_.study.observers.size(), before);
    frame_->setStudy(&review_.study);
    EXPECT_EQ(review_.study.observers.size(), before + 1);
    frame_.reset();
    EXPECT_EQ(review_.study.observers.size(), before);
}

TEST_F(TFrameECGTest, ShowBeatCentresItsFiducialPointOfTheFirstChannel) {
    open();
    QSignalSpy selected(frame_.get(), &TFrameECG::selectBeat);
    const std::int32_t id = review_.beatAt(1000.0);
    frame_->showBeat(id);
    const double fiducial = review_.beat(id).getMeasure(0, beats::TBeat::Fiducial);
    // Half the visible time lies before the beat: with 20 s visible, a fiducial point at 1000 s
    // would put the start at 990 s.
    EXPECT_DOUBLE_EQ(strip().state().startTime, fiducial - 0.5 * strip().state().visibleTime);
    EXPECT_EQ(selected.count(), 1);
    // Showing the beat already selected emits no second signal. The id past the end of the list,
    // below, leaves the selection as it was.
    frame_->showBeat(id);
    EXPECT_EQ(selected.count(), 1);
    frame_->showBeat(review_.beatList->getCount() + 5);
    EXPECT_EQ(frame_->selectedBeatId(), id);
}

TEST_F(TFrameECGTest, DeleteKeyMakesTheSelectedBeatsFalseWithOneNotice) {
    open();
    const std::int32_t first = review_.beatAt(100.0);
    select({first, first + 1, first + 2}, first);
    // Cleared here so that notices from opening and selecting do not count; three beats made false
    // must then give a single one.
    review_.observer.changed = 0;
    pressOnStrip(Qt::Key_Delete, Qt::NoModifier);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(review_.beat(first + k).valid);
    EXPECT_EQ(review_.observer.changed, 1);
}

// The menu last opened on a false beat disabled "Reclasificar latido": Ctrl+V on the strip then
// does nothing, until the menu opens on a beat that enables it again.
TEST_F(TFrameECGTest, ReclassifyKeyFollowsTheMenuAsLastOpened) {
    open();
    const std::int32_t falseBeat = review_.falseBeats.front();
    select({falseBeat}, falseBeat);
    openAndClosePopup();
    EXPECT_FALSE(frame_->reclassifyBeatMenu().isEnabled());
    EXPECT_TRUE(frame_->restoreItem().isEnabled());
    EXPECT_FALSE(frame_->deleteItem().isEnabled());
    EXPECT_FALSE(frame_->deleteRRAction().isEnabled());
    EXPECT_FALSE(frame_->restoreRRAction().isEnabled());
    // Counted before the key, since a reclassification that went through could create a class even
    // if the beat kept its own.
    const int classes = review_.classCount();
    pressOnStrip(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(review_.beat(falseBeat).classId, -1);
    EXPECT_EQ(review_.classCount(), classes);

    const std::int32_t normal = review_.beatAt(500.0);
    select({normal}, normal);
    openAndClosePopup();
    pressOnStrip(Qt::Key_V, Qt::ControlModifier);
    const std::int32_t moved = review_.beat(normal).classId;
    EXPECT_NE(moved, review_.normalClass);
    // Checked before getClass(), because an unclassified beat has -1, which would also differ from
    // the normal class.
    ASSERT_GT(moved, 0);
    EXPECT_EQ(std::string(review_.classification->getClass(moved)->getLabel()), "V");
}

TEST_F(TFrameECGTest, MenuListsTheLabelsWithTheSixShortcuts) {
    open();
    // Added after the view was opened, so the label shows up only if the menu lists the labels
    // anew.
    review_.classification->addSubtypeLabel(1, "nuevo");
    openAndClosePopup();
    const QList<QAction*> items = frame_->reclassifyBeatMenu().actions();
    ASSERT_EQ(items.size(), 8);
    EXPECT_EQ(items[7]->text(), QStringLiteral("V/nuevo"));
    EXPECT_EQ(items[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
    EXPECT_EQ(items[4]->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    EXPECT_TRUE(items[7]->shortcut().isEmpty());
    // In Qt a key shared by two enabled actions is ambiguous and triggers neither, so the class
    // menu must carry no shortcuts of its own.
    for (QAction* item : frame_->reclassifyClassMenu().actions()) EXPECT_TRUE(item->shortcut().isEmpty());
}

TEST_F(TFrameECGTest, SeveralBeatsGiveThePluralCaptions) {
    open();
    const std::int32_t first = review_.beatAt(700.0);
    select({first, first + 1}, first + 1);
    openAndClosePopup();
    EXPECT_EQ(frame_->reclassifyBeatMenu().title(), QStringLiteral("Reclasificar latidos"));
    EXPECT_FALSE(frame_->reclassifyClassMenu().isEnabled());
    // With several beats selected both items are enabled, unlike the single false beat above,
    // which could only be restored.
    EXPECT_TRUE(frame_->deleteItem().isEnabled());
    EXPECT_TRUE(frame_->restoreItem().isEnabled());
}

TEST_F(TFrameECGTest, JumpMovesToTheTypedTimeOrSaysItIsNotValid) {
    review_.study.recordingDateTime = "20261214211500";
    open();
    QLineEdit& edit = frame_->jumpEdit();
    edit.setText(QStringLiteral("22:00"));
    edit.setModified(true);
    frame_->jumpToTime();
    // From 21:15 to 22:00 is 45 minutes, 2700 s.
    EXPECT_DOUBLE_EQ(strip().state().startTime, 2700.0);
    EXPECT_FALSE(edit.isModified());
    // Neither an impossible hour nor an empty edit moves the strip, and each brings its own
    // message.
    for (const char* typed : {"25:00", ""}) {
        edit.setText(QString::fromLatin1(typed));
        edit.setModified(true);
        frame_->jumpToTime();
        EXPECT_DOUBLE_EQ(strip().state().startTime, 2700.0) << typed;
    }
    EXPECT_EQ(prompts_->messages(), (std::vector<std::string>{"La hora ingresada no es válida",
                                                              "La hora ingresada no es válida"}));
    EXPECT_EQ(test::countLogged("ECG.Ir a horario: '25:00'"), 1);
}

TEST_F(TFrameECGTest, ScalesAndFilterChoicesReachTheSettings) {
    open();
    EXPECT_EQ(frame_->settings().amplitudeText, "10");
    // The recording is at 250 Hz: the filtered ECG starts off.
    EXPECT_FALSE(frame_->settings().filteredEcg);
    frame_->scaleBox().setCurrentText(QStringLiteral("20"));
    EXPECT_EQ(frame_->settings().amplitudeText, "20");
    // Twice the amplitude text of 10 halves the height unit: 10 / 20 = 0.5.
    EXPECT_DOUBLE_EQ(strip().state().heightUnit, 0.5);
    frame_->timeScaleBox().setCurrentText(QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(strip().state().visibleTime, 20.0);
    frame_->filteredButton().click();
    EXPECT_TRUE(frame_->settings().filteredEcg);
    // Behind the filter recordingBehind() finds nothing, so it differs from the study's signal; a
    // second click brings the recording back.
    EXPECT_NE(recordingBehind(strip().state().signal), review_.study.signal);
    frame_->filteredButton().click();
    EXPECT_EQ(recordingBehind(strip().state().signal), review_.study.signal);
}

// A study at another rate opens on the filtered ECG, and the strip shows the filters' output,
// made for that rate, not the recording under a button that says otherwise.
TEST_F(TFrameECGTest, StudyAtAnotherRateOpensOnItsFilteredEcg) {
    // One minute at 360 Hz with a pulse at the start of each second: frames 0 to 19 of every 360
    // are at 60, the rest at 0.
    study::TZazudiStudy& study = db_.createStudy(360, 360 * 60, [](int, int frame) {
        return static_cast<signed char>(frame % 360 < 20 ? 60 : 0);
    });
    frame_ = std::make_unique<TFrameECG>(db_.database());
    frame_->setStudy(&study);
    EXPECT_TRUE(frame_->settings().filteredEcg);
    // Needed before the next check, which a strip without any signal would also pass.
    ASSERT_NE(strip().state().signal, nullptr);
    EXPECT_EQ(recordingBehind(strip().state().signal), nullptr);
    EXPECT_EQ(strip().state().signal->getSamplingRate(), 360);
    frame_->filteredButton().click();
    EXPECT_FALSE(frame_->settings().filteredEcg);
    EXPECT_EQ(recordingBehind(strip().state().signal), study.signal);
}

// The strip at 12:00:00 of a recording begun at 10:00:00, 20 s across: the editor proposes that,
// and OK writes one record at exactly 7200 s.
TEST_F(TFrameECGTest, SavedEventIsOneRecordAtTheStripsStart) {
    review_.study.recordingDateTime = "20261214100000";
    open();
    // Saving is possible once an event editor has been set.
    EXPECT_FALSE(frame_->saveEventButton().isEnabled());
    EventEditorFields proposed;
    // Keeps the proposal as it came, then changes the description and returns true, as OK would.
    frame_->setEventEditor([&proposed](EventEditorFields& fields) {
        proposed = fields;
        fields.description = "Dolor";
        return true;
    });
    ASSERT_TRUE(frame_->saveEventButton().isEnabled());
    // Makes the strip 20 s across, which is the duration the editor is offered.
    frame_->timeScaleBox().setCurrentText(QStringLiteral("12.5"));
    strip().setStartTime(7200.0);
    QSignalSpy saved(frame_.get(), &TFrameECG::newEvent);
    frame_->saveEventButton().click();
    EXPECT_EQ(proposed.duration, 20);
    // The editor's times are in days: 7200 / 86400 is a twelfth of a day after the recording's
    // start. The stored event, checked below, counts seconds from that start instead.
    EXPECT_EQ(proposed.startTime, frame_->recordingStart() + 7200.0 / 86400.0);
    EXPECT_EQ(saved.count(), 1);
    const std::filesystem::path file = review_.folder / "00000001.events";
    EXPECT_EQ(std::filesystem::file_size(file), study::TRawFileZazudiEventList::kRecordSize);
    ASSERT_EQ(review_.study.eventList->getCount(), 1);
    EXPECT_EQ(review_.study.eventList->getEvent(0)->time, 7200.0);
    EXPECT_EQ(review_.study.eventList->getEvent(0)->text, "Dolor");

    // Returning false is a cancel: no signal, and the list stays at one event.
    frame_->setEventEditor([](EventEditorFields&) { return false; });
    frame_->saveEventButton().click();
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(review_.study.eventList->getCount(), 1);
}

} // namespace
} // namespace zazudi::views
