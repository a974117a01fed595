/*
 * Builds a chain of generated signals over a recording, each stage running one filter on the
 * output of the stage before. output_ is the moving end of the chain: it starts as the input, and
 * each addStage call moves it on. Pacemaker marks are taken out before the convolutions, which
 * would otherwise blend them into the samples around them, and come back last.
 */
#include "database/TECGFilter.h"

#include <string>
#include <vector>

#include "database/EcgFilterTables.h"
#include "database/TZazudiDatabase.h"

namespace zazudi::database {
namespace {

// Every channel of the input gets its marks back.
constexpr int kAllChannels = 0xffff;

// The table of a "filter/noise" value, compared exactly, for the recording's rate; empty for no
// noise stage.
std::vector<double> noiseTable(const std::string& setting, int rateHz) {
    if (setting == "notch50hz") return notchTable(rateHz, 50);
    if (setting == "notch60hz") return notchTable(rateHz, 60);
    if (setting == "lowpass35hz") return lowPass35HzTable(rateHz);
    return {};
}

} // namespace

TECGFilter::TECGFilter(signal::TSignal* input, const TZazudiDatabase& database) : input_(input), output_(input) {
    rebuild(database);
}

// clear is called instead of leaving the order to the members: they would release the noise stage
// before the baseline stage, which is built over it.
TECGFilter::~TECGFilter() { clear(); }

void TECGFilter::rebuild(const TZazudiDatabase& database) {
    // Assigning new filters while old stages still ran on them would leave those stages with
    // dangling pointers, so the old chain goes first.
    clear();
    const std::string noise = database.getConfigValue("filter/noise");
    const std::string baseline = database.getConfigValue("filter/baseline");
    output_ = input_;
    const int rate = input_->getSamplingRate();
    const signed char mark = static_cast<signed char>(signal::TSignal::kPacemakerMark);
    if (input_->getPacemaker()) {
        removalFilter_ = std::make_unique<signal::TPacemakerRemovalFilter<signed char, signed char>>(mark);
        removalStage_ = addStage(*removalFilter_);
    }
    const std::vector<double> table = noiseTable(noise, rate);
    // An empty table adds no stage, and the next one is built straight over the current output.
    if (!table.empty()) {
        noiseFilter_ = std::make_unique<signal::TConvolutionFilter<signed char, signed char>>(
            table.data(), static_cast<int>(table.size()));
        noiseStage_ = addStage(*noiseFilter_);
    }
    const std::vector<double> baselineTaps = baseline == "yes" ? baselineTable(rate) : std::vector<double>{};
    if (!baselineTaps.empty()) {
        baselineFilter_ = std::make_unique<signal::TConvolutionFilter<signed char, signed char>>(
            baselineTaps.data(), static_cast<int>(baselineTaps.size()));
        baselineStage_ = addStage(*baselineFilter_);
    }
    if (input_->getPacemaker()) {
        // The marks are looked up in input_, because the current output has had them removed.
        copyFilter_ = std::make_unique<signal::TPacemakerCopyFilter<signed char, signed char>>(mark, input_, kAllChannels);
        copyStage_ = addStage(*copyFilter_);
    }
}

std::unique_ptr<TECGFilter::Stage> TECGFilter::addStage(const Filter8& filter) {
    // The stage gets plain pointers to the signal below and to its filter; the chain's members own
    // both.
    auto stage = std::make_unique<Stage>(output_, &filter);
    output_ = stage.get();
    return stage;
}

// output_ goes back to the input first, so that it never points to a released stage.
void TECGFilter::clear() noexcept {
    output_ = input_;
    copyStage_.reset();
    copyFilter_.reset();
    baselineStage_.reset();
    baselineFilter_.reset();
    noiseStage_.reset();
    noiseFilter_.reset();
    removalStage_.reset();
    removalFilter_.reset();
}

} // namespace zazudi::database
