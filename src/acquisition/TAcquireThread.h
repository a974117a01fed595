#pragma once

#include <QThread>
#include <memory>

namespace zazudi::signal {
class TSource;
}

namespace zazudi::acquisition {

class BlockHandOff;

// The acquisition's worker: reads the source in 8192-byte blocks (workflow::AcquisitionRun) and
// hands each block, and at last the run's end, to the GUI thread through the hand-off; it never
// touches the study. It holds its own share of the source and lets go of it as soon as its last
// read has returned, so an abandoned worker whose read hung frees the source then, not before.
//
// Made without a parent and started with start(): the object deletes itself on the GUI thread once
// the worker has ended. Nobody waits for it and nobody ends it by force.
class TAcquireThread : public QThread {
    Q_OBJECT

public:
    TAcquireThread(std::shared_ptr<signal::TSource> source, std::shared_ptr<BlockHandOff> handOff);

protected:
    void run() override;

private:
    std::shared_ptr<signal::TSource> source_;
    std::shared_ptr<BlockHandOff> handOff_;
};

} // namespace zazudi::acquisition
