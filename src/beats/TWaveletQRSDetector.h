#pragma once

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "beats/ScaleSamples.h"
#include "signal/TFilterWindow.h"
#include "beats/TQRSDetector.h"

namespace zazudi::beats {

class TWaveletTransform;

// The QRS detector of the workstation. In each block of each channel a QRS shows as a pair of
// modulus maxima of opposite sign that persist from scale 2^4 down to scale 2^2; the zero crossing
// of scale 2^2 between them is the beat's fiducial point. Thresholds follow each block's energy;
// pairs too soon after a beat are refused (refractory time); a long gap is searched again with
// lower thresholds. Each accepted beat has the one before it delineated and reported, so the
// reports of a block belong to the beats before its last.
class TWaveletQRSDetector : public TQRSDetector {
public:
    enum class TParameters { CrossScaleWindow, SameSignWindow };

    // Marks of one channel at positions -N .. 2N - 1 around the current block (N the block size):
    // 0 for none, else the sign of the maximum marked. Any other position reads 0 and ignores
    // writes.
    class TMarker {
    public:
        explicit TMarker(int blockSize);
        int get(int k) const noexcept;
        void set(int k, int mark) noexcept;
        // The next block becomes the current one; the new next block starts empty.
        void rotate() noexcept;
        // The first marked position in from .. to, if any.
        std::optional<int> firstMark(int from, int to) const noexcept;

    private:
        int size_;
        // The previous, current and next block, one array.
        std::vector<signed char> marks_;
    };

    struct TChannelState {
        std::unique_ptr<TMarker> marker;
        double rate = 0.0;
        double period = 0.0;
        int resolution = 0;
        int blockSize = 0;
        double crossScaleWindowS = 0.0;
        double sameSignWindowS = 0.0;
        double averageRRS = 0.75;
        // Positions relative to the current block.
        bool pending = false;
        int pendingMark = 0;
        bool hasLastR = false;
        int lastR = 0;
        bool hasTEnd = false;
        int previousTEnd = 0;
        int rejected = 0;  // marks discarded in the current block
    };

    // Over the transform's scales 1 to 3 (the ECG transform's 2^2 to 2^4) and its rebuilt signal.
    // The transform is not owned; it must outlive the detector.
    explicit TWaveletQRSDetector(TWaveletTransform* transform);
    ~TWaveletQRSDetector() override;

    int detectBlock(int channel, int block, BeatData out[]) override;
    signal::TSignal* getSignal() override;
    void begin(signal::TSignal* signal, double startS, double endS, int channel) override;
    // The last accepted beat of each channel is never delineated and never reported.
    void finish() override;

    static double getParameter(TParameters parameter);
    // 0 to 3 (best) from the beats a block gave and the marks it discarded: 0 below four beats,
    // then by the discarded marks per beat.
    static int blockQuality(int beats, int rejected);
    const TChannelState& getChannelState(int channel) const { return states_.at(static_cast<std::size_t>(channel)); }

private:
    struct Thresholds {
        double thr1 = 0.0;
        double thr2 = 0.0;
        double thr3 = 0.0;
    };

    void initChannel(TChannelState& state, const signal::TSignal& signal) const;
    // present: the block's samples that hold the recording (fewer than the block size only in its
    // last, partial block); the thresholds come from their energy alone.
    int findBeats(TChannelState& state, int present, BeatData out[]);
    void markCandidates(TChannelState& state, const Thresholds& thresholds, int from, int to);
    BeatData delineateBeat(TChannelState& state, int f, int f2);

    TWaveletTransform* transform_;
    // Over scales 2^2, 2^3 and 2^4 (w1, w2, w3); scale 2^1 takes no part in detection.
    std::array<std::unique_ptr<signal::TFilterWindow<double>>, 3> windows_;
    // What the windows show, copied for the searches.
    std::array<ScaleSamples, 3> scales_;
    std::array<TChannelState, kMaxChannels> states_;
    Thresholds thresholds_;
    // Working space of markCandidates: per sign and position whether a coarser-scale maximum of
    // that sign is near it.
    std::array<std::vector<unsigned char>, 2> reach2_;
    std::array<std::vector<unsigned char>, 2> reach1_;
    // The spans of positions that reach2_ and reach1_ mark, as indexes into them.
    std::vector<std::pair<int, int>> reached2_;
    std::vector<std::pair<int, int>> reached1_;
    // The maxima found by one scan, and the marks that the pairing tests may meet, as positions.
    std::vector<int> extrema_;
    std::vector<int> marks_;
    // Stands for a missing block in the energy sums.
    std::vector<double> zeros_;
};

} // namespace zazudi::beats
