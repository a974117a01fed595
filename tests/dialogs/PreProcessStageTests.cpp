/*
 * Runs the pre-process stage on a stored recording while a scripted user clicks through its
 * dialog, then compares the files and the database with what they should hold. One parameterised
 * test creates an acquired study, keeps a copy of its samples, queues the clicks with a modal
 * runner and calls the stage. The runner has to be installed before that call, because the script
 * answers the dialog in place of a person. The cases tell saving, continuing without saving and
 * cancelling apart.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "ScriptedModalRunner.h"
#include "WorkflowTestSupport.h"
#include "database/StudyData.h"
#include "database/StudyFiles.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/PreProcessStage.h"
#include "dialogs/TFormPreProcess.h"
#include "signal/TSignal.h"

namespace zazudi::dialogs {
namespace {

constexpr int kFrames = 2 * 4096 + 50;

// Values stay within -100 to 99, so the inverse of one still fits a signed char. Channel 1 at
// frame 10 gives 30 + 29 - 100 = -41, which is not zero and so can be told from its inverse, 41.
signed char ramp(int channel, int frame) { return static_cast<signed char>((frame * 3 + channel * 29) % 200 - 100); }

int ecgFileCount(const std::filesystem::path& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) count += entry.path().extension() == ".ecg";
    return count;
}

struct StageCase {
    const char* name;
    std::function<void(TFormPreProcess&)> user;
    int result;
    bool inverted;      // channel 1 of the stored recording is the inverted original
    bool pacemakerSaved; // the study's stored pacemaker flag
};

class PreProcessStageResults : public testing::TestWithParam<StageCase> {
protected:
    test::WorkflowDatabase db_;
};

TEST_P(PreProcessStageResults, LeavesTheFilesTheAnswerAsksFor) {
    const StageCase& row = GetParam();
    study::TZazudiStudy& study = db_.createStudy(250, kFrames, ramp, "3.2");
    const std::int32_t id = study.studyID;
    study.status = database::ACQUIRED_STUDY;
    db_.database().saveStudy(study);
    const std::vector<signed char> original =
        test::recordingFrames(database::studyFilePath(db_.dataFolder(), id, ".ecg"));
    const int files = ecgFileCount(db_.dataFolder());

    auto runner = std::make_shared<test::ScriptedModalRunner>();
    runner->answer([&row](QDialog& shown) {
        auto& dialog = static_cast<TFormPreProcess&>(shown);
        dialog.cbPacemaker->click();
        dialog.checkInvert[1]->click();
        // The options are ticked before the row's clicks so that its buttons act on them: Continue
        // alone keeps the pacemaker flag but not the inversion, and Cancel after Start keeps
        // neither.
        row.user(dialog);
        return dialog.result();
    });
    const ScopedModalRunner scope(runner);
    TFormPreProcess dialog(nullptr, db_.database());
    study::TZazudiStudy* current = &study;
    EXPECT_EQ(runPreProcessStage(dialog, db_.database(), current), row.result);

    ASSERT_NE(current, nullptr);
    EXPECT_EQ(ecgFileCount(db_.dataFolder()), files);
    EXPECT_EQ(current->signal->getSampleCount(), kFrames);
    const std::vector<signed char> stored = test::recordingFrames(database::studyFilePath(db_.dataFolder(), id, ".ecg"));
    ASSERT_EQ(stored.size(), original.size());
    // Frame 10, channel 1 (no pacemaker mark there).
    const std::size_t sample = 10 * 3 + 1;
    EXPECT_EQ(stored[sample], row.inverted ? -original[sample] : original[sample]);

    // Closing the study and opening it again makes the flag come from a freshly opened study, not
    // from the object the stage worked on.
    db_.database().closeStudy(current);
    EXPECT_EQ(db_.database().openStudy(id)->signal->getPacemaker(), row.pacemakerSaved);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PreProcessStageResults,
    testing::Values(StageCase{"SavedAndContinued",
                              [](TFormPreProcess& d) {
                                  d.btStart->click();
                                  d.btContinue->click();
                              },
                              1, true, true},
                    StageCase{"ContinuedUnsaved", [](TFormPreProcess& d) { d.btContinue->click(); }, 5, false, true},
                    StageCase{"SavedAndCancelled",
                              [](TFormPreProcess& d) {
                                  d.btStart->click();
                                  d.btCancel->click();
                              },
                              2, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::dialogs
