// Beat edits on a day-long study, as the morphology-class view runs them: deleting a noise class of
// 5,000 false beats with one command (the goal: interactive, about a second), and deleting one
// false beat. The study is real ECG: 24 MIT-BIH records converted by the shared wfdb2card.py into a
// recording file and played twice (24 hours, about 110,000 reference beats), the reference beats
// classed per record and type as a classifier would, and 5,000 false detections in one class,
// either spread over the day (argument 0) or in 250 bursts of 20 within 6 s (argument 1), as
// artefacts come. Each run edits fresh copies of the beat and class files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "beats/BasicTypeLabels.h"
#include "beats/FileMode.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TRawFileBeatClassification.h"
#include "beats/TRawFileBeatList.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "signal/TRawFileSignal.h"
#include "study/TZazudiStudy.h"
#include "TestSupport.h"

using namespace zazudi;
using beats::TBeat;
using Signal = signal::TRawFileSignal<signed char>;

namespace {

// Builds one synthetic study day in two noise layouts, then times deletions on working copies of
// it. The construction runs once, on first use: records are converted, the recording is written
// twice over, reference beats become detections, false ones are mixed in, and a beat file and a
// class file are saved for each layout. A benchmark then asks for a copy, finds the noise class by
// the id noted while building, and deletes its beats through the study. The recording itself is
// shared by the copies, and only the beat and class files are duplicated.
constexpr int kRecords = 24;
constexpr int kPlays = 2;
constexpr int kNoiseBeats = 5000;
constexpr int kChannels = 3;
constexpr int kRateHz = 250;
constexpr int kHeaderBytes = 4096;
constexpr double kNoiseGapS = 0.2;  // a false beat keeps this far from every other beat
constexpr int kBurstBeats = 20;
constexpr double kBurstS = 6.0;

// The values serve as benchmark arguments and as indexes into kNoiseNames and built_, so the three
// must keep the same order.
enum class Noise { Spread = 0, Bursts = 1 };
const char* const kNoiseNames[] = {"spread", "bursts"};

struct ReferenceBeat {
    double timeS;
    char code;     // MIT annotation code
    char aami;     // N, S, V, F or Q
    int record;    // position of the record in the conversion
};

struct Detection {
    double timeS;
    // Types run from 0 to 5, so a factor of 8 keeps the keys of different records apart: record 3
    // with type 1 gives 25. No record from 0 up can produce -1.
    int classKey;  // record * 8 + type, or -1 for noise
    int basicType;
};

// The numbers returned are positions in the names array of DayStudy's constructor (N, V, F, S, P,
// U), so a change in one needs the same change in the other.
int basicTypeOf(const ReferenceBeat& beat) {
    switch (beat.aami) {
    case 'N': return 0;
    case 'V': return 1;
    case 'F': return 2;
    case 'S': return 3;
    // Class Q is split here: the paced codes '/' and 'f' become type 4, and whatever remains
    // becomes type 5.
    default: return beat.code == '/' || beat.code == 'f' ? 4 : 5;
    }
}

// The reference beats of the converted records; the record of a beat is the last "# record:"
// line whose offset is not after it.
std::vector<ReferenceBeat> readReference(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<ReferenceBeat> beats;
    std::vector<double> offsets;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# record:", 0) == 0) {
            // The 9 is the length of "offset_s=", so the scan starts at the number itself.
            offsets.push_back(platform::scanDouble(std::string_view(line).substr(line.find("offset_s=") + 9)));
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        // "time code class", single spaces
        const std::size_t first = line.find(' ');
        // If the line has no space, first + 1 wraps round to 0, this search fails as well, and the
        // next test drops the line.
        const std::size_t second = line.find(' ', first + 1);
        if (second == std::string::npos || line.size() != second + 2) continue;
        const char aami = line[second + 1];
        if (std::string_view("NSVFQ").find(aami) == std::string_view::npos) continue;
        const double timeS = platform::scanDouble(std::string_view(line).substr(0, first));
        // The offsets have to ascend for this search. With offsets 0, 1800 and 3600, a beat at
        // exactly 1800 finds two offsets not after it and gets record 1.
        const int record = static_cast<int>(std::upper_bound(offsets.begin(), offsets.end(), timeS) - offsets.begin()) - 1;
        beats.push_back({timeS, line[first + 1], aami, record});
    }
    return beats;
}

