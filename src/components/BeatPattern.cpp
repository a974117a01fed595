/*
 * Cuts the window around one beat out of the recording and prepares it for drawing; pacemaker
 * marks are bridged first, so that they do not enter the mean and the norm.
 */
#include "components/BeatPattern.h"

#include <vector>

#include "beats/StoredNumbers.h"
#include "beats/TBeat.h"
#include "signal/TSignal.h"

namespace zazudi::components {

namespace {
constexpr double kBeforeS = 0.15;
constexpr double kAfterS = 0.35;
} // namespace

int beatPatternStart(const signal::TSignal& signal, const beats::TBeat& beat, int channel) {
    return beats::truncateSaturated<int>((beat.getMeasure(channel, beats::TBeat::Fiducial) - kBeforeS) *
                                         signal.getSamplingRate());
}

signal::VectorPropio getBeatPattern(signal::TSignal& signal, const beats::TBeat& beat, int channel) {
    const int n = beats::truncateSaturated<int>(signal.getSamplingRate() * (kBeforeS + kAfterS));
    // A sampling rate of zero gives an empty pattern here, so pattern[0] below always exists.
    if (n <= 0) return signal::VectorPropio(0);
    std::vector<double> samples(static_cast<std::size_t>(n), 0.0);
    signal.getSamples(channel, beatPatternStart(signal, beat, channel), n, samples.data());
    bool paced = false;
    const double mark = signal.getPacemakerMark();
    if (signal.getPacemaker()) {
        // The ends are left out because each smoothed sample needs two neighbours. With a mark of
        // -100, the samples 4, -100, 6 become 4, 5, 6.
        for (std::size_t s = 1; s + 1 < samples.size(); ++s) {
            if (samples[s] > mark) continue;
            samples[s] = (samples[s - 1] + samples[s + 1]) / 2.0;
            paced = true;
        }
    }
    signal::VectorPropio pattern(std::move(samples));
    pattern.subtract(pattern.mean());
    pattern.normalize();
    // Written after normalize so that the mark keeps its unscaled value.
    if (paced) pattern[0] = mark;
    return pattern;
}

} // namespace zazudi::components
