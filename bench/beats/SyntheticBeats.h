#pragma once

#include <array>
#include <filesystem>
#include <vector>

// Recordings of generated beats whose wave edges are known exactly, for scoring the beat measures.
// Every wave is a sum of raised-cosine lobes, each zero outside its own span, so a wave starts and
// ends where its first lobe starts and its last lobe ends; the ST segment is a plateau laid from a
// little before the J point to the peak of the T wave. Times are seconds from the QRS onset,
// amplitudes millivolts.
namespace zazudi::bench {

struct Lobe {
    double startS = 0.0;
    double durationS = 0.0;
    double amplitudeMv = 0.0;
};

struct Morphology {
    const char* name = "";
    std::vector<Lobe> p;    // none for a ventricular beat
    std::vector<Lobe> qrs;  // in time order
    double stMv = 0.0;      // the ST segment's level from the J point to the T peak
    Lobe t;

    double jPointS() const;
    double pOnsetS() const { return p.empty() ? 0.0 : p.front().startS; }
    // The clean wave (no baseline, no noise) at s from the QRS onset.
    double valueMv(double s) const;
};

// The morphologies the benchmark mixes into its recordings.
namespace morphologies {
const Morphology& normal();
const Morphology& stDepressed();
const Morphology& deepS();
const Morphology& deepSSlowUpstroke();
const Morphology& rightBundleBranchBlock();
const Morphology& leftBundleBranchBlock();
const Morphology& ventricular();
const Morphology& ventricularQS();
} // namespace morphologies

constexpr int kSyntheticChannels = 3;
constexpr int kSyntheticRateHz = 250;
// The card's amplitude range, +-4 mV over 8 bits: 32 sample units per millivolt.
constexpr double kUnitsPerMv = 32.0;

struct ChannelShape {
    const Morphology* normal;
    const Morphology* ventricular;
    double offsetMv = 0.0;
};

struct SyntheticCase {
    const char* name;
    double rrS;
    int ventricularEvery;  // every n-th beat early and ventricular; 0 none
    double noiseMv;        // standard deviation of white noise
    double driftMv;        // amplitude of a sinusoidal baseline wander at 0.3 Hz
    std::array<ChannelShape, kSyntheticChannels> channels;
};

// One generated beat: its QRS onset and whether it is ventricular; the same in every channel.
struct TrueBeat {
    double onsetS;
    bool ventricular;
};

// Writes the case's recording (3 channels, 250 Hz, 8-bit, after a 4096-byte header) of beatCount
// beats and returns its beats. The noise comes from a fixed seed: the same case gives the same file.
std::vector<TrueBeat> writeSyntheticRecording(const SyntheticCase& synthetic, int beatCount,
                                              const std::filesystem::path& file);

} // namespace zazudi::bench
