// How far the beat measures (ST level, PR interval, QRS width and amplitude) lie from the truth.
//
// Generated beats: recordings of SyntheticBeats.h (deep S waves, bundle-branch blocks, wide
// ventricular beats, baseline offset and wander, noise) go through the whole detector, as
// processing runs it, into a beat file; each measure is read back and compared with the wave
// edges the beats were drawn with. ST is the level at J + 80 ms (J + 60 ms above 100 beats per
// minute) against the baseline, in mm at 10 mm/mV.
//
// Real records: each card folder given on the command line (wfdb2card.py output, 250 Hz, gain
// 4.0) is processed as it is, and again with a known ST shift laid on the ST segment and T wave of
// every reference normal beat; the ST error is the change measured minus the shift. The medians of
// the measures of the normal beats are listed per channel.
//
// Writes a Markdown report to standard output; the same input gives the same report.
//
//     beats_measures_accuracy [CARD_FOLDER ...]
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BenchDay.h"
#include "SyntheticBeats.h"
#include "beats/FileMode.h"
#include "beats/TBeat.h"
#include "beats/TECGWaveletTransform.h"
#include "beats/TRawFileBeatList.h"
#include "beats/TWaveletQRSDetector.h"
#include "signal/TGeneratedSignal.h"
#include "signal/TPacemakerRemovalFilter.h"
#include "signal/TRawFileSignal.h"

using namespace zazudi;
namespace fs = std::filesystem;
using beats::TBeat;

namespace {

constexpr int kChannels = 3;
constexpr int kRate = 250;
constexpr int kFileHeader = 4096;
constexpr int kCardHeader = 5632;
constexpr double kMmPerUnit = 10.0 / bench::kUnitsPerMv;
constexpr double kMatchS = 0.15;
using RawSignal = signal::TRawFileSignal<signed char>;

// The valid beats the detector finds in a 3-channel, 250 Hz recording, read back from its beat file.
std::vector<TBeat> detect(const fs::path& file, int headerSize) {
    RawSignal recording(file, kChannels, kRate, headerSize, RawSignal::kOpenExisting);
    const signal::TPacemakerRemovalFilter<signed char, signed char> removal(-128);
    signal::TGeneratedSignal<signed char, signed char> working(&recording, &removal);
    beats::TECGWaveletTransform transform(&working);
    beats::TWaveletQRSDetector detector(&transform);
    beats::TRawFileBeatList list(&working, bench::workFolder().path() / "measures.beats", beats::CreateNew);
    detector.setBeatList(&list);
    detector.begin(&working, 0.0, 0.0, -1);
    while (detector.getCurrentTime() < working.getDuration()) detector.processNextBlock();
    detector.finish();
    std::vector<TBeat> found;
    TBeat beat;
    for (std::int32_t i = 0; i < list.getCount(); ++i) {
        if (list.getBeat(i, beat) && beat.valid) found.push_back(beat);
    }
    return found;
}

// The detected beat whose channel-0 fiducial is nearest to timeS, within the matching window.
const TBeat* nearest(const std::vector<TBeat>& found, double timeS) {
    const auto after = std::lower_bound(found.begin(), found.end(), timeS, [](const TBeat& beat, double t) {
        return beat.getMeasure(0, TBeat::Fiducial) < t;
    });
    const TBeat* best = nullptr;
    for (auto it = after == found.begin() ? after : after - 1; it != found.end() && it <= after; ++it) {
        const double distance = std::abs(it->getMeasure(0, TBeat::Fiducial) - timeS);
        if (distance <= kMatchS && (!best || distance < std::abs(best->getMeasure(0, TBeat::Fiducial) - timeS))) {
            best = &*it;
        }
    }
    return best;
}

std::optional<double> measure(const TBeat& beat, int channel, int which) {
    if (!beat.hasMeasure(channel, which)) return std::nullopt;
    return beat.getMeasure(channel, which);
}

// Errors of one measure: how many were expected, and the signed errors of those measured.
struct Errors {
    int expected = 0;
    std::vector<double> values;

