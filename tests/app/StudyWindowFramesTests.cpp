#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "ReviewStudy.h"
#include "ScriptedPrompts.h"
#include "WorkflowTestSupport.h"
#include "app/TMDIChild.h"
#include "components/TLinearEcgDisplay.h"
#include "database/PhraseLibrary.h"
#include "platform/Folders.h"
#include "platform/Prompts.h"
#include "report/TFrameReport.h"
#include "views/TFrameECG.h"
#include "views/TFrameEvents.h"

namespace zazudi::app {
namespace {

// Ctrl+D and Ctrl+R in the study window over the review study: the focused view first, then the
// ECG strip's beats.
class StudyWindowFramesTest : public testing::Test {
protected:
    StudyWindowFramesTest()
        : review_(db_.database()), prompts_(std::make_shared<test::ScriptedPrompts>()), scopedPrompts_(prompts_) {
        window_ = std::make_unique<TMDIChild>(db_.database(), std::make_shared<database::PhraseLibrary>(platform::dataFolder(), "ES"));
        window_->resize(1000, 700);
        window_->setStudy(review_.study, std::move(review_.analyses));
        window_->showView("events");
        window_->show();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    // The window lets its frames go; the study is the fixture's, not the database's, so it is not
    // closed through the database.
    ~StudyWindowFramesTest() override { window_.reset(); }

    components::LinearEcgControl& strip() { return window_->frameECG().ecgDisplay().control(); }
    void press(QWidget& focus, Qt::Key key) {
        focus.setFocus();
        QApplication::processEvents();
        QTest::keyClick(&focus, key, Qt::ControlModifier);
        QApplication::processEvents();
    }

    test::WorkflowDatabase db_;
    test::ReviewStudy review_;
    std::shared_ptr<test::ScriptedPrompts> prompts_;
    platform::ScopedPrompts scopedPrompts_;
    std::unique_ptr<TMDIChild> window_;
};

TEST_F(StudyWindowFramesTest, KeysElsewhereActOnTheStripsBeats) {
    const std::int32_t first = review_.beatAt(100.0);
    strip().setSelectedBeats({first, first + 1});
    review_.observer.changed = 0;
    press(window_->frameEvents(), Qt::Key_D);
    EXPECT_FALSE(review_.beat(first).valid);
    EXPECT_FALSE(review_.beat(first + 1).valid);
    EXPECT_EQ(review_.observer.changed, 1);
    press(window_->frameECG().jumpEdit(), Qt::Key_R);
    EXPECT_TRUE(review_.beat(first).valid);
    EXPECT_TRUE(review_.beat(first + 1).valid);
}

// On the strip the menu's items decide: opened on a false beat, "Falso latido" is disabled and
// Ctrl+D does nothing, while Ctrl+R restores it.
TEST_F(StudyWindowFramesTest, OnTheStripTheMenuDecides) {
    views::TFrameECG& frame = window_->frameECG();
    const std::int32_t falseBeat = review_.falseBeats.front();
    strip().setSelectedBeatId(falseBeat);
    frame.popupMenu().popup(frame.mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    frame.popupMenu().hide();
    review_.observer.changed = 0;
    press(frame.ecgDisplay(), Qt::Key_D);
    EXPECT_EQ(review_.observer.changed, 0);
    EXPECT_FALSE(review_.beat(falseBeat).valid);
    press(frame.ecgDisplay(), Qt::Key_R);
    EXPECT_TRUE(review_.beat(falseBeat).valid);
    EXPECT_EQ(review_.observer.changed, 1);
}

// The report reads the strip's amplitude and filter choices from the state the window hands over.
TEST_F(StudyWindowFramesTest, ReportTakesTheStripsSettings) {
    window_->frameECG().scaleBox().setCurrentText(QStringLiteral("20"));
    window_->frameECG().filteredButton().click();
    window_->showView("report");
    EXPECT_EQ(window_->frameReport().ecgSettings().amplitudeText, "20");
    EXPECT_TRUE(window_->frameReport().ecgSettings().filteredEcg);
}

} // namespace
} // namespace zazudi::app
