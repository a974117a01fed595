#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BeatTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "components/CompressedEcgRenderer.h"
#include "components/TCompressedEcgDisplay.h"
#include "database/StudyFiles.h"
#include "platform/Folders.h"
#include "platform/TDateTime.h"
#include "study/TZazudiStudy.h"
#include "views/EcgJumpRule.h"
#include "views/TFrameCompressedECG.h"

namespace zazudi::views {
namespace {

// A recording of 3 channels, 2048 s from 10:00:00.
class TFrameCompressedECGTest : public testing::Test {
protected:
    TFrameCompressedECGTest() {
        signal_ = test::makeFlatSignal(folder_ / "s.ecg", 3, 512000);
        study_.recordingDateTime = "20261214100000";
        study_.signal = signal_.get();
        frame_.setStudy(&study_);
    }
    ~TFrameCompressedECGTest() override { frame_.setStudy(nullptr); }

    const components::CompressedEcgState& page() const { return frame_.ecgDisplay().state(); }
    void jump(const char* text) {
        frame_.edJumpToTime().setText(QString::fromLatin1(text));
        frame_.edJumpToTime().setModified(true);
        frame_.jumpToTime();
    }

    test::TempFolder folder_;
    std::unique_ptr<test::Signal> signal_;
    study::TZazudiStudy study_;
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scopedPrompts_{prompts_};
    TFrameCompressedECG frame_;
};

struct JumpCase {
    const char* name;
    const char* text;
    double startS;
};

// The page's jump follows the strip's rule: from 10:00:00, a time of the same day after the start,
// else of the next day; the recording here lasts two days.
class CompressedJumpRuleTest : public testing::TestWithParam<JumpCase> {};

TEST_P(CompressedJumpRuleTest, PutsTheClockTimeAtTheTopWithinADay) {
    const double tenOClock = platform::encodeDateTime(2026, 12, 14, 10, 0, 0, 0);
    const std::optional<EcgJump> jump = jumpTarget(GetParam().text, true, 500.0, 2 * 86400.0, tenOClock);
    ASSERT_TRUE(jump);
    EXPECT_DOUBLE_EQ(jump->startS, GetParam().startS);
}

INSTANTIATE_TEST_SUITE_P(Times, CompressedJumpRuleTest,
                         testing::Values(JumpCase{"Afternoon", "14:30", 16200.0}, JumpCase{"NextMorning", "08:00", 79200.0},
                                         JumpCase{"AtTheStart", "10:00", 0.0}),
                         [](const testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

TEST_F(TFrameCompressedECGTest, TheJumpMovesThePage) {
    jump("10:20");
    EXPECT_DOUBLE_EQ(page().startTime, 1200.0);
    EXPECT_TRUE(prompts_->messages().empty());
    EXPECT_FALSE(frame_.edJumpToTime().isModified());
}

// Unedited, on a recording that does not reach a day on, the text is read: the blank edit is no time.
TEST_F(TFrameCompressedECGTest, TheUntouchedEditIsNoTime) {
    frame_.jumpToTime();
    EXPECT_EQ(prompts_->messages(), std::vector<std::string>{"La hora ingresada no es válida"});
    EXPECT_EQ(page().startTime, 0.0);
    jump("25:00");
    EXPECT_EQ(prompts_->messages().size(), 2u);
    EXPECT_EQ(page().startTime, 0.0);
}

// A study whose recording ends 4 s into a block: 4096 + 1000 frames of a steep saw in the study's
// own file. The page drew those last seconds flat, with the beats of those seconds on the line.
TEST(TFrameCompressedECGRecordingEnd, DrawsTheSamplesOfTheLastPartialBlock) {
    test::IsolatedFolders folders;
    constexpr int kFrames = 4096 + 1000;
    study::TZazudiStudy study;
    study.studyID = 7;
    study.recordingDateTime = "20261214100000";
    const std::filesystem::path file = database::studyFilePath(platform::dataFolder(), study.studyID, ".ecg");
    std::filesystem::create_directories(file.parent_path());
    test::Signal signal(file, 3, 250, static_cast<int>(database::kEcgHeaderBytes), test::Signal::kCreate);
    std::vector<signed char> saw(kFrames);
    for (int i = 0; i < kFrames; ++i) saw[static_cast<std::size_t>(i)] = static_cast<signed char>(i % 10 * 20 - 90);
    const signed char* channels[] = {saw.data(), saw.data(), saw.data()};
    signal.appendChannels(channels, kFrames);
    study.signal = &signal;

    TFrameCompressedECG frame;
    frame.setStudy(&study);
    const components::CompressedEcgState& state = frame.ecgDisplay().state();
    ASSERT_NE(state.signal, nullptr);
    QImage image(500, 600, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        components::CompressedEcgRenderer().draw(painter, QRectF(0, 0, 500, 600), state);
    }
    // Lines of 10 s and 60 pixels: the last block starts 16.4 s in, on the second line, and the
    // recording ends 0.4 s into the third. Every column of the saw spans several rows.
    const auto traceRows = [&image](int x, int top) {
        int rows = 0;
        for (int y = top; y < top + 60; ++y) rows += image.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
        return rows;
    };
    for (int x = 330; x < 500; x += 10) EXPECT_GT(traceRows(x, 60), 3) << "second line, column " << x;
    for (int x = 0; x < 18; x += 3) EXPECT_GT(traceRows(x, 120), 3) << "third line, column " << x;
    frame.setStudy(nullptr);
}

TEST_F(TFrameCompressedECGTest, StartsWithTheDisplaysDefaults) {
    EXPECT_EQ(page().lineCount, 10);
    EXPECT_EQ(page().lineLength, 10.0);
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_EQ(page().channelHeights[static_cast<std::size_t>(channel)], 1.0);
        EXPECT_TRUE(frame_.actionChannel(channel).isChecked());
    }
}

TEST_F(TFrameCompressedECGTest, AmplitudeBoxShowsTheFactorThePageStartsWith) {
    EXPECT_EQ(frame_.cbHeightFactor().currentText(), QStringLiteral("1.0"));
}

TEST_F(TFrameCompressedECGTest, AmplitudeFactorForEveryChannelInsideItsRange) {
    frame_.cbHeightFactor().setCurrentText("2.5");
    for (int channel = 0; channel < 3; ++channel) EXPECT_EQ(page().channelHeights[static_cast<std::size_t>(channel)], 2.5);
    for (const char* ignored : {"10", "0", "abc"}) {
        frame_.cbHeightFactor().setCurrentText(ignored);
        EXPECT_EQ(page().channelHeights[0], 2.5) << ignored;
    }
}

TEST_F(TFrameCompressedECGTest, LinesAndSecondsMakeThePage) {
    frame_.cbSecsLine().setCurrentText("30");
    frame_.cbLines().setCurrentText("5");
    EXPECT_EQ(page().lineCount * page().lineLength, 150.0);
}

TEST_F(TFrameCompressedECGTest, ChannelButtonsShowAndHide) {
    frame_.actionChannel(1).trigger();
    EXPECT_FALSE(frame_.ecgDisplay().control().getVisibleChannel(1));
    EXPECT_FALSE(frame_.actionChannel(1).isChecked());
    frame_.actionChannel(1).trigger();
    EXPECT_TRUE(frame_.ecgDisplay().control().getVisibleChannel(1));
}

} // namespace
} // namespace zazudi::views
