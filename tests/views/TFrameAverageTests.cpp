#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BeatTestSupport.h"
#include "EditedStudy.h"
#include "PartialBlockStudy.h"
#include "ScriptedPrompts.h"
#include "WorkflowTestSupport.h"
#include "components/QtColor.h"
#include "database/EcgColorData.h"
#include "database/TRawFileZazudiDatabase.h"
#include "views/AverageBeatWidget.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "views/TFrameAverage.h"

namespace zazudi::views {
namespace {

// Spike beats 0.8 s apart for 48 s on two channels; the frame 800 pixels wide, so that its drawing
// area (less the table's band) is 500 pixels for the 0.8 s window.
class TFrameAverageTest : public testing::Test {
protected:
    TFrameAverageTest() : study_(test::regularBeats(60), 2), frame_(db_.database()) {
        frame_.resize(800, 400);
        frame_.pbAverageBeat->resize(800, 360);
        frame_.setStudy(&study_.study);
    }
    ~TFrameAverageTest() override { frame_.setStudy(nullptr); }

    test::WorkflowDatabase db_;
    test::EditedStudy study_;
    TFrameAverage frame_;
};

// Before any beat, and for a beat the list lacks, the average is flat and the level, slope and
// amplitude rows read 0 while the interval rows follow the cursors.
TEST_F(TFrameAverageTest, NoBeatGivesAFlatLine) {
    frame_.setBeat(50);
    ASSERT_GT(frame_.averagedBeats(), 0);
    frame_.setBeat(-1);
    EXPECT_EQ(frame_.beatId(), -1);
    EXPECT_EQ(frame_.averagedBeats(), 0);
    const signal::VectorPropio flat = frame_.average();
    for (double value : flat.elements()) ASSERT_EQ(value, 0.0);
    for (int row : {5, 6, 10, 11, 12}) EXPECT_EQ(frame_.measures()[static_cast<std::size_t>(row)].value, 0.0) << row;
    EXPECT_NEAR(frame_.measures()[0].value, 0.10, 1e-12);
}

// The averager keeps 20 s, so 30 s averages the same beats as 20 s; shorter ranges fewer. The
// range ends at the end of the beat's span (its time + 0.3 s), the selected beat included.
TEST_F(TFrameAverageTest, ThirtySecondsEqualsTwenty) {
    const auto countFor = [this](const char* range) {
        frame_.cbTimeRange->setCurrentText(QString::fromLatin1(range));
        frame_.setBeat(59);
        return frame_.averagedBeats();
    };
    EXPECT_EQ(frame_.timeRange(), 10.0);
    EXPECT_EQ(countFor("5"), 6);
    EXPECT_EQ(countFor("10"), 13);
    const int twenty = countFor("20");
    EXPECT_EQ(twenty, 25);
    EXPECT_EQ(countFor("30"), twenty);
    EXPECT_EQ(frame_.timeRange(), 30.0);
}

// A beat early in the recording averages only the beats before it.
TEST_F(TFrameAverageTest, AnEarlyBeatAveragesWhatPrecedesIt) {
    frame_.setBeat(2);
    EXPECT_EQ(frame_.averagedBeats(), 3);
}

// The pointer picks R (at 0.30 s, column 187 of 500) and drags it past the right end: it stops at
// the last column and the table reads inside the average.
TEST_F(TFrameAverageTest, DraggingStopsAtTheEdgeColumn) {
    frame_.setBeat(30);
    frame_.pointerMoved(189, false);
    EXPECT_EQ(frame_.highlightedCursor(), AverageCursors::R);
    frame_.pointerMoved(5000, true);
    EXPECT_DOUBLE_EQ(frame_.cursors()[AverageCursors::R].positionS, 499 * 0.8 / 500);
    frame_.pointerMoved(-300, true);
    EXPECT_DOUBLE_EQ(frame_.cursors()[AverageCursors::R].positionS, 0.0);
    // With the button held and no cursor highlighted, nothing moves.
    frame_.pointerMoved(400, false);
    EXPECT_EQ(frame_.highlightedCursor(), -1);
    frame_.pointerMoved(10, true);
    EXPECT_DOUBLE_EQ(frame_.cursors()[AverageCursors::R].positionS, 0.0);
}

// The scale is read in the user's number format as it is typed; a text that gives no scale above 0
// leaves the picture's scale, and finishing the edit on it says why and shows the kept scale again.
TEST_F(TFrameAverageTest, ScaleIsReadInTheUsersFormat) {
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        const char* name;
        const QLocale& locale;
        const char* text;
        double scale;      // after typing, from a scale of 2
        const char* shown;  // the edit after Enter
        bool refused;
    } cases[] = {
        {"SpanishComma", spanish, "0,5", 0.5, "0,5", false},
        {"SpanishPointIsAmbiguous", spanish, "1.5", 2.0, "2", true},
        {"SpanishThousands", spanish, "1.000", 1000.0, "1.000", false},
        {"EnglishPoint", english, "0.5", 0.5, "0.5", false},
        {"EnglishCommaIsAmbiguous", english, "0,5", 2.0, "2", true},
        {"NotANumber", english, "abc", 2.0, "2", true},
        {"Zero", spanish, "0", 2.0, "2", true},
        {"Negative", english, "-1", 2.0, "2", true},
    };
    const QLocale previous;
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        auto prompts = std::make_shared<test::ScriptedPrompts>();
        platform::ScopedPrompts scoped(prompts);
        frame_.edScale->setText(QStringLiteral("2"));
        ASSERT_EQ(frame_.scale(), 2.0) << c.name;
        frame_.edScale->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(frame_.scale(), c.scale) << c.name;
        frame_.confirmScale();
        EXPECT_EQ(frame_.edScale->text().toStdString(), c.shown) << c.name;
        EXPECT_EQ(frame_.scale(), c.scale) << c.name;
        ASSERT_EQ(prompts->messages().size(), c.refused ? 1u : 0u) << c.name;
        if (c.refused) {
            // Why, then what the picture keeps.
            const std::string message = prompts->messages()[0];
            const std::string kept = "\nLa escala conserva su valor anterior: 2 mV/cm.";
            ASSERT_GT(message.size(), kept.size() + 1) << message;
            EXPECT_EQ(message.substr(message.size() - kept.size()), kept) << message;
        }
    }
    QLocale::setDefault(previous);
}

