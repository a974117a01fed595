#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "workflow/AcquisitionRun.h"

namespace zazudi::acquisition {

// Where the acquisition worker meets the GUI thread. The worker hands over one block at a time and
// waits until the GUI thread has taken it (appended it and shown the progress), then its end; the
// GUI thread serves each hand-off from its event loop, so it never waits for the worker.
//
// Shared by both (std::shared_ptr): an abandoned worker may still hold it long after the dialog has
// let go. Once cut, nothing crosses any more: the worker's waiting hand-off returns at once, later
// ones are refused, a hand-off already posted to the GUI thread is ignored there, and the wake-up is
// never called again, so the object it posts to may go.
class BlockHandOff {
public:
    struct Block {
        const signed char* bytes = nullptr;  // the worker's buffer, valid while it waits
        int count = 0;
        int percent = 0;  // the source's progress after the read
    };
    struct End {
        workflow::AcquisitionRun::Outcome outcome = workflow::AcquisitionRun::Outcome::failed;
        std::string errorText;
        std::string errorDetail;
    };

    // wake runs on the worker, under the hand-off's lock, each time something waits for the GUI
    // thread: it must only post a call of serve() there (it must not wait, nor call back here).
    explicit BlockHandOff(std::function<void()> wake) : wake_(std::move(wake)) {}

    // Worker: hands the block over and waits until the GUI thread has taken it. True to go on;
    // false when a stop was requested or the hand-off was cut (the block is then maybe not taken).
    // What the GUI thread threw while taking it is thrown here.
    bool deliver(const Block& block);
    // Worker: the end of the run, after the last block.
    void finish(End end);

    // GUI thread, once per wake-up: gives a waiting block to onBlock, or the end to onEnd (after
    // which nothing more comes). Does nothing once cut or when nothing waits.
    void serve(const std::function<void(const Block&)>& onBlock, const std::function<void(const End&)>& onEnd);
    // GUI thread: the worker stops after the block in hand.
    void requestStop();
    // GUI thread: cuts every hand-off from now on (see above).
    void cut();

private:
    std::mutex mutex_;
    std::condition_variable served_;
    std::function<void()> wake_;
    std::optional<Block> block_;
    bool taken_ = false;
    std::exception_ptr failure_;
    std::optional<End> end_;
    bool stopRequested_ = false;
    bool cut_ = false;
};

} // namespace zazudi::acquisition
