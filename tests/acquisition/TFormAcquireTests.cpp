// The acquisition dialog over sources held in memory: what reaches the study's recording, how the
// dialog closes, and what the user is told, with the worker's reads held where a case needs it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedPrompts.h"
#include "WorkflowTestSupport.h"
#include "acquisition/AcquireForm.h"
#include "acquisition/TFormAcquire.h"
#include "database/StudyFiles.h"
#include "signal/TSignal.h"

namespace zazudi::acquisition {
namespace {

// The cases count reads in blocks of this size: 2 * kBlock + 100 bytes take three reads, the last
// one of 100 bytes. It is no multiple of the three bytes of a frame, so a block may end inside a
// frame.
constexpr std::size_t kBlock = 8192;
constexpr const char* kAborted = "Error durante la adquisición";
constexpr const char* kMustWait =
    "Debe esperar que finalize la adquisición, o presionar <Cancelar> para detenerla.\n"
    "Si la adquisición no se detiene, presione <Abortar>.";

std::vector<signed char> pattern(std::size_t count) {
    std::vector<signed char> bytes(count);
    // Values run from -125 to 125 and repeat every 251 bytes. As 251 does not divide the block
    // size, blocks start at different values (byte 0 is -125, byte 8192 is 35), so a lost,
    // repeated or swapped block shows in the comparison.
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<signed char>(i % 251 - 125);
    return bytes;
}

// Runs the GUI thread's events until the condition holds; false when it did not within 10 s.
bool processUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Gives the worker time to run and keeps the loop from spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A source in memory whose one chosen read (none for 0) waits on the worker until the test lets it
// go, and which says when it is freed. The gate outlives the source: the worker may free the source
// the moment it is let go.
class HeldSource : public test::MemorySource {
public:
    // Shared by the test and the worker. The mutex guards open; holding and freed are atomic
    // because the test polls them without the lock. None of the three flags is ever set back.
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::atomic<bool> holding{false};
        std::atomic<bool> freed{false};

        // May be called again, or before the read arrives: open stays true, so a later wait
        // returns at once. The fixture's destructor relies on this when it opens gates that a test
        // has already opened.
        void letGo() {
            const std::lock_guard lock(mutex);
            open = true;
            opened.notify_all();
        }
    };

    // heldRead counts from 1. The counter is raised before it is compared, so 0 never matches and
    // no read is held.
    HeldSource(std::vector<signed char> bytes, int heldRead, std::shared_ptr<Gate> gate)
        : MemorySource(std::move(bytes)), heldRead_(heldRead), gate_(std::move(gate)) {}
    ~HeldSource() override { gate_->freed = true; }

    int read(void* buffer, int n) override {
        if (++reads_ == heldRead_) {
            // Set before the wait, so a test that sees it knows that the worker is inside this
            // read and that the earlier reads have returned.
            gate_->holding = true;
            std::unique_lock lock(gate_->mutex);
            // The predicate covers both a wakeup without cause and a letGo that came before the
            // wait.
            gate_->opened.wait(lock, [this] { return gate_->open; });
        }
        // A held read still delivers its bytes once released; it is late, not failed.
        return MemorySource::read(buffer, n);
    }

private:
    int reads_ = 0;
    const int heldRead_;
    std::shared_ptr<Gate> gate_;
};

class TFormAcquireTest : public testing::Test {
protected:
    // The study is made with no samples, so what the recording file holds later is what the dialog
    // appended.
    TFormAcquireTest() : previousPrompts_(platform::setPrompts(prompts_)) {
        study_ = &db_.createStudy(250, 0, [](int, int) { return static_cast<signed char>(0); });
        dialog_.setStudy(study_);
    }
    ~TFormAcquireTest() override {
        // Every worker has let go of its source; the objects of ended workers go on the GUI thread.
        for (const auto& gate : gates_) {
            gate->letGo();
            EXPECT_TRUE(processUntil([&] { return gate->freed.load(); }));
        }
        // The condition is only elapsed time: for 20 ms the events that the ending workers post
        // are run.
        QElapsedTimer settle;
        settle.start();
        processUntil([&] { return settle.elapsed() > 20; });
        // Qt does not run deferred deletions from processEvents when no event loop is active, so
        // they are sent by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setPrompts(previousPrompts_);
    }

    // A source of the bytes whose read heldRead (none for 0) waits for its gate.
    std::shared_ptr<HeldSource> source(std::size_t bytes, int heldRead = 0, int failingRead = 0) {
        gates_.push_back(std::make_shared<HeldSource::Gate>());
        auto made = std::make_shared<HeldSource>(pattern(bytes), heldRead, gates_.back());
        made->failingRead = failingRead;
        return made;
    }
    HeldSource::Gate& gate() { return *gates_.back(); }

