#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BeatTestSupport.h"
#include "TestSupport.h"
#include "beats/IBeatClassificatorObserver.h"
#include "beats/TBeat.h"
#include "beats/TWaveletTransform.h"

// What the cluster and classificator tests share: a two-channel signal whose beat windows hold
// chosen shapes, served as every scale of a wavelet transform; beats with chosen rhythm, polarities
// and widths; the RR subtype texts; a log of progress reports.
namespace zazudi::test {

// A wavelet transform whose every output is one given signal.
class FixedScaleTransform : public beats::TWaveletTransform {
public:
    explicit FixedScaleTransform(signal::TSignal* scale) : scale_(scale) {}

    signal::TSignal* getScale(int) override { return scale_; }
    signal::TSignal* getSignal() override { return scale_; }

private:
    signal::TSignal* scale_;
};

// A cluster window (decimated by 4) starts at (t - 0.1) x 250; on both channels the windows of
// these fiducial times begin with:
//   unitShapeS (2 s):       5        the unit vector (1, 0, ...) once normalised
//   limitShapeS (4 s):      4, 3     correlates exactly 0.8 with it
//   poorShapeS (6 s):       4, 4, 2  correlates 2/3 with it
inline constexpr double unitShapeS = 2.0;
inline constexpr double limitShapeS = 4.0;
inline constexpr double poorShapeS = 6.0;

struct BeatMeasures {
    double fiducialS = unitShapeS;
    double rrS = 0.8;
    double averageRRS = 0.8;
    std::array<int, 2> polarity = {1, -1};
    double qrsWidthS = 0.08;  // not above 0: no QRS duration measured
    bool paced = false;
};

class ClusterFixture {
public:
    ClusterFixture();

    // A beat of the signal with that id, its fiducial point and QRS width the same on both channels.
    beats::TBeat beat(std::int32_t id, const BeatMeasures& measures) const;

    signal::TSignal* signal() const { return signal_.get(); }
    FixedScaleTransform* transform() { return &transform_; }

private:
    TempFolder folder_;
    std::unique_ptr<Signal> signal_;
    FixedScaleTransform transform_;
};

// The RR subtype texts the main window assigns at start-up (the Spanish ones here), restored after
// the test.
class RRLabels {
public:
    RRLabels();
    ~RRLabels();
    RRLabels(const RRLabels&) = delete;
    RRLabels& operator=(const RRLabels&) = delete;

private:
    std::array<std::string, 4> previous_;
};

class ProgressLog : public beats::IBeatClassificatorObserver {
public:
    void progress(beats::TBeatClassificator*, const char* phase, double percent) override {
        reports.emplace_back(phase, percent);
    }
    std::vector<std::pair<std::string, double>> reports;
};

} // namespace zazudi::test
