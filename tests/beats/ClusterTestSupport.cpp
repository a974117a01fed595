/*
 * Builds the material for cluster tests: a signal that is zero but for six samples per channel,
 * beats measured on it, and temporary RR texts. The fixture's beats and its transform refer to the
 * same signal. The RR texts are static members of TBeatClassification, shared by the whole
 * process, so RRLabels has to put back what it replaces.
 */
#include "ClusterTestSupport.h"

#include "beats/TBeatClassification.h"

namespace zazudi::test {

namespace {
using beats::TBeatClassification;

void setRRLabels(const std::array<std::string, 4>& texts) {
    TBeatClassification::rrUndeterminedLabel = texts[0];
    TBeatClassification::rrPrematureLabel = texts[1];
    TBeatClassification::rrCompensatoryLabel = texts[2];
    TBeatClassification::rrNormalLabel = texts[3];
}

// Window elements lie 4 samples apart because of the decimation: the window for 4 s starts at (4 -
// 0.1) x 250 = 975, and its second element is sample 979.
int shapes(int, int index) {
    switch (index) {
    case 475: return 5;
    case 975: return 4;
    case 979: return 3;
    case 1475: return 4;
    case 1479: return 4;
    case 1483: return 2;
    default: return 0;
    }
}
} // namespace

ClusterFixture::ClusterFixture()
    : signal_(makeSignal(folder_ / "scale.ecg", 2, 4096, shapes)), transform_(signal_.get()) {}

beats::TBeat ClusterFixture::beat(std::int32_t id, const BeatMeasures& measures) const {
    beats::TBeat made(id, signal_.get());
    made.setValue(beats::TBeat::RR, measures.rrS);
    made.setValue(beats::TBeat::AverageRR, measures.averageRRS);
    if (measures.paced) made.setValue(beats::TBeat::PacemakerPulse, 100.0);
    for (int c = 0; c < 2; ++c) {
        made.setMeasure(c, beats::TBeat::Fiducial, measures.fiducialS);
        made.setMeasure(c, beats::TBeat::QrsPolarity, measures.polarity[static_cast<std::size_t>(c)]);
        if (measures.qrsWidthS > 0.0) made.setMeasure(c, beats::TBeat::QrsDuration, measures.qrsWidthS);
    }
    return made;
}

RRLabels::RRLabels()
    : previous_{TBeatClassification::rrUndeterminedLabel, TBeatClassification::rrPrematureLabel,
                TBeatClassification::rrCompensatoryLabel, TBeatClassification::rrNormalLabel} {
    // previous_ already holds the old texts here, since members are initialised before the body
    // runs.
    setRRLabels({"RR indeterminado", "RR prematuro", "RR compensatorio", "RR normal"});
}

RRLabels::~RRLabels() { setRRLabels(previous_); }

} // namespace zazudi::test