    // Shows the dialog on the source and presses "Iniciar".
    void start(std::shared_ptr<signal::TSource> source) {
        dialog_.setSource(std::move(source));
        dialog_.show();
        ASSERT_EQ(dialog_.form().state(), AcquireForm::State::ready);
        dialog_.btStartClick();
    }
    // Runs the dialog's events until it has closed; its result.
    int untilClosed() {
        EXPECT_TRUE(processUntil([this] { return !dialog_.isVisible(); }));
        return dialog_.result();
    }
    std::filesystem::path recordingFile() const {
        return database::studyFilePath(db_.dataFolder(), study_->studyID, ".ecg");
    }
    // Counted in the file on disk, so it tells what was really written, apart from the sample
    // count the study holds in memory.
    std::size_t bytesAppended() const { return test::recordingFrames(recordingFile()).size(); }

    test::WorkflowDatabase db_;
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    std::shared_ptr<platform::IPrompts> previousPrompts_;
    study::TZazudiStudy* study_ = nullptr;
    // Declared after db_ and prompts_, so it is destroyed before them.
    TFormAcquire dialog_{nullptr, db_.database()};
    std::vector<std::shared_ptr<HeldSource::Gate>> gates_;
};

struct EndCase {
    const char* name;
    std::size_t bytes;
    int failingRead;
    int result;
    std::size_t appended;
    std::vector<std::string> told;
};

class AcquisitionEnd : public TFormAcquireTest, public testing::WithParamInterface<EndCase> {};

TEST_P(AcquisitionEnd, KeepsWhatWasReadAndSaysWhatWentWrong) {
    // The local name hides the fixture's method, hence this->. The test keeps its own share, so
    // that the use count at the end can show that no other is left.
    std::shared_ptr<HeldSource> source = this->source(GetParam().bytes, 0, GetParam().failingRead);
    start(source);
    EXPECT_EQ(untilClosed(), GetParam().result);
    EXPECT_EQ(bytesAppended(), GetParam().appended);
    const std::vector<signed char> bytes = pattern(GetParam().bytes);
    EXPECT_EQ(test::recordingFrames(recordingFile()),
              std::vector<signed char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(GetParam().appended)));
    EXPECT_EQ(prompts_->messages(), GetParam().told);
    // Only whole frames count as samples: 2 * 8192 + 100 = 16484 bytes give 5494, with two bytes
    // over.
    EXPECT_EQ(study_->signal->getSampleCount(), static_cast<int>(GetParam().appended / 3));
    // The dialog let go of the source as it closed.
    EXPECT_EQ(source.use_count(), 1);
}

