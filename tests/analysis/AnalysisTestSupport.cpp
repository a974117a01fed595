/*
 * Prepares the surroundings of the analysis tests and builds small studies of beats for them. A
 * global environment sets up the log and the type labels before the first test. A BeatStudy then
 * owns a signal without samples, a beat list over it and a classification over both. Beats come
 * from a letter and a time or from a WFDB annotation file, and belong in time order, since each
 * interval is measured from the last beat added. run hands the classification to an analyzer.
 */
#include "AnalysisTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "WfdbAnnotations.h"
#include "analysis/TZazudiAnalyzer.h"
#include "beats/BasicTypeLabels.h"
#include "beats/FileMode.h"
#include "beats/TBeatClass.h"
#include "log/Traza.h"

namespace zazudi::test {
namespace {

// The constructor creates classes 1 to 6 with a label and this one without, while 99 is created
// nowhere here, so that a beat can point to a class that does not exist.
constexpr std::int32_t kUnlabelledClass = 7;
constexpr std::int32_t kMissingClass = 99;

// Every test of this program runs with the product's folders below a temporary root, so that the
// analyzer's log lines never reach the user's own log (the log is made here, inside that root),
// and with the basic type labels N, V, F, S, P, U that every classification needs.
class AnalysisTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        folders_ = std::make_unique<IsolatedFolders>();
        log::Traza& traza = log::Traza::getInstance();
        std::filesystem::create_directories(traza.configuration().folder);
        if (traza.moduleList().empty())
            for (const char* module : {"GUI", "ADQ", "COR"}) traza.addModule(module);
        beats::BasicTypeLabels labels;
        const char* names[] = {"N", "V", "F", "S", "P", "U"};
        for (int code = 0; code < beats::BasicTypeLabels::typeCount; ++code) labels.assign(code, names[code]);
        beats::BasicTypeLabels::shared() = labels;
    }
    void TearDown() override { folders_.reset(); }

private:
    std::unique_ptr<IsolatedFolders> folders_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new AnalysisTestEnvironment);

std::int32_t classIdOf(char kind) {
    static const std::string types = "NVFSPU";
    // Class ids are the type code plus one: N is 1, V is 2 and U is 6. The letter x gives -1,
    // which make turns into an invalid beat.
    if (const auto code = types.find(kind); code != std::string::npos) return static_cast<std::int32_t>(code) + 1;
    switch (kind) {
    case '0':
        return 0;
    case 'L':
        return kUnlabelledClass;
    case '?':
        return kMissingClass;
    case 'x':
        return -1;
    default:
        throw std::invalid_argument(std::string("unknown beat kind ") + kind);
    }
}

// The basic type letter of a WFDB beat code, by the AAMI classes.
char kindOfWfdbBeat(int code) {
    // The default takes each code not listed as N, so the caller has to drop annotations that are
    // not beats first.
    switch (code) {
    case 4: case 7: case 8: case 9: return 'S';      // a J A S
    case 5: case 10: case 41: return 'V';            // V E r
    case 6: return 'F';                               // F
    case 12: case 13: case 30: case 38: return '0';  // / Q ? f
    default: return 'N';                              // N L R B e j n
    }
}

} // namespace

BeatStudy::BeatStudy(int channels)
    : signal_(std::make_unique<signal::TRawFileSignal<signed char>>(folder_ / "study.ecg", channels, 250, 0,
                                                                     signal::TRawFileSignal<signed char>::kCreate)) {
    open(beats::CreateNew);
    for (int code = 0; code < beats::BasicTypeLabels::typeCount; ++code)
        classification_->createClass(code + 1)->setLabel(code);
    classification_->createClass(kUnlabelledClass);
}

BeatStudy::~BeatStudy() = default;

