/*
 * Runs acquisitions from a byte source in memory into a recording file in a temporary folder, and
 * checks the outcome together with the bytes left in the file. Data moves in reads of 8192 bytes,
 * with a percentage reported as it goes; the cancel tests use that report to raise their request
 * at a known point. Blocks stored before a cancel or a failed read stay in the recording.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "TestSupport.h"
#include "WorkflowTestSupport.h"
#include "platform/FileFaults.h"
#include "platform/ZazudiError.h"
#include "signal/TRawFileSignal.h"
#include "workflow/AcquisitionRun.h"
#include "workflow/IProgressObserver.h"

namespace zazudi::workflow {
namespace {

class CallbackProgress : public IProgressObserver {
public:
    explicit CallbackProgress(std::function<void(int)> onProgress) : onProgress_(std::move(onProgress)) {}
    void progress(int percent) override { onProgress_(percent); }

private:
    std::function<void(int)> onProgress_;
};

// Values run from -125 to 125 and repeat every 251 bytes. As 8192 is not a multiple of 251,
// neighbouring blocks start at different values, so a lost, repeated or swapped block shows in the
// comparison. Where i % 251 is below 125 the unsigned subtraction wraps, and the cast brings back
// the negative value.
std::vector<signed char> pattern(std::size_t count) {
    std::vector<signed char> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<signed char>(i % 251 - 125);
    return bytes;
}

class AcquisitionRunTest : public testing::Test {
protected:
    test::TempFolder folder_;
    // Declared after folder_, whose path it needs; members are destroyed in reverse, so the
    // recording goes before its folder.
    signal::TRawFileSignal<signed char> recording_{folder_ / "r.ecg", 3, 250, 4096,
                                                   signal::TRawFileSignal<signed char>::kCreate};
};

TEST_F(AcquisitionRunTest, CopiesEveryByteIn8192ByteReads) {
    const std::vector<signed char> bytes = pattern(20000);
    test::MemorySource source(bytes);
    std::vector<int> percents;
    CallbackProgress progress([&percents](int percent) { percents.push_back(percent); });
    AcquisitionRun run(source, recording_);
    EXPECT_EQ(run.run(&progress), AcquisitionRun::Outcome::completed);
    EXPECT_EQ(source.requests, (std::vector<int>{8192, 8192, 8192}));
    EXPECT_EQ(source.zeroFilled, (std::vector<bool>{true, true, true}));
    // Percentages are cut, not rounded: 8192 / 20000 is 40.96 and gives 40, 16384 / 20000 is 81.92
    // and gives 81.
    EXPECT_EQ(percents, (std::vector<int>{40, 81, 100}));
    EXPECT_TRUE(source.closed);
    // 20000 bytes make 6666 whole frames of three channels; the 2 bytes left over are not counted
    // as a sample but are still in the file.
    EXPECT_EQ(recording_.getSampleCount(), 20000 / 3);
    EXPECT_EQ(test::recordingFrames(folder_ / "r.ecg"), bytes);
}

TEST_F(AcquisitionRunTest, EmptySourceCompletesAtOnce) {
    test::MemorySource source({});
    AcquisitionRun run(source, recording_);
    EXPECT_EQ(run.run(nullptr), AcquisitionRun::Outcome::completed);
    EXPECT_EQ(recording_.getSampleCount(), 0);
}

TEST_F(AcquisitionRunTest, CancelEndsBeforeTheNextRead) {
    test::MemorySource source(pattern(30000));
    AcquisitionRun run(source, recording_);
    CallbackProgress progress([&run](int) { run.requestCancel(); });
    EXPECT_EQ(run.run(&progress), AcquisitionRun::Outcome::cancelled);
    // The first report raises the cancel, so the second of the four reads that 30000 bytes need is
    // not requested.
    EXPECT_EQ(source.requests.size(), 1u);
    EXPECT_TRUE(source.closed);
    EXPECT_EQ(test::recordingFrames(folder_ / "r.ecg").size(), 8192u);
}

TEST_F(AcquisitionRunTest, CancelWithTheLastBlockStillCompletes) {
    test::MemorySource source(pattern(10000));
    AcquisitionRun run(source, recording_);
    CallbackProgress progress([&run](int percent) {
        // 10000 bytes take two reads, so 100 comes with the second, when nothing is left to
        // cancel.
        if (percent == 100) run.requestCancel();
    });
    EXPECT_EQ(run.run(&progress), AcquisitionRun::Outcome::completed);
    EXPECT_EQ(test::recordingFrames(folder_ / "r.ecg").size(), 10000u);
}

// Reads are numbered from 1, and 0 turns that kind of failure off. With 3, two blocks are already
// stored.
struct FailureCase {
    const char* name;
    int failingRead;
    int throwingRead;
    const char* text;
};

class AcquisitionFailure : public AcquisitionRunTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(AcquisitionFailure, KeepsTheBlocksReadBefore) {
    test::MemorySource source(pattern(40000));
    source.failingRead = GetParam().failingRead;
    source.throwingRead = GetParam().throwingRead;
    AcquisitionRun run(source, recording_);
    EXPECT_EQ(run.run(nullptr), AcquisitionRun::Outcome::failed);
    EXPECT_EQ(run.getErrorText(), GetParam().text);
    EXPECT_EQ(test::recordingFrames(folder_ / "r.ecg").size(), 2u * 8192);
    EXPECT_FALSE(source.closed);
}

INSTANTIATE_TEST_SUITE_P(Reads, AcquisitionFailure,
                         testing::Values(FailureCase{"ReadReportsAnError", 3, 0, "error de lectura"},
                                         FailureCase{"SourceThrows", 0, 3, "tarjeta retirada"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Makes every hooked file operation fail with ENOSPC while the object lives. The destructor clears
// the hook instead of restoring an earlier one, so instances must not be nested, and a copy would
// clear it too early.
class FullDisk : public platform::IFileFaultHook {
public:
    FullDisk() { platform::setFileFaultHook(this); }
    ~FullDisk() override { platform::setFileFaultHook(nullptr); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    int beforeOperation(platform::FileOperation) override { return ENOSPC; }
};

// The system's reason travels with the failure: the road reports it, not only the log.
TEST_F(AcquisitionRunTest, AFailedAppendKeepsTheFileAndTheReason) {
    test::MemorySource source(pattern(20000));
    AcquisitionRun run(source, recording_);
    {
        // The inner scope removes the hook before the file is read back below.
        const FullDisk full;
        EXPECT_EQ(run.run(nullptr), AcquisitionRun::Outcome::failed);
    }
    EXPECT_EQ(run.getErrorText(), "error writing file");
    EXPECT_EQ(run.getErrorDetail(), (folder_ / "r.ecg").string() + ": " + std::strerror(ENOSPC));
    EXPECT_TRUE(test::recordingFrames(folder_ / "r.ecg").empty());
}

} // namespace
} // namespace zazudi::workflow