// The colour group is read at every paint: the shown group changed, then deleted, while the frame
// lives; the next picture takes the group selected then.
TEST_F(TFrameAverageTest, ThePaintTakesTheSelectedGroupAtPaintTime) {
    database::TRawFileZazudiDatabase& database = db_.database();
    const database::EcgColorData* first = database.selectedColorGroup();
    ASSERT_NE(first, nullptr);
    const std::string firstName = first->name;
    ASSERT_TRUE(database.copyColorGroup(firstName, "Oscuro"));
    database.setConfigValue("colorGroup/name", "Oscuro");
    const database::EcgColorData* dark = database.getColorGroup("Oscuro");
    ASSERT_NE(dark, nullptr);
    std::size_t background = 0;
    while (background < dark->baseColors.entries().size() && dark->baseColors.entries()[background].name != "Background")
        ++background;
    ASSERT_TRUE(database.setColorGroupValue("Oscuro", database::ColorKind::Base, background, "255"));
    EXPECT_EQ(frame_.picture().background, components::toQColor(255));

    ASSERT_TRUE(database.deleteColorGroup("Oscuro"));
    const database::EcgColorData* now = database.selectedColorGroup();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(frame_.picture().background,
              components::toQColor(std::stoi(now->baseColors.value("Background"))));
    EXPECT_FALSE(frame_.renderImage(QSize(800, 360)).isNull());
}

// The ST cursor's label is drawn as the cursors stand; hidden cursors are not drawn but measured.
TEST_F(TFrameAverageTest, TheCursorSetsShowAndHide) {
    frame_.showCursorSet(AverageCursors::Set::ST);
    const AverageBeatPicture picture = frame_.picture();
    ASSERT_EQ(picture.marks.size(), 3u);
    EXPECT_EQ(picture.marks.back().label, "ST = J + 80");
    EXPECT_EQ(picture.table.size(), 13u);
}

} // namespace
} // namespace zazudi::views

namespace zazudi::views {
namespace {

// The average of a range that reaches into the recording's last, partial block: its beats were
// read in whole blocks only, as flat lines, so the average of the last 5 s (all in that block) was
// flat and that of the last 20 s more than a quarter too low. With every frame read, every range
// averages the same spike.
TEST(TFrameAverageRecordingEnd, AveragesTheBeatsOfTheLastPartialBlock) {
    test::WorkflowDatabase db;
    test::MemoryBeatList beatList;
    study::TZazudiStudy& study = test::partialBlockStudy(db, beatList);
    TFrameAverage frame(db.database());
    frame.setStudy(&study);
    const int last = beatList.getCount() - 1;
    for (const char* range : {"5", "20"}) {
        SCOPED_TRACE(range);
        frame.cbTimeRange->setCurrentText(QString::fromLatin1(range));
        frame.setBeat(last);
        ASSERT_GT(frame.averagedBeats(), 0);
        const std::vector<double> average = frame.average().elements();
        const double peak = *std::max_element(average.begin(), average.end());
        const double flat = *std::min_element(average.begin(), average.end());
        // The window's mean is taken off: the spike stands 100 above the rest of the window.
        EXPECT_NEAR(peak - flat, 100.0, 1.0);
    }
    frame.setStudy(nullptr);
    study.beatList = nullptr;
}

} // namespace
} // namespace zazudi::views
