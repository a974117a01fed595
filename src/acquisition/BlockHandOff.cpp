#include "acquisition/BlockHandOff.h"

#include <utility>

namespace zazudi::acquisition {

bool BlockHandOff::deliver(const Block& block) {
    std::exception_ptr failure;
    {
        std::unique_lock lock(mutex_);
        if (cut_) return false;
        block_ = block;
        taken_ = false;
        failure_ = nullptr;
        wake_();
        served_.wait(lock, [this] { return taken_ || cut_; });
        if (cut_) return false;
        failure = std::exchange(failure_, nullptr);
        if (!failure) return !stopRequested_;
    }
    std::rethrow_exception(failure);
}

void BlockHandOff::finish(End end) {
    const std::lock_guard lock(mutex_);
    if (cut_) return;
    end_ = std::move(end);
    wake_();
}

void BlockHandOff::serve(const std::function<void(const Block&)>& onBlock,
                         const std::function<void(const End&)>& onEnd) {
    std::unique_lock lock(mutex_);
    if (cut_) return;
    if (block_) {
        const Block block = *block_;
        // The worker waits until taken_ is set; only this thread can cut meanwhile. The lock is let
        // go so that the work here never holds the worker's lock.
        lock.unlock();
        std::exception_ptr failure;
        try {
            onBlock(block);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        block_.reset();
        failure_ = failure;
        taken_ = true;
        served_.notify_all();
        return;
    }
    if (end_) {
        const End end = std::move(*end_);
        end_.reset();
        lock.unlock();
        onEnd(end);
    }
}

void BlockHandOff::requestStop() {
    const std::lock_guard lock(mutex_);
    stopRequested_ = true;
}

void BlockHandOff::cut() {
    {
        const std::lock_guard lock(mutex_);
        cut_ = true;
        block_.reset();
        end_.reset();
        // The wake-up refers to the GUI thread's objects, which may go from now on.
        wake_ = nullptr;
    }
    served_.notify_all();
}

} // namespace zazudi::acquisition
