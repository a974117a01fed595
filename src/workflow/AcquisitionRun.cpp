/*
 * Pumps a source block by block into a sink, which is either the caller's or the built-in appender
 * to a signal. Cancel requests and a sink's refusal share one flag, tested before each read and
 * never reset. Exceptions end here as a failed outcome with its texts.
 */
#include "workflow/AcquisitionRun.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "signal/TSignal.h"
#include "signal/TSource.h"
#include "workflow/IProgressObserver.h"

namespace zazudi::workflow {

AcquisitionRun::Outcome AcquisitionRun::run(IProgressObserver* observer) {
    errorText_.clear();
    errorDetail_.clear();
    try {
        std::vector<signed char> buffer(kBlockBytes);
        source_.rewind();
        while (!cancelRequested_ && source_.hasData()) {
            std::fill(buffer.begin(), buffer.end(), static_cast<signed char>(0));
            const int bytesRead = source_.read(buffer.data(), kBlockBytes);
            if (bytesRead < 0) throw platform::ZazudiError(platform::tr("error de lectura"));
            const int percent = source_.getProgress();
            // A refusal only sets the flag, so the observer still hears this block's percentage
            // before the loop ends.
            if (!sink_.takeBlock(buffer.data(), bytesRead, percent)) cancelRequested_ = true;
            if (observer) observer->progress(percent);
        }
        // Only the data decides: a cancel that came with the last block still completes.
        const bool completed = !source_.hasData();
        source_.close();
        return completed ? Outcome::completed : Outcome::cancelled;
    } catch (const platform::ZazudiError& error) {
        errorText_ = error.what();
        errorDetail_ = error.detail();
    } catch (const std::exception& error) {
        errorText_ = error.what();
    } catch (...) {
        errorText_ = platform::tr("error no especificado");
    }
    // Reached only after a catch; an exception with an empty message still gets a text to show.
    if (errorText_.empty()) errorText_ = platform::tr("error no especificado");
    return Outcome::failed;
}

// Never refuses a block: this copy stops early only by a cancel request or an exception.
bool AcquisitionRun::SignalAppender::takeBlock(const signed char* bytes, int count, int) {
    signal_->appendInterleaved(bytes, count);
    return true;
}

} // namespace zazudi::workflow
