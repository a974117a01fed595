/*
 * Synthesises multichannel beat recordings with known onsets. Beats are first placed in time, then
 * each channel's morphology is summed around each onset in millivolts. Offset, drift and noise are
 * added last, and the result is scaled to 8-bit samples and appended to a new file. The returned
 * beats are the same list the samples were drawn from, so truth and signal cannot disagree.
 */
#include "SyntheticBeats.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "signal/TRawFileSignal.h"

namespace zazudi::bench {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFileHeader = 4096;
constexpr int kBlock = 4096;

double lobeValue(const Lobe& lobe, double s) {
    if (s < lobe.startS || s > lobe.startS + lobe.durationS) return 0.0;
    // Zero at both edges, full amplitude midway: a lobe from 0.012 lasting 0.05 at 1.3 mV peaks at
    // 0.037 s.
    return lobe.amplitudeMv * 0.5 * (1.0 - std::cos(2.0 * kPi * (s - lobe.startS) / lobe.durationS));
}

// 0 before from, 1 after to, a half cosine between.
double smoothStep(double s, double from, double to) {
    // The two early returns also cover from == to, so the division below never sees a zero width.
    if (s <= from) return 0.0;
    if (s >= to) return 1.0;
    return 0.5 * (1.0 - std::cos(kPi * (s - from) / (to - from)));
}

} // namespace

double Morphology::jPointS() const {
    double end = 0.0;
    // Takes the latest end, not the last lobe's, since lobes may overlap; normal() gives 0.055 +
    // 0.035 = 0.09 s.
    for (const Lobe& lobe : qrs) end = std::max(end, lobe.startS + lobe.durationS);
    return end;
}

double Morphology::valueMv(double s) const {
    double v = lobeValue(t, s);
    for (const Lobe& lobe : p) v += lobeValue(lobe, s);
    for (const Lobe& lobe : qrs) v += lobeValue(lobe, s);
    // The ST plateau reaches its level at the J point, under the end of the QRS, and leaves it
    // from the T peak to the T end.
    const double j = jPointS();
    const double tPeak = t.startS + t.durationS / 2;
    // For stDepressed() the level builds from 0.06 to 0.09 s, holds to 0.30 and is gone at 0.38.
    v += stMv * smoothStep(s, j - 0.03, j) * (1.0 - smoothStep(s, tPeak, t.startS + t.durationS));
    return v;
}

namespace morphologies {

const Morphology& normal() {
    // Built once and kept for the program's life, so a ChannelShape can hold its address.
    static const Morphology m{"normal", {{-0.17, 0.10, 0.15}},
                              {{0.0, 0.02, -0.1}, {0.012, 0.05, 1.3}, {0.055, 0.035, -0.3}}, 0.0, {0.20, 0.16, 0.35}};
    return m;
}

const Morphology& stDepressed() {
    static const Morphology m{"ST depression", {{-0.16, 0.10, 0.12}},
                              {{0.0, 0.02, -0.08}, {0.012, 0.05, 1.1}, {0.055, 0.035, -0.25}}, -0.15, {0.22, 0.16, 0.25}};
    return m;
}

const Morphology& deepS() {
    static const Morphology m{"deep S", {{-0.17, 0.10, 0.08}}, {{0.0, 0.03, 0.25}, {0.02, 0.07, -2.0}}, 0.15,
                              {0.19, 0.17, 0.45}};
    return m;
}

const Morphology& deepSSlowUpstroke() {
    static const Morphology m{"deep S, slow upstroke", {{-0.17, 0.10, 0.08}},
                              {{0.0, 0.025, 0.15}, {0.015, 0.05, -1.6}, {0.05, 0.06, -0.5}}, 0.25, {0.20, 0.18, 0.6}};
    return m;
}

const Morphology& rightBundleBranchBlock() {
    static const Morphology m{"right bundle-branch block", {{-0.18, 0.10, 0.12}},
                              {{0.0, 0.03, 0.3}, {0.025, 0.04, -0.6}, {0.06, 0.07, 0.9}}, -0.1, {0.23, 0.16, -0.3}};
    return m;
}

const Morphology& leftBundleBranchBlock() {
    static const Morphology m{"left bundle-branch block", {{-0.18, 0.10, 0.10}}, {{0.0, 0.07, 0.9}, {0.05, 0.085, 1.0}},
                              -0.15, {0.24, 0.18, -0.35}};
    return m;
}

const Morphology& ventricular() {
    static const Morphology m{"ventricular", {}, {{0.0, 0.08, 1.6}, {0.07, 0.08, -0.8}}, -0.2, {0.25, 0.20, -0.6}};
    return m;
}

const Morphology& ventricularQS() {
    static const Morphology m{"ventricular QS", {}, {{0.0, 0.14, -1.8}}, 0.3, {0.24, 0.20, 0.5}};
    return m;
}

} // namespace morphologies

