#pragma once

namespace zazudi::signal {

// Told synchronously, on the thread that appended, that a signal has grown. Observers are not
// owned by the signal; one that is destroyed before its signal removes itself first
// (TSignal::removeObserver).
class TSignalObserver {
public:
    virtual void signalChanged() = 0;

protected:
    ~TSignalObserver() = default;
};

} // namespace zazudi::signal
