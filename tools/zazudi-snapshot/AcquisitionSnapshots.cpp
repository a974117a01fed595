/*
 * Draws the recorder card dialogs and saves each as a picture. The first two are simply shown,
 * saved and hidden. The acquisition dialog has to be caught in the middle of a copy, so it is
 * given a source that blocks at a chosen read; the drawing is made while that read waits, then the
 * copy is cancelled and its temporary recording deleted. This thread keeps handling events
 * meanwhile, so the reads must run on another one.
 */
#include "AcquisitionSnapshots.h"

#include <QApplication>
#include <QElapsedTimer>
#include <atomic>
#include <functional>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

#include "SnapshotContext.h"
#include "acquisition/TFormAcquire.h"
#include "acquisition/TFormClearRecorder.h"
#include "acquisition/TFormDumpRecorderEvents.h"
#include "database/StudyFiles.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/ZazudiError.h"
#include "signal/TRawFileSource.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "workflow/AcquisitionRun.h"

namespace zazudi::tools {
namespace {

// The study's recording as a source whose chosen read waits until let go, so that the dialog can
// be drawn while it runs.
class PausedSource : public signal::TRawFileSource {
public:
    PausedSource(const std::filesystem::path& ecgFile, int channels, int rateHz, int pausedRead)
        : TRawFileSource(ecgFile, channels, rateHz, 4096), pausedRead_(pausedRead) {}

    int read(void* buffer, int n) override {
        // Reads are counted from 1 and a single one waits; those before and after it go straight
        // to the file.
        if (++reads_ == pausedRead_) {
            paused = true;
            std::unique_lock lock(mutex_);
            // The flag is tested under the lock, so a resume that comes before the wait is not
            // lost, and a spurious wake-up does not let the read go.
            resumed_.wait(lock, [this] { return resume_; });
        }
        return TRawFileSource::read(buffer, n);
    }
    void resume() {
        {
            const std::lock_guard lock(mutex_);
            resume_ = true;
        }
        resumed_.notify_all();
    }

    std::atomic<bool> paused{false};

private:
    const int pausedRead_;
    int reads_ = 0;
    std::mutex mutex_;
    std::condition_variable resumed_;
    bool resume_ = false;
};

// Handles events until the condition holds or 20 seconds have passed. It returns in the same way
// in both cases, so a caller that must know which one it was has to test the condition again.
void processEventsUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

void renderRecorderCardDialogs(SnapshotContext& context) {
    acquisition::TFormDumpRecorderEvents events(nullptr, context.database());
    events.setStudy(&context.study());
    events.adjustSize();
    events.show();
    QApplication::processEvents();
    context.save(events, "dump-recorder-events");
    events.hide();
    events.setStudy(nullptr);

    acquisition::TFormClearRecorder clear(nullptr, context.database());
    clear.adjustSize();
    clear.show();
    QApplication::processEvents();
    context.save(clear, "clear-recorder");
    clear.hide();
}

void renderAcquireDialog(SnapshotContext& context) {
    // The recording's path is built from the data folder, which is asked of this kind of database.
    auto* database = dynamic_cast<database::TRawFileZazudiDatabase*>(&context.database());
    if (!database) throw platform::ZazudiError("acquire-dialog: the study is not in a data folder");
    study::TZazudiStudy& shown = context.study();
    const std::filesystem::path recording = database::studyFilePath(database->dataFolder(), shown.studyID, ".ecg");
    // Half the recording is copied when the drawing is made: the read after its middle block waits.
    const auto blocks = static_cast<int>((std::filesystem::file_size(recording) - 4096) /
                                         workflow::AcquisitionRun::kBlockBytes);
    // With 101 blocks, 101 / 2 + 1 gives 51: 50 reads are done and the 51st waits.
    auto source = std::make_shared<PausedSource>(recording, shown.signal->getChannelCount(),
                                                 shown.signal->getSamplingRate(), blocks / 2 + 1);
    const std::int32_t fileNumber = database->createEcgFile(shown);
    std::unique_ptr<signal::TSignal> output = database->openEcgFile(fileNumber);
    {
        // A study of its own receives the copy, so that the shown study keeps its recording.
        study::TZazudiStudy copy;
        // Only borrowed: output remains the owner, and the pointer is cleared again before copy is
        // destroyed.
        copy.signal = output.get();
        copy.recordingDateTime = shown.recordingDateTime;
        acquisition::TFormAcquire dialog(nullptr, *database);
        dialog.setStudy(&copy);
        dialog.setSource(source);
        dialog.show();
        dialog.btStartClick();
        processEventsUntil([&] { return source->paused.load(); });
        QApplication::processEvents();
        context.save(dialog, "acquire-dialog");
        // "Cancelar" while the read waits: the block in hand is appended and the dialog closes.
        dialog.btCancelClick();
        // Let go only after the click, so that the cancellation is already asked for when the read
        // returns; otherwise the copy could run on into further blocks.
        source->resume();
        processEventsUntil([&] { return !dialog.isVisible(); });
        dialog.setStudy(nullptr);
        copy.signal = nullptr;
    }
    // The signal is given back before the file it was opened on is deleted.
    database->releaseSignal(output);
    database->deleteEcgFile(fileNumber);
}

} // namespace zazudi::tools