// An empty source is a whole recording of nothing and ends with kOk. In the failing case reads 1
// to 3 bring 24576 bytes, which stay in the study as 8192 samples, and read 4 fails: kCancel, with
// the error told.
INSTANTIATE_TEST_SUITE_P(
    Sources, AcquisitionEnd,
    testing::Values(EndCase{"Empty", 0, 0, AcquireForm::kOk, 0, {}},
                    EndCase{"WholeRecording", 2 * kBlock + 100, 0, AcquireForm::kOk, 2 * kBlock + 100, {}},
                    EndCase{"ReadErrorAfterThreeBlocks", 5 * kBlock, 4, AcquireForm::kCancel, 3 * kBlock,
                            {"Error durante la adquisición: error de lectura"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StopCase {
    const char* name;
    std::size_t bytes;
    int heldRead;  // "Cancelar" is pressed while this read is held
    int result;
    std::size_t appended;
};

class StopWhileReading : public TFormAcquireTest, public testing::WithParamInterface<StopCase> {};

// The block being read when "Cancelar" comes is still appended; only the data decides the result.
TEST_P(StopWhileReading, AppendsTheBlockInHand) {
    start(source(GetParam().bytes, GetParam().heldRead));
    // "Cancelar" has to come while the read is under way. Pressed earlier, it could stop the
    // worker between two reads and the appended size would vary from run to run.
    ASSERT_TRUE(processUntil([&] { return gate().holding.load(); }));
    dialog_.btCancelClick();
    EXPECT_EQ(dialog_.form().state(), AcquireForm::State::stopping);
    EXPECT_TRUE(dialog_.btAbort->isEnabled());
    gate().letGo();
    EXPECT_EQ(untilClosed(), GetParam().result);
    EXPECT_EQ(bytesAppended(), GetParam().appended);
    // A stop the user asked for is no error, so nothing is told, even when the recording is cut
    // short.
    EXPECT_TRUE(prompts_->messages().empty());
}

// Held in read 3, the first case has 16384 bytes and gets its last 100 after "Cancelar": the
// recording is whole, so kOk. Held in read 2, the second ends with 16384 of 32768 bytes: kCancel.
INSTANTIATE_TEST_SUITE_P(Stops, StopWhileReading,
                         testing::Values(StopCase{"InTheLastBlock", 2 * kBlock + 100, 3, AcquireForm::kOk, 2 * kBlock + 100},
                                         StopCase{"InTheMiddle", 4 * kBlock, 2, AcquireForm::kCancel, 2 * kBlock}),
                         [](const auto& info) { return std::string(info.param.name); });

// A read that hangs: "Abortar" leaves it behind. Nothing it reads later reaches the study, and the
// source lives until the read returns, then goes with the worker.
TEST_F(TFormAcquireTest, AbortAbandonsAHungReadAndTheSourceGoesWhenItReturns) {
    std::shared_ptr<HeldSource> source = this->source(5 * kBlock, 3);
    // A reference of its own, since the source is dropped below while its gate is still needed.
    HeldSource::Gate& hung = gate();
    start(source);
    ASSERT_TRUE(processUntil([&] { return hung.holding.load(); }));
    // Closing is refused while the worker runs.
    dialog_.reject();
    EXPECT_TRUE(dialog_.isVisible());
    dialog_.btCancelClick();
    // Refused in the stopping state too; this gives the second kMustWait.
    dialog_.reject();
    EXPECT_TRUE(dialog_.isVisible());
    dialog_.btAbortClick();
    // The dialog closes within the click: no events are run in between, and the worker is still
    // held in its read.
    EXPECT_FALSE(dialog_.isVisible());
    EXPECT_EQ(dialog_.result(), AcquireForm::kCancel);
    EXPECT_EQ(dialog_.form().state(), AcquireForm::State::aborted);
    EXPECT_EQ(prompts_->messages(), (std::vector<std::string>{kMustWait, kMustWait, kAborted}));

    // The caller lets go of its share, as the road does; the worker's keeps the source alive.
    source.reset();
    EXPECT_FALSE(hung.freed.load());
    // Clicks after the end touch nothing.
    dialog_.btCancelClick();
    dialog_.btAbortClick();
    // An aborted dialog does not start over by a click; the state stays as it was.
    dialog_.btStartClick();
    EXPECT_EQ(dialog_.form().state(), AcquireForm::State::aborted);

    hung.letGo();
    EXPECT_TRUE(processUntil([&] { return hung.freed.load(); }));
    // Whatever the worker posted before it ended has been run by now.
    QElapsedTimer settle;
    settle.start();
    processUntil([&] { return settle.elapsed() > 50; });
    // Reads 1 and 2 were appended. The third returned its block after the abort, and that block
    // was dropped: 16384 bytes, 5461 whole frames.
    EXPECT_EQ(bytesAppended(), 2 * kBlock);
    EXPECT_EQ(study_->signal->getSampleCount(), static_cast<int>(2 * kBlock / 3));
    EXPECT_EQ(prompts_->messages().size(), 3u);
}

TEST_F(TFormAcquireTest, ClosingIsRefusedUntilTheEnd) {
    dialog_.setSource(source(kBlock));
    dialog_.show();
    // Refused even before the start, while no worker is running yet.
    dialog_.reject();
    EXPECT_TRUE(dialog_.isVisible());
    EXPECT_EQ(prompts_->messages(), std::vector<std::string>{kMustWait});
    dialog_.btStartClick();
    EXPECT_EQ(untilClosed(), AcquireForm::kOk);
    // Shown again, it starts from the beginning.
    dialog_.setSource(source(kBlock));
    dialog_.show();
    EXPECT_EQ(dialog_.form().state(), AcquireForm::State::ready);
    EXPECT_EQ(dialog_.gaugeProgress->value(), 0);
    EXPECT_TRUE(dialog_.btStart->isEnabled());
    EXPECT_FALSE(dialog_.btCancel->isEnabled());
    EXPECT_FALSE(dialog_.btAbort->isEnabled());
    dialog_.btStartClick();
    EXPECT_EQ(untilClosed(), AcquireForm::kOk);
    // The second run adds after the first and does not replace it: 8192 bytes each.
    EXPECT_EQ(bytesAppended(), 2 * kBlock);
}

struct MissingCase {
    const char* name;
    bool study;
    bool source;
    const char* told;
};

class ShownWithout : public TFormAcquireTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(ShownWithout, ClosesWithCancelAfterTheError) {
    // The fixture has already set the study, so the cases without one have to take it away again.
    dialog_.setStudy(GetParam().study ? study_ : nullptr);
    if (GetParam().source) dialog_.setSource(source(kBlock));
    dialog_.show();
    // No button is pressed: the dialog tells the error and closes by itself.
    EXPECT_EQ(untilClosed(), AcquireForm::kCancel);
    EXPECT_EQ(prompts_->messages(), std::vector<std::string>{GetParam().told});
    EXPECT_EQ(bytesAppended(), 0u);
}

// With both missing only the study's message appears, so the study is checked first and the second
// check is not reached.
INSTANTIATE_TEST_SUITE_P(
    Missing, ShownWithout,
    testing::Values(MissingCase{"Study", false, true, "TFormAcquire : no se determinó el estudio a procesar"},
                    MissingCase{"Both", false, false, "TFormAcquire : no se determinó el estudio a procesar"},
                    MissingCase{"Source", true, false, "TFormAcquire : no se determinó el origen de la grabación"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TimeCase {
    double seconds;
    const char* time;
};

class AcquiringText : public testing::TestWithParam<TimeCase> {};

TEST_P(AcquiringText, ShowsHoursModulo24) {
    EXPECT_EQ(AcquireForm::acquiringText(GetParam().seconds),
              std::string("Adquiriendo...  ") + GetParam().time + "  (presione <Cancelar> para detener)");
}

// Fractions are cut, not rounded: 59.99 s shows 59, and 86399.5 s stays at 23:59:59. Full days
// drop out: 25 h shows 01 and 30 h shows 06.
INSTANTIATE_TEST_SUITE_P(Times, AcquiringText,
                         testing::Values(TimeCase{0.0, "00:00:00"}, TimeCase{59.99, "00:00:59"},
                                         TimeCase{3661.0, "01:01:01"}, TimeCase{23 * 3600.0 + 3599.5, "23:59:59"},
                                         TimeCase{25 * 3600.0, "01:00:00"}, TimeCase{30 * 3600.0, "06:00:00"}));

// The steps run on a form that has just been shown, and the remaining fields are what it has to
// report afterwards. No dialog, source or thread takes part, so the state rules are tested alone.
struct StepCase {
    const char* name;
    std::function<void(AcquireForm&)> steps;
    AcquireForm::State state;
    // Expected startEnabled, cancelEnabled, abortEnabled and canClose, in that order.
    bool start, cancel, abort, canClose;
    int result;
    const char* status;
};

class AcquireFormSteps : public testing::TestWithParam<StepCase> {};

TEST_P(AcquireFormSteps, LeaveTheButtonsAndTheClosingAsTheStateSays) {
    AcquireForm form;
    form.show();
    GetParam().steps(form);
    EXPECT_EQ(form.state(), GetParam().state);
    EXPECT_EQ(form.startEnabled(), GetParam().start);
    EXPECT_EQ(form.cancelEnabled(), GetParam().cancel);
    EXPECT_EQ(form.abortEnabled(), GetParam().abort);
    EXPECT_EQ(form.canClose(), GetParam().canClose);
    EXPECT_EQ(form.result(), GetParam().result);
    EXPECT_EQ(form.statusText(), GetParam().status);
}

using State = AcquireForm::State;
// The calls return false where the state refuses them. Aborting is open only after a cancel, and
// closing only after the end or an abort. A cancel does not fix the result: end(true) after it
// still gives kOk. After an abort, end(true) is refused and kCancel stays, which covers a worker
// that finishes late. The time appears in the status only once seconds were set: 30 h and 5 s show
// as 06:00:05.
INSTANTIATE_TEST_SUITE_P(
    States, AcquireFormSteps,
    testing::Values(
        StepCase{"Ready", [](AcquireForm& f) { EXPECT_FALSE(f.cancel()); EXPECT_FALSE(f.abort()); },
                 State::ready, true, false, false, false, AcquireForm::kCancel, "Presione <Iniciar> para comenzar"},
        StepCase{"Running", [](AcquireForm& f) { f.start(); EXPECT_FALSE(f.abort()); }, State::running, false, true,
                 false, false, AcquireForm::kCancel, "Adquiriendo...  (presione <Cancelar> para detener)"},
        StepCase{"RunningWithTime", [](AcquireForm& f) { f.start(); f.setAcquiredSeconds(30 * 3600.0 + 5); },
                 State::running, false, true, false, false, AcquireForm::kCancel,
                 "Adquiriendo...  06:00:05  (presione <Cancelar> para detener)"},
        StepCase{"Stopping", [](AcquireForm& f) { f.start(); f.cancel(); }, State::stopping, false, true, true, false,
                 AcquireForm::kCancel, "Deteniendo...  (presione <Abortar> si la adquisición no finaliza)"},
        StepCase{"EndedWhole", [](AcquireForm& f) { f.start(); f.end(true); EXPECT_FALSE(f.abort()); }, State::ended,
                 false, false, false, true, AcquireForm::kOk, ""},
        StepCase{"StoppedInTheLastBlock", [](AcquireForm& f) { f.start(); f.cancel(); f.end(true); }, State::ended,
                 false, false, false, true, AcquireForm::kOk, ""},
        StepCase{"Aborted", [](AcquireForm& f) { f.start(); f.cancel(); f.abort(); EXPECT_FALSE(f.end(true)); },
                 State::aborted, false, false, false, true, AcquireForm::kCancel, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::acquisition
