/*
 * Checks what remains when a finished pre-processed copy cannot take the place of a study's
 * recording. Each case writes the whole copy through the callback given to preProcessRecording,
 * arms a fault hook as the callback's last step, and lets the chosen file operation fail with a
 * real errno. The test then follows that errno through the thrown FileError to the text shown to
 * the user, and compares the folder and the recording with what was noted before the call.
 */
#include "workflow/PreProcessedRecording.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WorkflowTestSupport.h"
#include "database/StudyData.h"
#include "database/StudyFiles.h"
#include "platform/FileError.h"
#include "platform/FileFaults.h"
#include "platform/UserErrorText.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"

namespace zazudi::workflow {
namespace {

constexpr int kFrames = 4096 + 30;

// Values run from -100 to 99, so the negation in inverted always fits a signed char. Channel 1,
// frame 40 gives (200 + 31) % 200 - 100 = -69, and inverted gives 69: bytes of the copy in the
// recording's place would show in the comparison.
signed char ramp(int channel, int frame) { return static_cast<signed char>((frame * 5 + channel * 31) % 200 - 100); }
signed char inverted(int channel, int frame) { return static_cast<signed char>(-ramp(channel, frame)); }

// Looks at the folder itself, not its subfolders; each comparison adds 0 or 1.
int ecgFileCount(const std::filesystem::path& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) count += entry.path().extension() == ".ecg";
    return count;
}

// Fails one kind of operation, once armed, on the files it aims at, with the errno given.
class FailOperation : public platform::IFileFaultHook {
public:
    FailOperation(platform::FileOperation operation, std::function<bool(const std::filesystem::path&)> aim, int error)
        : operation_(operation), aim_(std::move(aim)), error_(error) {
        // The hook is set process-wide as a plain pointer, so this object must outlive the file
        // operations it watches; the destructor takes it out again.
        platform::setFileFaultHook(this);
    }
    ~FailOperation() override { platform::setFileFaultHook(nullptr); }
    int beforeOperation(platform::FileOperation) override { return 0; }
    int beforeFileOperation(platform::FileOperation operation, const std::filesystem::path& file) override {
        // Zero lets the operation go on. The aim is asked only once armed and only for the chosen
        // kind of operation.
        return armed && operation == operation_ && aim_(file) ? error_ : 0;
    }
    bool armed = false;

private:
    platform::FileOperation operation_;
    std::function<bool(const std::filesystem::path&)> aim_;
    int error_;
};

struct ReplaceFault {
    const char* name;
    platform::FileOperation operation;
    int error;
    const char* reason;      // the system's reason as the Spanish user reads it
    bool namesTheStudyFile;  // the study's recording (the name the copy takes), else the copy
};

class PreProcessedRecordingReplace : public testing::TestWithParam<ReplaceFault> {
protected:
    test::WorkflowDatabase db_;
};

// The pre-processed copy is written whole; putting it in the recording's place fails. The user is
// told which file and why, in words, and the study keeps its own recording with no copy left over.
TEST_P(PreProcessedRecordingReplace, AFailureNamesTheFileAndKeepsTheRecording) {
    const ReplaceFault& row = GetParam();
    study::TZazudiStudy& created = db_.createStudy(250, kFrames, ramp, "3.2");
    // Copied out now because the study pointer is expected to be null after the failure, and the
    // study is reopened by this number.
    const std::int32_t id = created.studyID;
    created.status = database::ACQUIRED_STUDY;
    db_.database().saveStudy(created);
    const std::filesystem::path recording = database::studyFilePath(db_.dataFolder(), id, ".ecg");
    const std::vector<signed char> original = test::recordingFrames(recording);
    const int files = ecgFileCount(db_.dataFolder());

    study::TZazudiStudy* study = &created;
    // The rename names the recording it replaces; the copy is the other recording file.
    FailOperation fault(
        row.operation,
        [&](const std::filesystem::path& file) {
            return row.namesTheStudyFile ? file == recording : file.extension() == ".ecg" && file != recording;
        },
        row.error);
    try {
        const PreProcessOutcome outcome = preProcessRecording(db_.database(), study, [&](signal::TSignal& output) {
            test::appendFrames(output, 0, kFrames, inverted);
            // Arming only after the last frame lets the copy be created and filled normally, so
            // the fault can hit only what follows the callback.
            fault.armed = true;
            return PreProcessOutcome::written;
        });
        FAIL() << "the replacement did not fail: " << static_cast<int>(outcome);
    } catch (const platform::FileError& error) {
        const std::filesystem::path named = error.path();
        if (row.namesTheStudyFile) {
            EXPECT_EQ(named, recording);
        } else {
            // The test does not know the copy's file number, so it settles for a file in the data
            // folder other than the recording.
            EXPECT_EQ(named.parent_path(), db_.dataFolder());
            EXPECT_NE(named, recording);
        }
        EXPECT_EQ(error.systemError(), row.error);
        const std::string shown = platform::userErrorText(error);
        EXPECT_NE(shown.find(named.string()), std::string::npos) << shown;
        EXPECT_NE(shown.find(row.reason), std::string::npos) << shown;
        // The English wording of the error must not reach the Spanish user.
        EXPECT_EQ(shown.find("error writing file"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("error opening file"), std::string::npos) << shown;
    }
    // Disarmed so that reopening and closing the study below meet no injected fault.
    fault.armed = false;
    EXPECT_EQ(study, nullptr);
    EXPECT_EQ(ecgFileCount(db_.dataFolder()), files);
    EXPECT_EQ(test::recordingFrames(recording), original);
    study = db_.database().openStudy(id);
    ASSERT_NE(study, nullptr);
    EXPECT_EQ(study->signal->getSampleCount(), kFrames);
    db_.database().closeStudy(study);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PreProcessedRecordingReplace,
    testing::Values(ReplaceFault{"RenameOnAReadOnlyDisk", platform::FileOperation::Rename, EROFS,
                                 "el disco es de solo lectura", true},
                    ReplaceFault{"RenameWithoutPermission", platform::FileOperation::Rename, EACCES,
                                 "no tiene permiso", true},
                    ReplaceFault{"CopyNotMadeDurable", platform::FileOperation::Sync, EIO, "el disco no responde",
                                 false}),
    [](const testing::TestParamInfo<ReplaceFault>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::workflow