void BeatStudy::open(std::int32_t mode) {
    // The classification points at the beat list, so it goes first. Both are released before the
    // new ones open the same files; assigning directly would construct the new object while the
    // old one still existed.
    classification_.reset();
    beats_.reset();
    beats_ = std::make_unique<beats::TRawFileBeatList>(signal_.get(), folder_ / "study.beats", mode);
    classification_ = std::make_unique<beats::TRawFileBeatClassification>(signal_.get(), beats_.get(),
                                                                          folder_ / "study.class", mode);
}

void BeatStudy::reopen() { open(beats::OpenExisting); }

beats::TBeat BeatStudy::make(char kind, double t) {
    beats::TBeat beat(0, signal_.get());
    beat.time = t;
    beat.duration = defaultDuration;
    beat.classId = classIdOf(kind);
    beat.valid = beat.classId >= 0;
    // A negative lastTime_ means no beat was added yet, and RR and rate are then 0. After a beat
    // at 1.0 s, one at 1.8 s gets RR 0.8 and a rate of 75. make does not move lastTime_; append
    // does.
    const double rr = lastTime_ < 0.0 ? 0.0 : t - lastTime_;
    beat.setValue(beats::TBeat::RR, rr);
    beat.setValue(beats::TBeat::AverageRR, rr);
    beat.setValue(beats::TBeat::HeartRate, rr > 0.0 ? 60.0 / rr : 0.0);
    for (int c = 0; c < signal_->getChannelCount(); ++c) beat.setMeasure(c, beats::TBeat::Fiducial, t + fiducialOffset);
    return beat;
}

void BeatStudy::append(const beats::TBeat& beat) {
    beats_->addBeat(beat);
    lastTime_ = beat.time;
}

void BeatStudy::addSequence(std::string_view kinds, double start, double spacing) {
    for (std::size_t i = 0; i < kinds.size(); ++i) add(kinds[i], start + static_cast<double>(i) * spacing);
}

void BeatStudy::addRate(double t, double bpm) {
    beats::TBeat beat = make('N', t);
    // The rate is set regardless of the distance to the previous beat: 120 gives RR 0.5 wherever t
    // lies. A rate of 0 gives RR 0 instead of a division by zero.
    const double rr = bpm > 0.0 ? 60.0 / bpm : 0.0;
    beat.setValue(beats::TBeat::RR, rr);
    beat.setValue(beats::TBeat::AverageRR, rr);
    beat.setValue(beats::TBeat::HeartRate, bpm);
    append(beat);
}

void BeatStudy::addWfdbBeats(const std::filesystem::path& annotationFile, double rate, double startS) {
    constexpr std::size_t kAveraged = 8;
    std::vector<double> recent;
    for (const WfdbAnnotation& annotation : readWfdbAnnotations(annotationFile)) {
        if (!isWfdbBeat(annotation.code)) continue;
        beats::TBeat beat = make(kindOfWfdbBeat(annotation.code), startS + static_cast<double>(annotation.sample) / rate);
        const double rr = beat.getValue(beats::TBeat::RR);
        double averageRr = 0.0;
        if (rr > 0.0) {
            // The average covers at most the last eight intervals, this one included; the oldest
            // drops out. Intervals of 0.8 and 1.0 average 0.9, a rate of about 66.7. The first
            // beat of a study has no interval and gets 0 for both.
            if (recent.size() == kAveraged) recent.erase(recent.begin());
            recent.push_back(rr);
            for (double interval : recent) averageRr += interval;
            averageRr /= static_cast<double>(recent.size());
        }
        beat.setValue(beats::TBeat::AverageRR, averageRr);
        beat.setValue(beats::TBeat::HeartRate, averageRr > 0.0 ? 60.0 / averageRr : 0.0);
        append(beat);
    }
}

void BeatStudy::run(const std::vector<analysis::TZazudiAnalysis*>& analyses,
                    const std::vector<analysis::IZazudiAnalyzerObserver*>& observers) {
    analysis::TZazudiAnalyzer analyzer;
    for (auto* analysis : analyses) analyzer.addAnalysis(analysis);
    for (auto* observer : observers) analyzer.addObserver(observer);
    analyzer.analyze(*classification_);
}

} // namespace zazudi::test
