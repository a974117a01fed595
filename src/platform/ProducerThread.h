#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace zazudi::platform {

// A thread that works ahead of its owner, putting items in order into a queue of bounded length,
// and the owner's end of that queue. The queue's bound keeps a producer that the owner no longer
// reads from running away with memory; an owner that stops early wastes at most that much work.
//
// Each side wakes the other only where the other may wait: the owner when an item lands in an
// empty queue, the producer when a full queue has been taken down to half. Between them both run
// without a system call, which matters where items are cheap to make.
//
// An exception that leaves the producer is thrown by take() once the items put before it are
// taken: the owner meets it at the item where it happened, not earlier. Destruction stops the
// producer (its next put returns false) and joins it, so no thread outlives its owner.
template <typename Item>
class ProducerThread {
public:
    // Hands an item to the owner, waiting while the queue is full; false once the owner stopped
    // the thread, after which the producer is to return.
    using Put = std::function<bool(Item)>;

    // Starts the thread, which runs produce and nothing else.
    ProducerThread(std::size_t capacity, std::function<void(const Put&)> produce)
        : capacity_(std::max<std::size_t>(capacity, 1)), thread_(&ProducerThread::run, this, std::move(produce)) {}
    ~ProducerThread() { stop(); }
    ProducerThread(const ProducerThread&) = delete;
    ProducerThread& operator=(const ProducerThread&) = delete;

    // The next item; waits for it. Throws the producer's exception where the items end with one,
    // and std::logic_error when asked for more than the producer gave.
    Item take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !items_.empty() || done_; });
        if (items_.empty()) {
            if (error_) std::rethrow_exception(error_);
            throw std::logic_error("ProducerThread: an item after the producer's last");
        }
        Item item = std::move(items_.front());
        items_.pop_front();
        if (items_.size() == capacity_ / 2) changed_.notify_all();
        return item;
    }

    void stop() noexcept {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    void run(const std::function<void(const Put&)>& produce) {
        std::exception_ptr error;
        try {
            produce([this](Item item) { return put(std::move(item)); });
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard lock(mutex_);
        error_ = error;
        done_ = true;
        changed_.notify_all();
    }

    bool put(Item item) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return items_.size() < capacity_ || stopping_; });
        if (stopping_) return false;
        items_.push_back(std::move(item));
        if (items_.size() == 1) changed_.notify_all();
        return true;
    }

    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> items_;
    std::exception_ptr error_;
    bool stopping_ = false;
    bool done_ = false;
    // Last: started once every other member is in place, and stopped before they go.
    std::thread thread_;
};

} // namespace zazudi::platform
