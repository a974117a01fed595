/*
 * Builds a small study on disk from a list of beats, for tests that edit beats and classes. The
 * constructor draws a triangular spike for each beat, writes the signal, stores matching
 * measurements in a beat list and puts each beat in the default class. The study is then pointed
 * at those objects, which the fixture owns, and gets an observer. Tests may regroup beats with
 * makeClass and read them back with beat.
 */
#include "EditedStudy.h"

#include <cmath>

#include "beats/FileMode.h"
#include "beats/TBeatClass.h"

namespace zazudi::test {

namespace {
constexpr int kRateHz = 250;
constexpr int kSpikeHeight = 100;
constexpr int kSpikeSlope = 20;  // per sample from the peak
} // namespace

std::vector<SpikeBeat> regularBeats(int count, double rrS, double firstS) {
    std::vector<SpikeBeat> beats;
    for (int k = 0; k < count; ++k) beats.push_back({firstS + k * rrS, rrS});
    return beats;
}

EditedStudy::EditedStudy(const std::vector<SpikeBeat>& beats, int channels) {
    // One second of room after the last beat; with the last at 10 s the drawing has 11 * 250 =
    // 2750 samples.
    const double endS = beats.empty() ? 1.0 : beats.back().timeS + 1.0;
    std::vector<int> drawn(static_cast<std::size_t>(endS * kRateHz), 0);
    for (const SpikeBeat& spike : beats) {
        const int peak = static_cast<int>(std::lround(spike.timeS * kRateHz));
        for (int d = -4; d <= 4; ++d) {
            // A spike near either end is clipped: at 0 s just the peak and its falling side are
            // drawn.
            if (peak + d >= 0 && peak + d < static_cast<int>(drawn.size())) {
                drawn[peak + d] = spike.polarity * (kSpikeHeight - kSpikeSlope * std::abs(d));
            }
        }
    }
    signal = makeSignal(folder / "00000001.ecg", channels, static_cast<int>(drawn.size()),
                        [&](int, int i) { return i < static_cast<int>(drawn.size()) ? drawn[i] : 0; });
    beatList = std::make_unique<beats::TRawFileBeatList>(signal.get(), folder / "00000001.beats", beats::CreateNew);
    for (const SpikeBeat& spike : beats) {
        beats::TBeat beat(0, signal.get());
        // The beat opens 0.1 s before the peak and closes 0.2 s after it.
        beat.time = spike.timeS - 0.1;
        beat.duration = 0.3;
        // A negative averageRRS counts as not given and rrS is used; an average of 0.8 s gives a
        // heart rate of 75.
        const double averageRRS = spike.averageRRS >= 0.0 ? spike.averageRRS : spike.rrS;
        beat.setValue(beats::TBeat::RR, spike.rrS);
        beat.setValue(beats::TBeat::AverageRR, averageRRS);
        beat.setValue(beats::TBeat::HeartRate, averageRRS > 0.0 ? 60.0 / averageRRS : 0.0);
        beat.setValue(beats::TBeat::PacemakerPulse, 0.0);
        for (int c = 0; c < channels; ++c) {
            beat.setMeasure(c, beats::TBeat::Fiducial, spike.timeS);
            beat.setMeasure(c, beats::TBeat::RTime, spike.timeS);
            beat.setMeasure(c, beats::TBeat::QrsPolarity, spike.polarity);
            beat.setMeasure(c, beats::TBeat::QrsDuration, kQrsS);
        }
        beatList->addBeat(beat);
    }
    classification = std::make_unique<beats::TRawFileBeatClassification>(signal.get(), beatList.get(),
                                                                         folder / "00000001.class", beats::CreateNew);
    for (std::int32_t i = 0; i < beatList->getCount(); ++i) classification->getDefaultClass()->addBeat(i);
    study.signal = signal.get();
    study.beatList = beatList.get();
    study.beatClassification = classification.get();
    study.addObserver(&observer);
}

EditedStudy::~EditedStudy() = default;

// Members must still be in the default class, because they are taken out of that one before being
// added here; otherwise a beat would belong to two classes.
std::int32_t EditedStudy::makeClass(const std::vector<std::int32_t>& members, int basicType) {
    beats::TBeatClass* made = classification->createNewClass();
    for (const std::int32_t member : members) {
        classification->getDefaultClass()->removeBeat(member);
        made->addBeat(member);
    }
    made->setLabel(basicType);
    return made->getId();
}

beats::TBeat EditedStudy::beat(std::int32_t index) {
    beats::TBeat read;
    beatList->getBeat(index, read);
    return read;
}

} // namespace zazudi::test
