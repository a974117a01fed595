/*
 * Runs one acquisition on a worker thread: HandOffSink turns each block of the run into a delivery
 * to the hand-off, and run() closes with the outcome and error texts.
 */
#include "acquisition/TAcquireThread.h"

#include "acquisition/BlockHandOff.h"
#include "signal/TSource.h"
#include "workflow/AcquisitionRun.h"
#include "workflow/IBlockSink.h"

namespace zazudi::acquisition {
namespace {

class HandOffSink : public workflow::IBlockSink {
public:
    explicit HandOffSink(BlockHandOff& handOff) : handOff_(handOff) {}
    bool takeBlock(const signed char* bytes, int count, int percent) override {
        // The hand-off's answer goes back to the run as the sink's own.
        return handOff_.deliver({bytes, count, percent});
    }

private:
    BlockHandOff& handOff_;
};

} // namespace

TAcquireThread::TAcquireThread(std::shared_ptr<signal::TSource> source, std::shared_ptr<BlockHandOff> handOff)
    : source_(std::move(source)), handOff_(std::move(handOff)) {
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TAcquireThread::run() {
    // Filled inside the block below, whose end destroys the run and the sink while the source they
    // were given still exists.
    BlockHandOff::End end;
    {
        HandOffSink sink(*handOff_);
        // The run catches everything the source and the hand-off throw.
        workflow::AcquisitionRun acquisition(*source_, sink);
        end.outcome = acquisition.run(nullptr);
        end.errorText = acquisition.getErrorText();
        end.errorDetail = acquisition.getErrorDetail();
    }
    // Released before finish(), so the worker's share is already gone when the end is announced.
    source_.reset();
    handOff_->finish(std::move(end));
}

} // namespace zazudi::acquisition
