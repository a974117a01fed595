#pragma once

#include <string>

namespace zazudi::acquisition {

// The rules of the acquisition dialog without its controls: its five states, which buttons each
// leaves on, whether the dialog may close, its status line and its modal result. Every step returns
// false when the state does not allow it, so a click that comes after the end touches nothing.
//
//   ready --start--> running --cancel--> stopping --abort--> aborted
//                       |                   |
//                       +------ end --------+--> ended
class AcquireForm {
public:
    enum class State { ready, running, stopping, ended, aborted };
    // The modal results the callers branch on (the roads' DialogResult).
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    // Every showing starts again from ready.
    void show();
    bool start();
    // Asks the worker to stop; it ends after the block in hand.
    bool cancel();
    // Gives up a worker that does not stop; only while stopping.
    bool abort();
    // The worker has ended: read to its end (completed) or not.
    bool end(bool completed);

    State state() const noexcept { return state_; }
    bool startEnabled() const noexcept { return state_ == State::ready; }
    bool cancelEnabled() const noexcept { return state_ == State::running || state_ == State::stopping; }
    bool abortEnabled() const noexcept { return state_ == State::stopping; }
    // False from the showing until the worker has ended or was abandoned.
    bool canClose() const noexcept { return state_ == State::ended || state_ == State::aborted; }
    // kOk only for a recording read to its end.
    int result() const noexcept { return completed_ ? kOk : kCancel; }

    // The status line of the state, translated; while running, the time acquired so far.
    std::string statusText() const;
    // The signal's length is known after each block.
    void setAcquiredSeconds(double seconds) noexcept { acquiredSeconds_ = seconds; }

    // "Adquiriendo...  hh:mm:ss  (presione <Cancelar> para detener)", translated, for a signal of
    // that many seconds; the hours wrap at 24 (30 hours show as 06:00:00).
    static std::string acquiringText(double seconds);

private:
    State state_ = State::ready;
    bool completed_ = false;
    // Negative until the first block: the status then names no time.
    double acquiredSeconds_ = -1.0;
};

} // namespace zazudi::acquisition