    void add(std::optional<double> measured, double truth, double scale) {
        ++expected;
        if (measured) values.push_back((*measured - truth) * scale);
    }
};

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return std::nan("");
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

std::vector<double> absolute(const std::vector<double>& values) {
    std::vector<double> result;
    for (double v : values) result.push_back(std::abs(v));
    return result;
}

std::string number(double value, int decimals) {
    if (std::isnan(value)) return "-";
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return std::string(text, end);
}

// "median |e| / 95th |e| (bias) n/N"
std::string summary(const Errors& errors, int decimals) {
    if (errors.expected == 0) return "";
    const std::vector<double> sizes = absolute(errors.values);
    return number(quantile(sizes, 0.5), decimals) + " / " + number(quantile(sizes, 0.95), decimals) + " (" +
           number(quantile(errors.values, 0.5), decimals) + ") " + std::to_string(errors.values.size()) + "/" +
           std::to_string(errors.expected);
}

struct MeasureErrors {
    Errors st;         // mm
    Errors pr;         // ms
    Errors qrsWidth;   // ms
    Errors amplitude;  // mm
};

// The height of the wave named R at s: the clean wave's highest point within 15 ms of s above the
// baseline, 0 where none rises above it. The delineation names an r at the very onset of some QS
// complexes, where the wave is a hair below the baseline: the R there has no height, however deep
// the QS runs 15 ms later.
double rHeightNear(const bench::Morphology& m, double s) {
    double best = 0.0;
    for (int k = -15; k <= 15; ++k) best = std::max(best, m.valueMv(s + k / 1000.0));
    return best;
}

const std::vector<bench::SyntheticCase>& syntheticCases() {
    using namespace bench::morphologies;
    static const std::vector<bench::SyntheticCase> cases = {
        {"clean, 75 bpm", 0.8, 0, 0.005, 0.0, {{{&normal(), &ventricular()}, {&deepS(), &ventricularQS()}, {&stDepressed(), &ventricular()}}}},
        {"deep S with ventricular beats", 0.85, 5, 0.01, 0.0,
         {{{&deepS(), &ventricularQS()}, {&deepSSlowUpstroke(), &ventricular()}, {&normal(), &ventricular()}}}},
        {"bundle-branch blocks", 0.9, 0, 0.01, 0.0,
         {{{&rightBundleBranchBlock(), &ventricular()}, {&leftBundleBranchBlock(), &ventricularQS()}, {&deepS(), &ventricular()}}}},
        {"ventricular bigeminy", 0.9, 2, 0.01, 0.0,
         {{{&normal(), &ventricular()}, {&deepS(), &ventricularQS()}, {&stDepressed(), &ventricular()}}}},
        {"baseline offset and wander", 0.8, 6, 0.01, 0.15,
         {{{&normal(), &ventricular(), 1.0}, {&deepS(), &ventricularQS(), 0.6}, {&stDepressed(), &ventricular(), -0.9}}}},
        {"noise 40 uV", 0.8, 6, 0.04, 0.05,
         {{{&normal(), &ventricular()}, {&deepSSlowUpstroke(), &ventricularQS()}, {&rightBundleBranchBlock(), &ventricular()}}}},
        {"tachycardia 120 bpm", 0.5, 0, 0.01, 0.0,
         {{{&normal(), &ventricular()}, {&deepS(), &ventricularQS()}, {&stDepressed(), &ventricular()}}}},
    };
    return cases;
}

void scoreSynthetic(std::map<std::string, MeasureErrors>& byMorphology) {
    constexpr int kBeats = 150;
    for (const bench::SyntheticCase& synthetic : syntheticCases()) {
        const fs::path file = bench::workFolder().path() / "synthetic.ecg";
        const std::vector<bench::TrueBeat> truth = bench::writeSyntheticRecording(synthetic, kBeats, file);
        const std::vector<TBeat> found = detect(file, kFileHeader);
        const double stOffsetS = synthetic.rrS >= 0.6 ? 0.08 : 0.06;
        // The first beats settle the detector's averages and the last waits for a successor.
        for (std::size_t k = 3; k + 1 < truth.size(); ++k) {
            const bench::TrueBeat& beat = truth[k];
            for (int c = 0; c < kChannels; ++c) {
                const bench::ChannelShape& channel = synthetic.channels[static_cast<std::size_t>(c)];
                const bench::Morphology& m = beat.ventricular ? *channel.ventricular : *channel.normal;
                MeasureErrors& errors = byMorphology[m.name];
                const TBeat* detected = nearest(found, beat.onsetS + m.jPointS() / 2);
                if (!detected) {
                    errors.qrsWidth.add(std::nullopt, 0.0, 1.0);
                    continue;
                }
                errors.qrsWidth.add(measure(*detected, c, TBeat::QrsDuration), m.jPointS(), 1000.0);
                if (!m.p.empty()) errors.pr.add(measure(*detected, c, TBeat::PrInterval), -m.pOnsetS(), 1000.0);
                if (!beat.ventricular) {
                    errors.st.add(measure(*detected, c, TBeat::StLevel),
                                  m.valueMv(m.jPointS() + stOffsetS) * bench::kUnitsPerMv, kMmPerUnit);
                }
                if (const auto r = measure(*detected, c, TBeat::RTime)) {
                    errors.amplitude.add(measure(*detected, c, TBeat::QrsAmplitude),
                                         rHeightNear(m, *r - beat.onsetS) * bench::kUnitsPerMv, kMmPerUnit);
                }
            }
        }
    }
}

void printSynthetic() {
    std::map<std::string, MeasureErrors> byMorphology;
    scoreSynthetic(byMorphology);
    MeasureErrors all;
    const auto pool = [](Errors& into, const Errors& from) {
        into.expected += from.expected;
        into.values.insert(into.values.end(), from.values.begin(), from.values.end());
    };
    std::printf("## Generated beats\n\n");
    std::printf("Each cell: median |error| / 95th percentile |error| (median signed error) measured/expected.\n\n");
    std::printf("| morphology | ST mm | PR ms | QRS width ms | QRS amplitude mm |\n|---|---|---|---|---|\n");
    for (const auto& [name, errors] : byMorphology) {
        std::printf("| %s | %s | %s | %s | %s |\n", name.c_str(), summary(errors.st, 2).c_str(),
                    summary(errors.pr, 0).c_str(), summary(errors.qrsWidth, 0).c_str(),
                    summary(errors.amplitude, 2).c_str());
        pool(all.st, errors.st);
        pool(all.pr, errors.pr);
        pool(all.qrsWidth, errors.qrsWidth);
        pool(all.amplitude, errors.amplitude);
    }
    std::printf("| **all** | %s | %s | %s | %s |\n\n", summary(all.st, 2).c_str(), summary(all.pr, 0).c_str(),
                summary(all.qrsWidth, 0).c_str(), summary(all.amplitude, 2).c_str());
}

struct ReferenceBeat {
    double timeS;
    char type;
};

// The "time code class" lines of a card's reference.txt, read without regard to the locale;
// marker lines have the class "-".
std::vector<ReferenceBeat> readReference(const fs::path& file) {
    std::ifstream in(file);
    std::vector<ReferenceBeat> beats;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto timeEnd = line.find(' ');
        const auto codeEnd = timeEnd == std::string::npos ? timeEnd : line.find(' ', timeEnd + 1);
        if (codeEnd == std::string::npos || codeEnd + 1 >= line.size()) continue;
        double time = 0.0;
        if (std::from_chars(line.data(), line.data() + timeEnd, time).ec != std::errc()) continue;
        if (line[codeEnd + 1] != '-') beats.push_back({time, line[codeEnd + 1]});
    }
    return beats;
}

