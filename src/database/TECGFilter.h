#pragma once

#include <memory>

#include "signal/TConvolutionFilter.h"
#include "signal/TGeneratedSignal.h"
#include "signal/TPacemakerCopyFilter.h"
#include "signal/TPacemakerRemovalFilter.h"
#include "signal/TSignal.h"

namespace zazudi::database {

class TZazudiDatabase;

// The chain of derived signals that shows a study's recording to the physician: pacemaker marks
// taken out, the mains notch or the low-pass chosen by the setting "filter/noise" ("notch50hz",
// "notch60hz", "lowpass35hz"; anything else, letter case included, none), the baseline filter when
// "filter/baseline" is "yes", and the pacemaker marks written back at their own positions. The
// filters are designed for the recording's own rate (EcgFilterTables), so that a card at 200 Hz or a
// file at 360 Hz is shown and printed as cleanly as one at 250 Hz.
//
// The settings are read once, when the chain is built: a change takes effect with the next chain.
// The input must outlive the chain; the output belongs to the chain (or is the input itself when
// no stage was built).
class TECGFilter {
public:
    TECGFilter(signal::TSignal* input, const TZazudiDatabase& database);
    ~TECGFilter();
    TECGFilter(const TECGFilter&) = delete;
    TECGFilter& operator=(const TECGFilter&) = delete;

    signal::TSignal* getOutput() const noexcept { return output_; }

private:
    using Filter8 = signal::TFilter<signed char, signed char>;
    using Stage = signal::TGeneratedSignal<signed char, signed char>;

    void rebuild(const TZazudiDatabase& database);
    // Each stage goes before the filter it runs and after the stage built over it.
    void clear() noexcept;
    // A stage over the current output with the filter, which becomes the output.
    std::unique_ptr<Stage> addStage(const Filter8& filter);

    signal::TSignal* input_;
    std::unique_ptr<signal::TPacemakerRemovalFilter<signed char, signed char>> removalFilter_;
    std::unique_ptr<signal::TConvolutionFilter<signed char, signed char>> baselineFilter_;
    std::unique_ptr<signal::TConvolutionFilter<signed char, signed char>> noiseFilter_;
    std::unique_ptr<signal::TPacemakerCopyFilter<signed char, signed char>> copyFilter_;
    std::unique_ptr<Stage> removalStage_;
    std::unique_ptr<Stage> baselineStage_;
    std::unique_ptr<Stage> noiseStage_;
    std::unique_ptr<Stage> copyStage_;
    signal::TSignal* output_;
};

} // namespace zazudi::database