std::vector<TrueBeat> writeSyntheticRecording(const SyntheticCase& synthetic, int beatCount,
                                              const std::filesystem::path& file) {
    std::vector<TrueBeat> beats;
    double onset = 0.6;
    for (int k = 0; k < beatCount; ++k) {
        // With ventricularEvery 4, beats 3, 7, 11 are early; the first test also keeps 0 out of
        // the modulo.
        const bool early = synthetic.ventricularEvery > 0 && k % synthetic.ventricularEvery == synthetic.ventricularEvery - 1;
        if (k > 0) {
            const bool afterEarly = beats.back().ventricular;
            // The short and long intervals add up to two normal ones, so the rhythm resumes on its
            // old grid: at 0.8 s, 0.48 + 1.12 = 1.6.
            onset += early ? 0.6 * synthetic.rrS : afterEarly ? 1.4 * synthetic.rrS : synthetic.rrS;
        }
        beats.push_back({onset, early});
    }
    const int used = static_cast<int>((onset + 1.0) * kSyntheticRateHz);
    // Rounds up to whole blocks of frames, counted per channel: 400 used frames become 4096, the
    // rest holding only baseline and noise.
    const int frames = (used + kBlock - 1) / kBlock * kBlock;

    std::vector<double> mv(static_cast<std::size_t>(frames) * kSyntheticChannels, 0.0);
    for (const TrueBeat& beat : beats) {
        // The window must contain every lobe: here P starts no earlier than -0.18 s and T ends by
        // 0.45 s. A longer morphology would be cut off.
        const int first = std::max(0, static_cast<int>((beat.onsetS - 0.3) * kSyntheticRateHz));
        const int last = std::min(frames - 1, static_cast<int>((beat.onsetS + 0.6) * kSyntheticRateHz));
        for (int c = 0; c < kSyntheticChannels; ++c) {
            const ChannelShape& channel = synthetic.channels[static_cast<std::size_t>(c)];
            const Morphology& m = beat.ventricular ? *channel.ventricular : *channel.normal;
            for (int i = first; i <= last; ++i) {
                // Adds rather than assigns, because windows of close beats overlap and one beat's
                // T may run into the next P.
                mv[static_cast<std::size_t>(i) * kSyntheticChannels + c] +=
                    m.valueMv(static_cast<double>(i) / kSyntheticRateHz - beat.onsetS);
            }
        }
    }

    // One generator serves all channels in frame order, so swapping the loops below would change
    // the samples.
    std::mt19937 random(20260415);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<signed char> samples(mv.size());
    for (int i = 0; i < frames; ++i) {
        const double s = static_cast<double>(i) / kSyntheticRateHz;
        for (int c = 0; c < kSyntheticChannels; ++c) {
            const std::size_t at = static_cast<std::size_t>(i) * kSyntheticChannels + c;
            // The channel number shifts the drift's phase by one radian each, so the baselines
            // don't move together.
            const double value = mv[at] + synthetic.channels[static_cast<std::size_t>(c)].offsetMv +
                                 synthetic.driftMv * std::sin(2.0 * kPi * 0.3 * s + c) + synthetic.noiseMv * noise(random);
            // Clamps before narrowing, so large values flatten at about 3.97 mV instead of
            // wrapping; 1.3 mV becomes 42.
            samples[at] = static_cast<signed char>(std::clamp(std::lround(value * kUnitsPerMv), -127L, 127L));
        }
    }
    using RawSignal = signal::TRawFileSignal<signed char>;
    RawSignal signal(file, kSyntheticChannels, kSyntheticRateHz, kFileHeader, RawSignal::kCreate);
    signal.appendInterleaved(samples.data(), static_cast<int>(samples.size()));
    return beats;
}

} // namespace zazudi::bench