// The shift, in sample units, laid on every channel after each reference normal beat: rising from
// 40 to 100 ms after the beat's R wave, level to 100 ms before its end and back to zero by the end,
// 420 ms after the R wave or 220 ms before the next beat, whichever comes first.
constexpr double kShiftUnits = -6.0;

struct ShiftSpan {
    double riseS;
    double levelS;
    double fallS;
    double endS;
};

std::optional<ShiftSpan> shiftSpan(const std::vector<ReferenceBeat>& reference, std::size_t k) {
    if (reference[k].type != 'N' || k + 1 >= reference.size()) return std::nullopt;
    const double t = reference[k].timeS;
    const double end = std::min(t + 0.42, reference[k + 1].timeS - 0.22);
    if (end - 0.1 < t + 0.1) return std::nullopt;
    return ShiftSpan{t + 0.04, t + 0.1, end - 0.1, end};
}

double shiftAt(const ShiftSpan& span, double s) {
    constexpr double kPi = 3.14159265358979323846;
    if (s <= span.riseS || s >= span.endS) return 0.0;
    if (s < span.levelS) return 0.5 * (1.0 - std::cos(kPi * (s - span.riseS) / (span.levelS - span.riseS)));
    if (s <= span.fallS) return 1.0;
    return 0.5 * (1.0 + std::cos(kPi * (s - span.fallS) / (span.endS - span.fallS)));
}

