/*
 * Tests the form that prepares a study's signal and copies it to an output signal: first its
 * conversions of the stored mains choice and of typed gains, which need no form on show, then the
 * form itself over a study from a test database. A showing needs a study and an output set
 * beforehand. Gains go at once to the study, the output and the preview; write() copies the signal
 * in blocks, and what continueResult(), cancelRequested() and finishResult() answer depends on how
 * far that copy got.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TestSupport.h"
#include "WorkflowTestSupport.h"
#include "dialogs/PreProcessForm.h"
#include "platform/FormatSettings.h"
#include "platform/ZazudiError.h"
#include "signal/TChannel.h"
#include "signal/TSignal.h"
#include "workflow/IProgressObserver.h"

namespace zazudi::dialogs {
namespace {

using Mains = workflow::PreProcessOptions::Mains;
using Result = PreProcessForm::Result;
using State = PreProcessForm::State;

// Runs from -100 to 99, which fits a signed char: channel 1 at frame 30 gives 221 % 200 - 100 =
// -79. The channel's term makes the channels differ at the same frame.
signed char ramp(int channel, int frame) { return static_cast<signed char>((frame * 7 + channel * 11) % 200 - 100); }

// ---- Stored mains choice and typed gains

struct MainsCase {
    const char* stored;
    Mains mains;
};

class PreProcessFormMains : public testing::TestWithParam<MainsCase> {};

TEST_P(PreProcessFormMains, OnlyTheTwoExactTextsChooseAFrequency) {
    EXPECT_EQ(PreProcessForm::mainsFromSetting(GetParam().stored), GetParam().mains);
}

INSTANTIATE_TEST_SUITE_P(Stored, PreProcessFormMains,
                         testing::Values(MainsCase{"50hz", Mains::hz50}, MainsCase{"60hz", Mains::hz60},
                                         MainsCase{"55hz", Mains::unset}, MainsCase{"", Mains::unset},
                                         MainsCase{"50HZ", Mains::unset}, MainsCase{" 60hz", Mains::unset}));

TEST(PreProcessForm, TheMainsChoiceIsStoredAsItIsRead) {
    for (const Mains mains : {Mains::hz50, Mains::hz60, Mains::unset}) {
        // Goes through the stored text and back, so the two functions cannot drift apart
        // unnoticed.
        EXPECT_EQ(PreProcessForm::mainsFromSetting(PreProcessForm::settingOfMains(mains)), mains);
    }
    EXPECT_EQ(PreProcessForm::settingOfMains(Mains::unset), "");
}

struct GainCase {
    const char* typed;
    // No value means that the text is refused in that number format.
    std::optional<double> english;
    std::optional<double> spanish;
};

class PreProcessFormGain : public testing::TestWithParam<GainCase> {};

// A gain is read in the user's number format and taken only when the study files keep it as typed.
TEST_P(PreProcessFormGain, ReadsTheUsersFormatAndTakesOnlyAGainTheFilesKeep) {
    const GainCase& row = GetParam();
    EXPECT_EQ(PreProcessForm::gainValue(row.typed), row.english) << row.typed;
    // The settings outlive this test, so they are put back at the end; the checks are EXPECT and
    // not ASSERT, which lets a mismatch still reach that line.
    const platform::FormatSettings previous = platform::formatSettings();
    platform::FormatSettings spanish = previous;
    spanish.decimalSeparator = ",";
    spanish.thousandSeparator = ".";
    platform::setFormatSettings(spanish);
    EXPECT_EQ(PreProcessForm::gainValue(row.typed), row.spanish) << row.typed;
    platform::setFormatSettings(previous);
}

// "2.50" is 2.5 in the English format, while in the Spanish one the point separates thousands and
// the text is refused, not read as 250. "2.555" is refused in both: in English its third decimal
// would not be kept as typed.
INSTANTIATE_TEST_SUITE_P(
    Typed, PreProcessFormGain,
    testing::Values(GainCase{"4,5", std::nullopt, 4.5}, GainCase{"2.50", 2.5, std::nullopt},
                    GainCase{"  3", 3.0, 3.0}, GainCase{"12abc", std::nullopt, std::nullopt},
                    GainCase{"0,001", std::nullopt, std::nullopt}, GainCase{"0.001", std::nullopt, std::nullopt},
                    GainCase{"1e300", std::nullopt, std::nullopt}, GainCase{"2.555", std::nullopt, std::nullopt},
                    GainCase{"0", std::nullopt, std::nullopt}, GainCase{"-2", std::nullopt, std::nullopt},
                    GainCase{"abc", std::nullopt, std::nullopt}, GainCase{"", std::nullopt, std::nullopt},
                    GainCase{"inf", std::nullopt, std::nullopt}, GainCase{"nan", std::nullopt, std::nullopt}));

// The C library's locale changes nothing: the gains follow the user's number format alone.
TEST(PreProcessForm, GainsAreShownInTheUsersNumberFormat) {
    // This locale writes decimals with a comma, so the point expected just below can only come
    // from the user's format.
    const test::GlobalLocale spanishLibrary("es_ES.UTF-8");
    EXPECT_EQ(PreProcessForm::gainText(4.0), "4.00");
    EXPECT_EQ(PreProcessForm::gainText(-4.0), "-4.00");
    EXPECT_EQ(PreProcessForm::gainText(2.345), "2.35");
    const platform::FormatSettings previous = platform::formatSettings();
    platform::FormatSettings spanish = previous;
    spanish.decimalSeparator = ",";
    spanish.thousandSeparator = ".";
    platform::setFormatSettings(spanish);
    EXPECT_EQ(PreProcessForm::gainText(4.0), "4,00");
    // Only two decimals are shown, so a gain need not return as it was: 2.345 becomes 2,35 and
    // reads as 2.35.
    EXPECT_EQ(PreProcessForm::gainValue(PreProcessForm::gainText(2.345)), 2.35);
    platform::setFormatSettings(previous);
}

// ---- The form over a study

class PreProcessFormTest : public testing::Test {
protected:
    // The file is created from the study and opened as the output, and both are set on the form
    // before show(), which throws without them.
    study::TZazudiStudy& showOn(int frames, const std::string& version) {
        study::TZazudiStudy& study = db_.createStudy(250, frames, ramp, version);
        fileNumber_ = db_.database().createEcgFile(study);
        output_ = db_.database().openEcgFile(fileNumber_);
        form_.setStudy(&study);
        form_.setOutputSignal(output_.get());
        form_.show();
        return study;
    }
    // The form was given a plain pointer to the output, so it is closed before the signal is
    // released. Some tests also call this in their body, and one never opens an output, so it has
    // to bear being repeated and an empty pointer.
    void TearDown() override {
        form_.close();
        db_.database().releaseSignal(output_);
    }

    test::WorkflowDatabase db_;
    PreProcessForm form_;
    std::int32_t fileNumber_ = 0;
    std::unique_ptr<signal::TSignal> output_;
};

TEST_F(PreProcessFormTest, ShowingNeedsAStudyAndAnOutput) {
    PreProcessForm form;
    EXPECT_THROW(form.show(), platform::ZazudiError);
    study::TZazudiStudy& study = db_.createStudy(250, 100, ramp);
    form.setStudy(&study);
    try {
        form.show();
        ADD_FAILURE() << "shown without an output signal";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "TFormPreProcess : no se determinó la señal de salida");
    }
    form.close();
}

TEST_F(PreProcessFormTest, ATypedGainRescalesTheStudyTheOutputAndThePreview) {
    study::TZazudiStudy& study = showOn(5000, "2.1");
    const double initial = study.signal->getChannel(1)->getMaximum();
    EXPECT_EQ(form_.gainFieldText(1), PreProcessForm::gainText(initial));

    form_.setGainText(1, "4.5");
    EXPECT_TRUE(form_.gainFieldValid(1));
    // A gain is the upper end of a range around zero: 4.5 gives 4.5 and -4.5 in all three signals,
    // while channel 0 keeps its range.
    for (const signal::TSignal* target : {study.signal, output_.get(), form_.previewSignal()}) {
        EXPECT_DOUBLE_EQ(target->getChannel(1)->getMaximum(), 4.5);
        EXPECT_DOUBLE_EQ(target->getChannel(1)->getMinimum(), -4.5);
        EXPECT_DOUBLE_EQ(target->getChannel(0)->getMaximum(), initial);
    }

    // A text that is no positive number keeps the last valid range.
    form_.setGainText(1, "abc");
    EXPECT_FALSE(form_.gainFieldValid(1));
    EXPECT_DOUBLE_EQ(study.signal->getChannel(1)->getMaximum(), 4.5);

    // Goes back to the gain noted on showing, not to the last valid one, and the refused text no
    // longer counts.
    form_.resetGains();
    EXPECT_TRUE(form_.gainFieldValid(1));
    EXPECT_EQ(form_.gainFieldText(1), PreProcessForm::gainText(initial));
    EXPECT_DOUBLE_EQ(study.signal->getChannel(1)->getMaximum(), initial);
}

TEST_F(PreProcessFormTest, PacemakerAnalysisFollowsTheRecorderVersion) {
    struct Row {
        const char* version;
        bool allowed;
    };
    // "10" is refused although it is greater than 3.1 as a number, and an empty version is refused
    // as well.
    for (const Row row : {Row{"2.4", false}, Row{"", false}, Row{"3.1", true}, Row{"10", false}}) {
        showOn(100, row.version);
        EXPECT_EQ(form_.pacemakerAllowed(), row.allowed) << row.version;
        EXPECT_FALSE(form_.pacemaker()) << row.version;
        EXPECT_EQ(form_.previewFinder(), nullptr);
        TearDown();
    }
}

TEST_F(PreProcessFormTest, ThePacemakerChoiceStaysOnTheStudySignalWhenNothingIsWritten) {
    study::TZazudiStudy& study = showOn(5000, "3.5");
    form_.setPacemaker(true);
    EXPECT_NE(form_.previewFinder(), nullptr);
    // The choice reaches the output signal at once, before anything is written to it.
    EXPECT_EQ(output_->getPacemakerMark(), signal::TSignal::kPacemakerMark);
    EXPECT_EQ(form_.continueResult(), Result::ignore);
    EXPECT_TRUE(study.signal->getPacemaker());
}

class CancelAtFirstBlock : public workflow::IProgressObserver {
public:
    explicit CancelAtFirstBlock(PreProcessForm& form) : form_(form) {}
    void progress(int) override {
        ++reports;
        // Asks from inside the first report, as a click during the copy would, and keeps the
        // answer for the test.
        if (reports == 1) answer = form_.cancelRequested();
    }
    PreProcessForm& form_;
    int reports = 0;
    // Starts as cancel, so that the none the test expects can only come from the form.
    Result answer = Result::cancel;
};

TEST_F(PreProcessFormTest, WhatEachStateAnswers) {
    showOn(10000, "2.1");
    EXPECT_EQ(form_.state(), State::ready);
    EXPECT_TRUE(form_.optionsEnabled());
    EXPECT_EQ(form_.continueResult(), Result::ignore);
    EXPECT_EQ(form_.cancelRequested(), Result::cancel);

    // The copy changes what continuing answers, from ignore before it to ok after it, while a
    // cancel request answers cancel in both states.
    EXPECT_TRUE(form_.write(nullptr));
    EXPECT_EQ(form_.state(), State::written);
    EXPECT_FALSE(form_.optionsEnabled());
    EXPECT_EQ(form_.finishResult(), Result::none);
    EXPECT_EQ(form_.continueResult(), Result::ok);
    EXPECT_EQ(form_.cancelRequested(), Result::cancel);
    EXPECT_EQ(output_->getSampleCount(), 10000);
}

TEST_F(PreProcessFormTest, ACancelWhileWritingOnlyStopsTheCopyAfterTheBlockInHand) {
    showOn(10000, "2.1");
    CancelAtFirstBlock observer(form_);
    EXPECT_FALSE(form_.write(&observer));
    EXPECT_EQ(observer.answer, Result::none);
    EXPECT_EQ(observer.reports, 1);
    EXPECT_EQ(form_.finishResult(), Result::cancel);
    EXPECT_FALSE(form_.ecgSaved());
    // The block being copied is finished before the copy stops, so 4096 of the 10000 frames are in
    // the output; the cancel itself is answered only afterwards, by finishResult().
    EXPECT_EQ(output_->getSampleCount(), 4096);
}

TEST_F(PreProcessFormTest, ASecondShowingClearsTheOptionsButKeepsTheMains) {
    showOn(5000, "3.5");
    form_.setMains(Mains::hz60);
    form_.setDenoise(true);
    form_.setInvert(0, true);
    form_.setClear(2, true);
    form_.setPacemaker(true);
    // Ends the first showing but keeps the same form object, so what the second showing finds is
    // what the form itself carries over.
    TearDown();
    showOn(5000, "3.5");
    EXPECT_EQ(form_.options().mains, Mains::hz60);
    EXPECT_FALSE(form_.options().denoise);
    EXPECT_FALSE(form_.options().invert[0]);
    EXPECT_FALSE(form_.options().clear[2]);
    EXPECT_FALSE(form_.pacemaker());
}

} // namespace
} // namespace zazudi::dialogs
