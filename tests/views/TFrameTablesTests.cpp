/*
 * Tests the hourly tables and the one-row editor opened on them, from filling the cells to saving
 * what was typed. An edit runs in a fixed order: a row is selected in the shown table, the editor
 * opens on it, cellEdited() takes text by column, and endEdit() or closeEdit() reads, saves and
 * closes, or leaves the editor open when a value cannot be read or written. Typed values are
 * overrides laid over the computed ones, so the tests look at the cells, at the overrides in
 * hours_.edited and at what savedResults() returns. Messages and questions go to scripted prompts.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <optional>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "HourlyStudy.h"
#include "FailWrites.h"
#include "ScopedFormatSettings.h"
#include "ScriptedPrompts.h"
#include "platform/TDateTime.h"
#include "views/TFrameTables.h"

namespace zazudi::views {
namespace {

// The overrides are looked up by this joined key, while HourlyStudy::set() takes its two halves as
// separate arguments.
constexpr const char* kPauses = "PAUSE/PAUSE_COUNT_PER_HOUR";

// The user's locale of the editing tests: a decimal comma.
class SpanishLocale {
public:
    // previous_ is initialised before this body runs, so it holds the default locale from before
    // the change.
    SpanishLocale() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    ~SpanishLocale() { QLocale::setDefault(previous_); }
    // A copy would put the old locale back when it is destroyed, while the original still needs
    // the Spanish one.
    SpanishLocale(const SpanishLocale&) = delete;
    SpanishLocale& operator=(const SpanishLocale&) = delete;

private:
    QLocale previous_;
};

// The order of the members matters: the locale and format settings are in place before frame_
// fills its tables, and frame_, declared last, is destroyed before the study and the prompts it
// uses.
class TFrameTablesTest : public testing::Test {
protected:
    TFrameTablesTest() : hours_(24) {
        // These three values are the computed ones the tests start from: hour 5 has a minimum rate
        // of 52 and a PVC count of 2.6, and hour 7 has 4 ST events in channel index 1. They are
        // set before setStudy(), so the first fill shows them.
        hours_.set("HEART_RATE", "MIN_BPM_PER_HOUR", 5, 52.0);
        hours_.set("PVC", "TOTAL_COUNT_PER_HOUR", 5, 2.6);
        hours_.setChannel("ST", "EVENT_COUNT_PER_HOUR", 1, 7, 4.0);
        frame_.setStudy(&hours_.study);
    }
    ~TFrameTablesTest() override { frame_.setStudy(nullptr); }

    // A cell without an item reads as empty text, so a missing item fails the comparison instead
    // of ending the run on a null pointer.
    QString cell(HourlyTable which, int row, int column) const {
        const QTableWidgetItem* item = frame_.table(which).item(row, column);
        return item ? item->text() : QString();
    }
    // Selects the row of the shown table as a click does, and opens the editor on it.
    void editRow(HourlyTable which, int row) {
        // The table is shown first, because a row selected in a hidden table does not enable
        // editing.
        frame_.showTable(which);
        frame_.table(which).selectRow(row);
        frame_.openEditor();
    }

    SpanishLocale locale_;
    ScopedFormatSettings comma_{commaSettings()};
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scopedPrompts_{prompts_};
    test::HourlyStudy hours_;
    TFrameTables frame_;
};

TEST_F(TFrameTablesTest, ShowsTheGeneralTableWithOneRowPerHour) {
    // isVisibleTo() is asked because the frame itself is not shown here, which would make
    // isVisible() false for both tables.
    EXPECT_TRUE(frame_.table(HourlyTable::General).isVisibleTo(&frame_));
    EXPECT_FALSE(frame_.table(HourlyTable::ST).isVisibleTo(&frame_));
    EXPECT_EQ(frame_.table(HourlyTable::General).columnCount(), 15);
    EXPECT_EQ(frame_.table(HourlyTable::Bradycardia).columnCount(), 5);
    EXPECT_EQ(frame_.table(HourlyTable::ST).columnCount(), 13);
    for (const HourlyTable which : {HourlyTable::General, HourlyTable::Bradycardia, HourlyTable::ST})
        EXPECT_EQ(frame_.table(which).rowCount(), 24);
    EXPECT_EQ(cell(HourlyTable::General, 0, 0), "10.23");  // the locale's time separator
    // The recording starts at 10:23, so row 23 is 10 + 23 = 33 hours, which is 9 on the next day.
    EXPECT_EQ(cell(HourlyTable::General, 23, 0), "09.23");
    EXPECT_EQ(cell(HourlyTable::General, 5, 2), "52");
    EXPECT_EQ(cell(HourlyTable::General, 5, 5), "2,6");
    EXPECT_EQ(cell(HourlyTable::General, 5, 1), "-");
    EXPECT_EQ(cell(HourlyTable::Bradycardia, 5, 1), "52");
    EXPECT_EQ(cell(HourlyTable::ST, 7, 5), "4");
    // Where the fixture sets no value, this ST column reads "0,0", while the general table above
    // shows a dash.
    EXPECT_EQ(cell(HourlyTable::ST, 7, 1), "0,0");
}

// The general table's fifteen captions on one line each made it wider than a 1600-pixel window,
// and every hour had to be scrolled to read its supraventricular counts.
TEST_F(TFrameTablesTest, TheGeneralTableFitsAWindowOf1600PixelsWithoutScrolling) {
    frame_.resize(1600, 600);
    // The viewport gets its real width from showing the frame and handling its events. A scroll
    // bar maximum of 0 then means that all columns fit.
    frame_.show();
    QApplication::processEvents();
    QTableWidget& general = frame_.table(HourlyTable::General);
    EXPECT_EQ(general.horizontalScrollBar()->maximum(), 0)
        << "the columns are " << general.horizontalHeader()->length() << " pixels in a view of "
        << general.viewport()->width();
}

// "00000000000000" must not leave the tables empty: the hours count from midnight.
TEST(TFrameTablesStart, AnUnsetRecordingDateStillFillsTheTables) {
    // This test does without the fixture, so no Spanish settings apply and the time of row 2 is
    // written with a colon.
    test::HourlyStudy hours(3, "00000000000000");
    TFrameTables frame;
    frame.setStudy(&hours.study);
    EXPECT_EQ(frame.table(HourlyTable::General).rowCount(), 3);
    EXPECT_EQ(frame.table(HourlyTable::General).item(2, 0)->text(), "02:00");
    frame.setStudy(nullptr);
}

TEST_F(TFrameTablesTest, SelectingARowPicksItsHourOnce) {
    QSignalSpy picked(&frame_, &TFrameTables::selectTime);
    frame_.table(HourlyTable::General).selectRow(5);
    EXPECT_EQ(picked.count(), 1);
    const double start = platform::encodeDateTime(2026, 12, 14, 10, 23, 45, 0);
    // A TDateTime counts days, so five hours are 5 / 24. The start keeps its 45 seconds, though
    // the cells show only hours and minutes.
    EXPECT_DOUBLE_EQ(frame_.selectedTime(), start + 5 / 24.0);
    EXPECT_TRUE(frame_.actionEdit().isEnabled());

    // Refilling drops the selection. That must not count as another pick, so the total stays at 1,
    // and the edit action goes off with no row left to edit.
    frame_.updateTables();
    EXPECT_EQ(picked.count(), 1);
    EXPECT_TRUE(frame_.table(HourlyTable::General).selectedRanges().isEmpty());
    EXPECT_FALSE(frame_.actionEdit().isEnabled());
}

TEST_F(TFrameTablesTest, AResultsUpdateRefillsTheTables) {
    frame_.table(HourlyTable::General).selectRow(5);
    hours_.set("HEART_RATE", "MIN_BPM_PER_HOUR", 5, 49.0);
    // The spy is created after the row was selected, so it would count only signals caused by the
    // update.
    QSignalSpy picked(&frame_, &TFrameTables::selectTime);
    for (study::IZazudiStudyObserver* observer : hours_.study.observers) observer->resultsUpdated(hours_.study);
    // Handles the pending events first, so a refill that was queued is seen as well.
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(HourlyTable::General, 5, 2), "49");
    EXPECT_TRUE(frame_.table(HourlyTable::General).selectedRanges().isEmpty());
    EXPECT_EQ(picked.count(), 0);
}

TEST_F(TFrameTablesTest, TheButtonsShowOneTableAndEachKeepsItsRows) {
    frame_.showTable(HourlyTable::ST);
    EXPECT_TRUE(frame_.table(HourlyTable::ST).isVisibleTo(&frame_));
    EXPECT_FALSE(frame_.table(HourlyTable::General).isVisibleTo(&frame_));
    EXPECT_EQ(frame_.table(HourlyTable::General).rowCount(), 24);
    frame_.table(HourlyTable::General).selectRow(3);
    EXPECT_FALSE(frame_.actionEdit().isEnabled());  // the selected row is in a hidden table
}

// Row 7 of the ST table is edited; another row clicked before the edit ends does not get the value.
TEST_F(TFrameTablesTest, TheEditedRowIsTheOneOpened) {
    editRow(HourlyTable::ST, 7);
    ASSERT_TRUE(frame_.rowEdit());
    EXPECT_FALSE(frame_.editPanel().isHidden());
    EXPECT_FALSE(frame_.editNote().isHidden());
    EXPECT_EQ(frame_.editGrid().columnCount(), 13);
    EXPECT_EQ(frame_.editGrid().item(0, 0)->text(), "17.23");
    EXPECT_EQ(frame_.editGrid().item(0, 5)->text(), "4");
    // Passes the text for column 5 as the cell editor would, without sending keys.
    frame_.cellEdited(5, "2,5");
    frame_.table(HourlyTable::ST).selectRow(2);
    frame_.endEdit();
    EXPECT_FALSE(frame_.rowEdit());
    EXPECT_TRUE(frame_.editPanel().isHidden());
    const auto saved = hours_.savedResults();
    EXPECT_DOUBLE_EQ(saved->getChannelGroupValue("ST/EVENT_COUNT_PER_HOUR", 1, 7), 2.5);
    EXPECT_FALSE(saved->hasChannelGroupValue("ST/EVENT_COUNT_PER_HOUR", 1, 2));
    // The display rounds and the stored value does not: 2.5 is saved, and this column shows "3".
    EXPECT_EQ(cell(HourlyTable::ST, 7, 5), "3");
}

TEST_F(TFrameTablesTest, ZeroShowsADashAndBlankGoesBackToTheComputedValue) {
    editRow(HourlyTable::Bradycardia, 5);
    // A typed zero is an override of 0, shown as a dash. A blank removes the override, and the
    // computed 52 comes back. The same minimum rate stands in column 1 here and in column 2 of the
    // general table, so both must follow.
    frame_.cellEdited(1, "0");
    frame_.endEdit();
    EXPECT_EQ(cell(HourlyTable::Bradycardia, 5, 1), "-");
    EXPECT_EQ(cell(HourlyTable::General, 5, 2), "-");
    editRow(HourlyTable::Bradycardia, 5);
    frame_.cellEdited(1, "");
    frame_.endEdit();
    EXPECT_EQ(cell(HourlyTable::Bradycardia, 5, 1), "52");
}

// A typo keeps the override the report prints, says so, and keeps the editor on the cell.
TEST_F(TFrameTablesTest, AnEntryThatIsNoNumberIsShownAndKeepsTheEditorOpen) {
    // An override other than the computed 52 is needed to tell "kept the override" from "fell back
    // to the computed value".
    hours_.edited->setGroupValue("HEART_RATE/MIN_BPM_PER_HOUR", 5, 47.0);
    editRow(HourlyTable::General, 5);
    frame_.cellEdited(2, "2,5x");
    frame_.endEdit();
    ASSERT_EQ(prompts_->messages().size(), 1U);
    EXPECT_EQ(prompts_->messages()[0], "«2,5x» no es un número. Escriba, por ejemplo, 1.234,5.\n"
                                       "La columna 'FC min.' conserva su valor anterior.");
    ASSERT_TRUE(frame_.rowEdit());
    EXPECT_FALSE(frame_.editPanel().isHidden());
    EXPECT_EQ(frame_.editGrid().currentColumn(), 2);
    EXPECT_DOUBLE_EQ(hours_.edited->getGroupValue("HEART_RATE/MIN_BPM_PER_HOUR", 5), 47.0);

    // The refused edit is still open, so the corrected text goes into the same row without opening
    // it again.
    frame_.cellEdited(2, "48");
    frame_.endEdit();
    EXPECT_FALSE(frame_.rowEdit());
    EXPECT_EQ(cell(HourlyTable::General, 5, 2), "48");
}

TEST_F(TFrameTablesTest, AFailingSaveIsShownAndKeepsTheEditorWithItsMarks) {
    editRow(HourlyTable::General, 5);
    frame_.cellEdited(3, "70");
    {
        // Writes fail only inside this block. The second endEdit() below then saves the 70 still
        // held by the editor, with nothing typed again.
        const test::FailWrites failing;
        frame_.endEdit();
    }
    EXPECT_EQ(prompts_->messages().size(), 1U);
    ASSERT_TRUE(frame_.rowEdit());
    EXPECT_TRUE(frame_.rowEdit()->isMarked(3));
    EXPECT_FALSE(frame_.editPanel().isHidden());
    frame_.endEdit();
    EXPECT_FALSE(frame_.rowEdit());
    EXPECT_DOUBLE_EQ(hours_.savedResults()->getGroupValue("HEART_RATE/AVG_BPM_PER_HOUR", 5), 70.0);
}

// The cell editor marks its column from what is typed, also when the text ends as it began.
TEST_F(TFrameTablesTest, TypingInTheCellEditorMarksTheColumn) {
    editRow(HourlyTable::Bradycardia, 5);
    QTableWidget& grid = frame_.editGrid();
    // editItem() creates the line edit as a descendant of the grid, where findChild() can reach
    // it.
    grid.editItem(grid.item(0, 1));
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // The text goes "5", empty, "52" and so ends equal to the computed value. Comparing the first
    // and last text would find no change, yet 52 must be saved as an override.
    QTest::keyClicks(editor, "5");
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, "52");
    EXPECT_TRUE(frame_.rowEdit()->isMarked(1));
    EXPECT_FALSE(frame_.rowEdit()->isMarked(2));
    QTest::keyClick(editor, Qt::Key_Escape);  // keeps the text and ends the edit
    EXPECT_FALSE(frame_.rowEdit());
    EXPECT_DOUBLE_EQ(hours_.savedResults()->getGroupValue("HEART_RATE/MIN_BPM_PER_HOUR", 5), 52.0);
}

TEST_F(TFrameTablesTest, TheEditEndsWhenTheFocusLeavesTheGrid) {
    frame_.resize(800, 500);
    frame_.show();
    frame_.activateWindow();
    // Focus changes reach the widgets only in an active window, so the test waits for that before
    // it relies on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame_));
    editRow(HourlyTable::General, 5);
    ASSERT_TRUE(frame_.editGrid().hasFocus());
    frame_.cellEdited(4, "130");
    QTableWidget& grid = frame_.editGrid();
    grid.editItem(grid.item(0, 4));
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    EXPECT_TRUE(frame_.rowEdit());  // the cell editor is part of the grid
    // This time the focus goes to a widget outside the grid, which ends the edit and saves it like
    // endEdit().
    frame_.table(HourlyTable::General).setFocus();
    EXPECT_FALSE(frame_.rowEdit());
    EXPECT_EQ(cell(HourlyTable::General, 5, 4), "130");
}

// The study closing with the grid open keeps the typed values as leaving the grid does, asking
// nothing.
TEST_F(TFrameTablesTest, ClosingKeepsWhatTheGridHolds) {
    editRow(HourlyTable::Bradycardia, 5);
    frame_.cellEdited(2, "3");
    // True tells the caller that closing may go on; false, in the tests below, that the user stays
    // with the row.
    EXPECT_TRUE(frame_.closeEdit());
    EXPECT_TRUE(prompts_->asked().empty());
    EXPECT_FALSE(frame_.rowEdit());
    EXPECT_TRUE(frame_.editPanel().isHidden());
    EXPECT_DOUBLE_EQ(hours_.savedResults()->getGroupValue("ARRHYTHMIA/BRADY_COUNT_PER_HOUR", 5), 3.0);
    EXPECT_TRUE(frame_.closeEdit());  // nothing open: nothing to do
}

// In the Spanish grid a point separates thousands: "4.000" is stored as four thousand, and "2.5",
// which that format reads in no single way, is refused with the reason and an example.
TEST_F(TFrameTablesTest, TypedNumbersAreReadInTheUsersFormat) {
    // stored without a value means the text is refused and the earlier override of 47 must remain.
    // A null message means that nothing may be shown.
    struct Case {
        const char* typed;
        std::optional<double> stored;
        const char* message;
    };
    const Case cases[] = {
        {"4.000", 4000.0, nullptr},
        {"1.234,5", 1234.5, nullptr},
        {"2.5", std::nullopt,
         "«2.5» puede leerse como dos números distintos. Escriba los decimales tras «,» y los miles en grupos de tres "
         "cifras, por ejemplo 1.234,5.\nLa columna 'FC min.' conserva su valor anterior."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.typed);
        hours_.edited->setGroupValue("HEART_RATE/MIN_BPM_PER_HOUR", 5, 47.0);
        // Messages pile up over the rounds, so each round checks how many were added to this
        // count.
        const std::size_t shown = prompts_->messages().size();
        editRow(HourlyTable::General, 5);
        frame_.cellEdited(2, row.typed);
        frame_.endEdit();
        EXPECT_DOUBLE_EQ(hours_.edited->getGroupValue("HEART_RATE/MIN_BPM_PER_HOUR", 5), row.stored.value_or(47.0));
        if (row.message) {
            ASSERT_EQ(prompts_->messages().size(), shown + 1);
            EXPECT_EQ(prompts_->messages().back(), row.message);
            // A refused entry leaves the editor open. Blanking the cell makes the row readable, so
            // the edit can end before the next round.
            frame_.cellEdited(2, "");
            frame_.endEdit();
        } else {
            EXPECT_EQ(prompts_->messages().size(), shown);
        }
        EXPECT_FALSE(frame_.rowEdit());
    }
}

// A value that is no number cannot be kept: the user goes back to it (No) or closes without the
// row's typed values (Yes).
TEST_F(TFrameTablesTest, ClosingAsksAboutAValueThatIsNoNumber) {
    editRow(HourlyTable::General, 5);
    // One good value and one bad one in the same row: 71 must not be saved by itself while "4o",
    // with a letter o, is still unreadable.
    frame_.cellEdited(3, "71");
    frame_.cellEdited(2, "4o");
    prompts_->answer(platform::MessageButton::No);
    EXPECT_FALSE(frame_.closeEdit());
    ASSERT_EQ(prompts_->asked().size(), 1U);
    EXPECT_EQ(prompts_->asked()[0].text,
              "«4o» no es un número. Escriba, por ejemplo, 1.234,5.\nLa columna 'FC min.' no se puede guardar.\n\n"
              "¿Cerrar el estudio sin guardar los valores escritos en la fila de la tabla?");
    ASSERT_TRUE(frame_.rowEdit());
    EXPECT_TRUE(frame_.rowEdit()->isMarked(3));
    EXPECT_FALSE(frame_.editPanel().isHidden());
    EXPECT_EQ(frame_.editGrid().currentColumn(), 2);
    EXPECT_FALSE(hours_.edited->hasGroupValue("HEART_RATE/AVG_BPM_PER_HOUR", 5));

    // Yes gives up the whole row, so the readable 71 is dropped together with "4o".
    prompts_->answer(platform::MessageButton::Yes);
    EXPECT_TRUE(frame_.closeEdit());
    EXPECT_FALSE(frame_.rowEdit());
    EXPECT_TRUE(frame_.editPanel().isHidden());
    EXPECT_FALSE(hours_.edited->hasGroupValue("HEART_RATE/AVG_BPM_PER_HOUR", 5));
}

TEST_F(TFrameTablesTest, ClosingWithAFailingSaveShowsItAndKeepsTheGrid) {
    editRow(HourlyTable::General, 5);
    frame_.cellEdited(3, "70");
    {
        const test::FailWrites failing;
        // A failed write stops the closing just as an unreadable value does. The row keeps its
        // mark, so the next closeEdit() can save it.
        EXPECT_FALSE(frame_.closeEdit());
    }
    EXPECT_EQ(prompts_->messages().size(), 1U);
    ASSERT_TRUE(frame_.rowEdit());
    EXPECT_TRUE(frame_.rowEdit()->isMarked(3));
    EXPECT_TRUE(frame_.closeEdit());
    EXPECT_DOUBLE_EQ(hours_.savedResults()->getGroupValue("HEART_RATE/AVG_BPM_PER_HOUR", 5), 70.0);
}

TEST_F(TFrameTablesTest, ThePauseColumnIsClearedAndRestoredAfterAsking) {
    hours_.set("PAUSE", "PAUSE_COUNT_PER_HOUR", 3, 2.0);
    // The fixture has already filled the tables, so the pause count set above shows only after a
    // refill.
    frame_.updateTables();
    prompts_->answer(platform::MessageButton::No);
    frame_.actionClearPauses().trigger();
    EXPECT_FALSE(hours_.edited->hasGroupValue(kPauses, 3));
    EXPECT_EQ(cell(HourlyTable::Bradycardia, 3, 4), "2");

    prompts_->answer(platform::MessageButton::Yes);
    frame_.actionClearPauses().trigger();
    EXPECT_EQ(cell(HourlyTable::Bradycardia, 3, 4), "-");
    const auto saved = hours_.savedResults();
    // Clearing stores an override for each of the 24 hours, also for those without pauses.
    // Restoring removes the overrides, which brings back the computed 2 of hour 3.
    for (int hour = 0; hour < 24; ++hour) EXPECT_TRUE(saved->hasGroupValue(kPauses, hour)) << hour;

    prompts_->answer(platform::MessageButton::Yes);
    frame_.actionRestorePauses().trigger();
    EXPECT_EQ(cell(HourlyTable::Bradycardia, 3, 4), "2");
    EXPECT_FALSE(hours_.savedResults()->hasGroupValue(kPauses, 3));
    EXPECT_EQ(prompts_->asked().size(), 3U);
    EXPECT_EQ(prompts_->asked()[0].text, "¿Eliminar todos los valores de la columna Pausas?");
}

// The failure after the question is shown, and the column keeps what the file holds.
TEST_F(TFrameTablesTest, AFailingPauseColumnSaveIsShown) {
    prompts_->answer(platform::MessageButton::Yes);
    // Lives until the test body ends, so the trigger below runs with writes failing.
    const test::FailWrites failing;
    frame_.actionClearPauses().trigger();
    // One entry is the question and the other the failure that followed the Yes.
    EXPECT_EQ(prompts_->asked().size(), 2U);
    EXPECT_FALSE(hours_.edited->hasGroupValue(kPauses, 0));
}

} // namespace
} // namespace zazudi::views