// A copy of the card's readable samples, with the shift laid on, as a recording file.
void writeShifted(const fs::path& card, const std::vector<ReferenceBeat>& reference, const fs::path& out) {
    RawSignal recording(card / "ZAZUDI.ECG", kChannels, kRate, kCardHeader, RawSignal::kOpenExisting);
    const int frames = recording.getBlockCount() * recording.getBlockSize();
    std::vector<double> shift(static_cast<std::size_t>(frames), 0.0);
    for (std::size_t k = 0; k < reference.size(); ++k) {
        const auto span = shiftSpan(reference, k);
        if (!span) continue;
        for (auto i = static_cast<int>(span->riseS * kRate); i <= static_cast<int>(span->endS * kRate) + 1 && i < frames;
             ++i) {
            shift[static_cast<std::size_t>(i)] += kShiftUnits * shiftAt(*span, static_cast<double>(i) / kRate);
        }
    }
    std::vector<signed char> samples(static_cast<std::size_t>(frames) * kChannels);
    std::vector<double> channel(static_cast<std::size_t>(frames));
    for (int c = 0; c < kChannels; ++c) {
        recording.getSamples(c, 0, frames, channel.data());
        for (int i = 0; i < frames; ++i) {
            const double value = channel[static_cast<std::size_t>(i)] + shift[static_cast<std::size_t>(i)];
            samples[static_cast<std::size_t>(i) * kChannels + c] =
                static_cast<signed char>(std::clamp(std::lround(value), -127L, 127L));
        }
    }
    RawSignal shifted(out, kChannels, kRate, kFileHeader, RawSignal::kCreate);
    shifted.appendInterleaved(samples.data(), static_cast<int>(samples.size()));
}

void printRecord(const fs::path& card, Errors& pooledShift) {
    const std::vector<ReferenceBeat> reference = readReference(card / "reference.txt");
    const std::vector<TBeat> original = detect(card / "ZAZUDI.ECG", kCardHeader);
    const fs::path shiftedFile = bench::workFolder().path() / "shifted.ecg";
    writeShifted(card, reference, shiftedFile);
    const std::vector<TBeat> shifted = detect(shiftedFile, kFileHeader);

    for (int c = 0; c < kChannels; ++c) {
        std::vector<double> st;
        std::vector<double> pr;
        std::vector<double> width;
        std::vector<double> widthV;
        std::vector<double> amplitude;
        Errors shiftErrors;
        for (std::size_t k = 0; k < reference.size(); ++k) {
            const ReferenceBeat& ref = reference[k];
            if (ref.timeS < 5.0) continue;
            const TBeat* beat = nearest(original, ref.timeS);
            if (!beat) continue;
            if (ref.type == 'V') {
                if (const auto w = measure(*beat, c, TBeat::QrsDuration)) widthV.push_back(*w * 1000.0);
            }
            if (ref.type != 'N') continue;
            const auto level = measure(*beat, c, TBeat::StLevel);
            if (level) st.push_back(*level * kMmPerUnit);
            if (const auto v = measure(*beat, c, TBeat::PrInterval)) pr.push_back(*v * 1000.0);
            if (const auto v = measure(*beat, c, TBeat::QrsDuration)) width.push_back(*v * 1000.0);
            if (const auto v = measure(*beat, c, TBeat::QrsAmplitude)) amplitude.push_back(*v * kMmPerUnit);
            if (!shiftSpan(reference, k) || !level) continue;
            const TBeat* moved = nearest(shifted, ref.timeS);
            const auto movedLevel = moved ? measure(*moved, c, TBeat::StLevel) : std::nullopt;
            shiftErrors.add(movedLevel ? std::optional<double>(*movedLevel - *level) : std::nullopt, kShiftUnits, kMmPerUnit);
        }
        pooledShift.expected += shiftErrors.expected;
        pooledShift.values.insert(pooledShift.values.end(), shiftErrors.values.begin(), shiftErrors.values.end());
        std::printf("| %s | %d | %zu | %s | %s | %s | %s | %s | %s |\n", card.filename().c_str(), c + 1, st.size(),
                    number(quantile(st, 0.5), 2).c_str(), summary(shiftErrors, 2).c_str(),
                    number(quantile(pr, 0.5), 0).c_str(), number(quantile(width, 0.5), 0).c_str(),
                    number(quantile(widthV, 0.5), 0).c_str(), number(quantile(amplitude, 0.5), 1).c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    std::printf("# Beat measures against known values\n\n");
    printSynthetic();
    if (argc < 2) return 0;
    std::printf("## Real records\n\n");
    std::printf("Normal beats of the reference (from 5 s on). ST shift: %s mm laid on each normal beat's ST segment "
                "and T wave; its error is the change measured minus the shift: median |error| / 95th percentile "
                "|error| (median signed error) measured/expected.\n\n",
                number(kShiftUnits * kMmPerUnit, 3).c_str());
    std::printf("| record | channel | N beats with ST | ST median mm | ST shift error mm | PR median ms | QRS width N "
                "median ms | QRS width V median ms | amplitude median mm |\n|---|---|---|---|---|---|---|---|---|\n");
    Errors pooledShift;
    for (int i = 1; i < argc; ++i) printRecord(argv[i], pooledShift);
    std::printf("| **all** | | | | %s | | | | |\n", summary(pooledShift, 2).c_str());
    return 0;
}
