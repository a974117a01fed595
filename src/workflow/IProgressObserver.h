#pragma once

namespace zazudi::workflow {

// Hears the progress of a long loop on the calling thread, once per unit of work (a block read or
// written). A dialog moves its gauge and lets the message queue run here, which is where a click
// on "Cancelar" reaches the loop's cancel request.
class IProgressObserver {
public:
    // percent: whole percent done, 0 to 100.
    virtual void progress(int percent) = 0;

protected:
    ~IProgressObserver() = default;
};

} // namespace zazudi::workflow
