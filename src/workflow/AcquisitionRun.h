#pragma once

#include <string>

#include "workflow/IBlockSink.h"

namespace zazudi::signal {
class TSignal;
class TSource;
} // namespace zazudi::signal

namespace zazudi::workflow {

class IProgressObserver;

// Copies a recording source into a study's signal as the acquisition does: the source is read in
// blocks of 8192 bytes, each appended as raw interleaved bytes to the end of the signal's recording
// file (a frame may straddle two blocks; the signal counts whole frames only). Made with the signal,
// the reads and the appends run on the calling thread; the acquisition dialog makes it with a block
// sink instead, runs it on its worker and appends on the GUI thread, one block at a time, in the
// same order.
//
// The source, the signal and the sink are not owned. Single use: construct, run, read the outcome.
class AcquisitionRun {
public:
    static constexpr int kBlockBytes = 8192;

    enum class Outcome {
        completed,  // the source was read to its end
        cancelled,  // a cancel request stopped the copy; what was read so far is in the signal
        failed,     // a read or an append failed; the blocks before it are in the signal
    };

    AcquisitionRun(signal::TSource& source, signal::TSignal& signal)
        : source_(source), appender_(signal), sink_(appender_) {}
    AcquisitionRun(signal::TSource& source, IBlockSink& sink) : source_(source), sink_(sink) {}
    AcquisitionRun(const AcquisitionRun&) = delete;
    AcquisitionRun& operator=(const AcquisitionRun&) = delete;

    // Rewinds the source and copies it. After every block the observer hears the source's
    // percentage; a cancel requested from there (or a sink that refuses to go on) ends the copy
    // before the next read. A stop that comes once the last block was read still completes. Never throws: a failure's text is in
    // getErrorText ("error de lectura" for a read that reports an error, translated), and what the
    // failure's ZazudiError says besides (the file, the system's reason) in getErrorDetail.
    Outcome run(IProgressObserver* observer);
    void requestCancel() noexcept { cancelRequested_ = true; }

    const std::string& getErrorText() const noexcept { return errorText_; }
    const std::string& getErrorDetail() const noexcept { return errorDetail_; }

private:
    // Appends each block to the signal the run was made with.
    class SignalAppender : public IBlockSink {
    public:
        SignalAppender() = default;
        explicit SignalAppender(signal::TSignal& signal) : signal_(&signal) {}
        bool takeBlock(const signed char* bytes, int count, int percent) override;

    private:
        signal::TSignal* signal_ = nullptr;
    };

    signal::TSource& source_;
    SignalAppender appender_;
    IBlockSink& sink_;
    bool cancelRequested_ = false;
    std::string errorText_;
    std::string errorDetail_;
};

} // namespace zazudi::workflow