class DayStudy {
public:
    DayStudy() {
        beats::BasicTypeLabels labels;
        const char* names[] = {"N", "V", "F", "S", "P", "U"};
        for (int code = 0; code < beats::BasicTypeLabels::typeCount; ++code) labels.assign(code, names[code]);
        beats::BasicTypeLabels::shared() = labels;
        // The order matters: convert() leaves the half-day files in the folder that build() reads,
        // and the labels are installed before any class is labelled.
        convert();
        build();
    }

    // A working copy of the pristine beat and class files, opened as a study opens them.
    struct Copy {
        // Members are destroyed in reverse order, so the study, which holds raw pointers, goes
        // first, then the classification, and the beat list it was opened on last. The signal
        // belongs to DayStudy and has to outlive the copy.
        std::unique_ptr<beats::TRawFileBeatList> beatList;
        std::unique_ptr<beats::TRawFileBeatClassification> classification;
        study::TZazudiStudy study;
    };
    std::unique_ptr<Copy> open(Noise noise) {
        // Every copy uses the same two "work" files, so an earlier Copy should be gone before the
        // next call overwrites them.
        for (const char* extension : {".beats", ".class"}) {
            std::filesystem::copy_file(folder_ / (kNoiseNames[static_cast<int>(noise)] + std::string(extension)),
                                       folder_ / (std::string("work") + extension),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        auto copy = std::make_unique<Copy>();
        copy->beatList = std::make_unique<beats::TRawFileBeatList>(signal_.get(), folder_ / "work.beats",
                                                                   beats::OpenExisting);
        copy->classification = std::make_unique<beats::TRawFileBeatClassification>(
            signal_.get(), copy->beatList.get(), folder_ / "work.class", beats::OpenExisting);
        copy->study.signal = signal_.get();
        copy->study.beatList = copy->beatList.get();
        copy->study.beatClassification = copy->classification.get();
        return copy;
    }

    struct Built {
        std::int32_t noiseClass = 0;
        std::int32_t beatCount = 0;
        int classCount = 0;
    };
    const Built& built(Noise noise) const { return built_[static_cast<int>(noise)]; }

private:
    void convert() {
        std::vector<std::filesystem::path> headers;
        for (const auto& entry : std::filesystem::directory_iterator(test::sharedFolder() / "data" / "mitdb")) {
            if (entry.path().extension() == ".hea") headers.push_back(entry.path());
        }
        // Directory iteration has no defined order; sorting makes each run choose the same records
        // and join them in the same sequence. At least kRecords headers must be present, because
        // resize would otherwise pad with empty paths.
        std::sort(headers.begin(), headers.end());
        headers.resize(kRecords);
        std::vector<std::string> arguments = {"python3", (test::sharedFolder() / "tools" / "wfdb2card.py").string()};
        for (const auto& header : headers) arguments.push_back(header.string());
        for (const char* option : {"--concat", "--jobs", "8", "-q", "--ecg"}) arguments.emplace_back(option);
        arguments.push_back((folder_ / "half.ecg").string());
        if (test::runProgram(arguments) != 0) std::abort();
    }

    // The day's recording (the converted half day played twice) and its detections.
    void build() {
        const std::string half = platform::readWholeFile(folder_ / "half.ecg");
        // A sample is one byte, so the bytes after the header divided by the channel count give
        // the frames.
        const std::size_t frames = (half.size() - kHeaderBytes) / kChannels;
        signal_ = std::make_unique<Signal>(folder_ / "day.ecg", kChannels, kRateHz, kHeaderBytes, Signal::kCreate);
        for (int play = 0; play < kPlays; ++play) {
            signal_->appendInterleaved(reinterpret_cast<const signed char*>(half.data() + kHeaderBytes),
                                       static_cast<int>(frames * kChannels));
        }
        const double halfS = static_cast<double>(frames) / kRateHz;
        const std::vector<ReferenceBeat> reference = readReference(folder_ / "half.reference.txt");
        std::vector<Detection> detections;
        for (int play = 0; play < kPlays; ++play) {
            for (const ReferenceBeat& beat : reference) {
                const int type = basicTypeOf(beat);
                // The second play shifts the time by the length of the half but keeps the class
                // key, so both plays of a beat share a class. With a half of 43,200 s, a beat at
                // 10 s returns at 43,210 s.
                detections.push_back({beat.timeS + play * halfS, beat.record * 8 + type, type});
            }
        }
        for (const Noise noise : {Noise::Spread, Noise::Bursts}) {
            // Each layout starts from its own copy, so the noise of one never reaches the other.
            std::vector<Detection> withNoise = detections;
            addNoise(withNoise, halfS * kPlays, noise);
            writeStudy(withNoise, noise);
        }
    }

    // Draws random times and rejects those too close to a beat until kNoiseBeats have been
    // accepted. The vector times stays sorted throughout, as the binary search needs, while
    // detections is sorted again only at the end.
    void addNoise(std::vector<Detection>& detections, double dayS, Noise noise) {
        const auto byTime = [](const Detection& a, const Detection& b) { return a.timeS < b.timeS; };
        std::sort(detections.begin(), detections.end(), byTime);
        std::vector<double> times;
        for (const Detection& detection : detections) times.push_back(detection.timeS);
        // A fixed seed repeats the same noise on every run of the same build, which keeps timings
        // comparable.
        std::mt19937 random(20240611);
        // The upper limit leaves room for a whole burst, so a burst's start plus up to 6 s still
        // ends a second before the day does.
        std::uniform_real_distribution<double> anywhere(1.0, dayS - 1.0 - kBurstS);
        std::uniform_real_distribution<double> withinBurst(0.0, kBurstS);
        int added = 0;
        int burstLeft = 0;
        int misses = 0;
        double burstS = 0.0;
        while (added < kNoiseBeats) {
            // A burst moves on after its beats, or when its stretch has no room left.
            if (burstLeft == 0 || misses > 100) {
                burstS = anywhere(random);
                misses = 0;
                // A burst that moved for lack of room keeps its remaining count and finishes
                // elsewhere; only a completed one starts again at 20.
                if (burstLeft == 0) burstLeft = kBurstBeats;
            }
            const double t = noise == Noise::Bursts ? burstS + withinBurst(random) : anywhere(random);
            const auto next = std::lower_bound(times.begin(), times.end(), t);
            // As times is sorted, checking the nearest neighbour on either side is enough. Between
            // beats at 10.0 and 10.8, a draw of 10.15 is rejected for its 0.15 s gap, and 10.5 is
            // accepted.
            if ((next != times.end() && *next - t < kNoiseGapS) || (next != times.begin() && t - *(next - 1) < kNoiseGapS)) {
                ++misses;
                continue;
            }
            // Accepted noise joins the list too, so false beats also keep their distance from each
            // other.
            times.insert(next, t);
            detections.push_back({t, -1, 5});
            ++added;
            --burstLeft;
        }
        std::sort(detections.begin(), detections.end(), byTime);
    }

    // QRS polarity on the channel: the sign of the largest deviation from the window's mean.
    int polarity(int channel, double timeS) {
        const int centre = static_cast<int>(timeS * kRateHz);
        double mean = 0.0;
        // At 250 Hz the mean covers 50 samples, or 0.2 s, while the extreme is sought only within
        // 40 ms of the beat, so neighbouring waves shift the baseline but cannot decide the sign.
        const int from = centre - 25, to = centre + 25;
        for (int i = from; i < to; ++i) mean += signal_->getSample(channel, i);
        mean /= (to - from);
        double extreme = 0.0;
        for (int i = centre - 10; i <= centre + 10; ++i) {
            const double deviation = signal_->getSample(channel, i) - mean;
            if (std::abs(deviation) > std::abs(extreme)) extreme = deviation;
        }
        // Yields 1, -1, or 0 for a flat stretch. With a mean of 5 and extremes of 60 and -20, the
        // deviations are 55 and -25, so the result is 1.
        return (extreme > 0.0) - (extreme < 0.0);
    }

    // Expects the detections in time order: the RR intervals come from neighbouring entries, and
    // the position of an entry is later used as its beat's index.
    void writeStudy(const std::vector<Detection>& detections, Noise noise) {
        const std::string name = kNoiseNames[static_cast<int>(noise)];
        Built& built = built_[static_cast<int>(noise)];
        beats::TRawFileBeatList beatList(signal_.get(), folder_ / (name + ".beats"), beats::CreateNew);
        std::vector<double> recentRR;
        double previousS = -1.0;
        for (const Detection& detection : detections) {
            TBeat beat(0, signal_.get());
            beat.time = detection.timeS - 0.1;
            beat.duration = 0.25;
            // The first beat has no predecessor and gets an interval of 0, which the filter below
            // leaves out of the average.
            const double rrS = previousS < 0.0 ? 0.0 : detection.timeS - previousS;
            previousS = detection.timeS;
            std::vector<double> usable;
            for (const double rr : recentRR) if (rr > 0.0 && rr < 2.0) usable.push_back(rr);
            std::sort(usable.begin(), usable.end());
            // The average is the middle value of up to eight preceding intervals, without the
            // current one. From 0, 0.8, 0.82, 2.5 and 0.78, the usable ones sort to 0.78, 0.8 and
            // 0.82, giving 0.8 s and a heart rate of 75.
            const double averageRRS = usable.empty() ? 0.0 : usable[usable.size() / 2];
            recentRR.push_back(rrS);
            if (recentRR.size() > 8) recentRR.erase(recentRR.begin());
            beat.setValue(TBeat::RR, rrS);
            beat.setValue(TBeat::AverageRR, averageRRS);
            beat.setValue(TBeat::HeartRate, averageRRS > 0.0 ? 60.0 / averageRRS : 0.0);
            beat.setValue(TBeat::PacemakerPulse, 0.0);
            // Noise gets the widest QRS at 0.2 s, types V and F get 0.14 s and the others 0.09 s.
            const double qrsS = detection.classKey < 0 ? 0.2 : detection.basicType == 1 || detection.basicType == 2 ? 0.14 : 0.09;
            for (int c = 0; c < kChannels; ++c) {
                beat.setMeasure(c, TBeat::Fiducial, detection.timeS);
                beat.setMeasure(c, TBeat::RTime, detection.timeS);
                beat.setMeasure(c, TBeat::QrsPolarity, polarity(c, detection.timeS));
                beat.setMeasure(c, TBeat::QrsDuration, qrsS);
            }
            beatList.addBeat(beat);
        }
        built.beatCount = beatList.getCount();
        beats::TRawFileBeatClassification classification(signal_.get(), &beatList, folder_ / (name + ".class"),
                                                         beats::CreateNew);
        std::map<int, beats::TBeatClass*> classes;
        for (std::int32_t i = 0; i < built.beatCount; ++i) {
            const Detection& detection = detections[static_cast<std::size_t>(i)];
            // A reference into the map: a new key starts as a null pointer, and assigning through
            // it stores the class created for later beats of that key.
            beats::TBeatClass*& target = classes[detection.classKey];
            if (target == nullptr) {
                target = classification.createNewClass();
                target->setLabel(detection.basicType);
            }
            target->addBeat(i);
        }
        // addNoise() has put key -1 among the detections; without it, at() would throw.
        built.noiseClass = classes.at(-1)->getId();
        built.classCount = classification.getClassCount();
        // Classes and beats are both written out here, since open() copies the files and not these
        // objects.
        classification.save();
        beatList.flush();
    }

    // Declared first so that it is destroyed last, after the signal whose file lies inside it.
    test::TempFolder folder_;
    std::unique_ptr<Signal> signal_;
    Built built_[2];
};

DayStudy& day() {
    // Built on the first call and shared by both benchmarks, which call this ahead of their loops
    // and so keep the construction out of the timings.
    static DayStudy study;
    return study;
}

using Clock = std::chrono::steady_clock;

void BM_DeleteNoiseClass(benchmark::State& state) {
    DayStudy& study = day();
    const auto noise = static_cast<Noise>(state.range(0));
    const DayStudy::Built& built = study.built(noise);
    int classesAfter = 0;
    for (auto _ : state) {
        auto copy = study.open(noise);
        // The ids are held in a separate vector, so the list handed to the deletion does not
        // depend on the class that is losing its beats.
        const std::vector<std::int32_t> members = copy->classification->getClass(built.noiseClass)->getBeatIds();
        const auto start = Clock::now();
        copy->study.deleteBeats(members);
        // Only the deletion lies between the two clock readings; copying and opening the files is
        // left out, which is why the registration asks for manual time.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        classesAfter = copy->classification->getClassCount();
    }
    state.SetLabel(kNoiseNames[static_cast<int>(noise)]);
    state.counters["beats"] = built.beatCount;
    state.counters["classesBefore"] = built.classCount;
    state.counters["classesAfter"] = classesAfter;
    state.SetItemsProcessed(state.iterations() * kNoiseBeats);
}
BENCHMARK(BM_DeleteNoiseClass)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// One false beat, as the ECG view deletes it: the latency the user feels per click.
void BM_DeleteOneBeat(benchmark::State& state) {
    DayStudy& study = day();
    const auto noise = static_cast<Noise>(state.range(0));
    // One copy serves all iterations, so the study changes as the run goes on.
    auto copy = study.open(noise);
    const std::vector<std::int32_t> members =
        copy->classification->getClass(study.built(noise).noiseClass)->getBeatIds();
    std::size_t next = 0;
    for (auto _ : state) {
        copy->study.deleteBeat(members[next], true);
        // With 1000 iterations over 5000 members the index does not wrap, so each iteration passes
        // a different id.
        next = (next + 1) % members.size();
    }
    state.SetLabel(kNoiseNames[static_cast<int>(noise)]);
}
BENCHMARK(BM_DeleteOneBeat)->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
