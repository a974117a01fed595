/*
 * Turns the per-channel marks found in each block into single heartbeats with measures. A caller
 * sets the range with begin, then processes block after block and ends with finish. Marks are
 * moved to positions in the whole recording and queued per channel; marks lying close together
 * across channels are joined into one beat at their median position. That beat is then gated,
 * screened by channel quality, measured and compared with the last beat. A convincing beat goes to
 * the beat list and the observers at once, while a doubtful one is held until the next beat
 * settles it.
 */
#include "beats/TQRSDetector.h"

#include <algorithm>
#include <cmath>

#include "beats/BeatMeasures.h"
#include "beats/RunningRR.h"
#include "beats/SignalDelineation.h"
#include "beats/TBeatList.h"
#include "signal/TPacemakerFinder.h"
#include "signal/TSignal.h"

namespace zazudi::beats {

using signal::VectorPropio;

// Returns the mean of the positive values stored before v, then puts v in the place of the oldest.
// Zeros take a slot but do not count: with 4, 0 and 6 stored, add(9) returns 5, and 9 counts only
// from the next call on. With nothing positive stored the mean is 0.
double TQRSDetector::TAverager::add(double v) {
    double sum = 0.0;
    int counted = 0;
    for (double value : values_) {
        if (value > 0.0) {
            sum = sum + value;
            ++counted;
        }
    }
    const double mean = counted > 0 ? sum / counted : 0.0;
    values_[next_] = v;
    next_ = (next_ + 1) % values_.size();
    average_ = mean;
    return mean;
}

void TQRSDetector::TAverager::reset() {
    next_ = 0;
    average_ = 0.0;
    std::fill(values_.begin(), values_.end(), 0.0);
}

TQRSDetector::TQRSDetector() : rrAverage_(std::make_unique<RunningRR>()) {}

TQRSDetector::~TQRSDetector() = default;

// Detection starts at the beginning of the block that holds startS, so marks from before startS
// can turn up; measureBeat drops them by time. An endS not after startS is stored as 0, which
// stands for no end limit.
void TQRSDetector::begin(signal::TSignal* signal, double startS, double endS, int channel) {
    signal_ = signal;
    currentBlock_ = signal->secondsToSamples(startS) / signal->getBlockSize();
    beatCount_ = 0;
    startTimeS_ = startS;
    endTimeS_ = endS <= startS ? 0.0 : endS;
    channel_ = channel;
    lastBeat_.valid = false;
    heldBeat_.valid = false;
}

// Drains the queues down to the last mark, including those that emitBeats(false) leaves waiting
// for company from later blocks.
void TQRSDetector::finish() { emitBeats(true); }

double TQRSDetector::getCurrentTime() const {
    return signal_->samplesToSeconds(signal_->getBlockSize() * currentBlock_);
}

// The order matters: the marks are relative to the block and are shifted by the start of
// currentBlock_, so the block number may only advance after they are queued.
void TQRSDetector::processNextBlock() {
    const int channels = signal_->getChannelCount();
    const std::size_t blockSize = static_cast<std::size_t>(signal_->getBlockSize());
    for (int c = 0; c < channels; ++c) {
        const auto channel = static_cast<std::size_t>(c);
        // Sized for one mark per sample of the block; the buffer only grows, so it is reused from
        // block to block.
        if (blockMarks_[channel].size() < blockSize) blockMarks_[channel].resize(blockSize);
        markCounts_[channel] = detectBlock(c, currentBlock_, blockMarks_[channel].data());
    }
    queueMarks(channels, currentBlock_ * signal_->getBlockSize());
    emitBeats(false);
    ++currentBlock_;
}

void TQRSDetector::queueMarks(int channelCount, int base) {
    // An absent position is a marker, not a sample number, and must stay unshifted or it would
    // read as a real position. The fiducial is taken as present in every record.
    auto shift = [base](std::int32_t& position) {
        if (BeatData::isPresent(position)) position += base;
    };
    for (int c = 0; c < channelCount; ++c) {
        const auto channel = static_cast<std::size_t>(c);
        for (int m = 0; m < markCounts_[channel]; ++m) {
            BeatData record = blockMarks_[channel][static_cast<std::size_t>(m)];
            record.fiducial += base;
            for (std::int32_t* position : {&record.pPeak, &record.qPeak, &record.rPeak, &record.sPeak, &record.tPeak,
                                           &record.qrsOnset, &record.qrsEnd,
                                           &record.pOnset, &record.pEnd, &record.tOnset, &record.tEnd}) {
                shift(*position);
            }
            queues_[channel].push_back(record);
        }
    }
}

// Joins the earliest waiting marks of all channels into beats. Before the end it works only while
// some channel holds three marks or more, so up to two marks per channel stay queued and a slower
// channel's mark from a later block can still join its beat. With final set it runs until every
// queue is empty.
void TQRSDetector::emitBeats(bool final) {
    const std::size_t channels = static_cast<std::size_t>(signal_->getChannelCount());
    // The farthest a mark may lie behind the earliest one and still belong to the same beat: 75
    // ms, cut to whole samples, so 18 at 250 Hz.
    const int limit = static_cast<int>(signal_->getSamplingRate() * 0.075);
    for (;;) {
        bool allEmpty = true;
        bool anyThree = false;
        std::size_t reference = channels;
        for (std::size_t c = 0; c < channels; ++c) {
            if (queues_[c].empty()) continue;
            allEmpty = false;
            anyThree = anyThree || queues_[c].size() >= 3;
            // The strict comparison keeps the lower channel on a tie. Each queue's front is its
            // candidate, so the reference is the earliest front of all.
            if (reference == channels || queues_[c].front().fiducial < queues_[reference].front().fiducial) {
                reference = c;
            }
        }
        if (final ? allEmpty : !anyThree) return;

        const std::int32_t first = queues_[reference].front().fiducial;
        Records records{};
        Flags joined{};
        // In ascending order as they are taken in.
        std::array<std::int32_t, kMaxChannels> fiducials{};
        std::size_t joinedCount = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            // The difference cannot be negative, as first is the smallest front. At 250 Hz, fronts
            // at 1000, 1012 and 1030 join the first two, and the third waits for a later round.
            joined[c] = !queues_[c].empty() && queues_[c].front().fiducial - first <= limit;
            if (joined[c]) {
                records[c] = queues_[c].front();
                const auto end = fiducials.begin() + static_cast<std::ptrdiff_t>(joinedCount++);
                // Insertion into the sorted part of the array, which keeps the fiducials ready for
                // the median without a separate sort.
                const auto at = std::upper_bound(fiducials.begin(), end, records[c].fiducial);
                std::move_backward(at, end, end + 1);
                *at = records[c].fiducial;
            }
        }
        // An even count takes the mean of the two middle fiducials in whole samples: 1000 and 1012
        // give 1006.
        const std::size_t middle = joinedCount / 2;
        const std::int32_t median =
            joinedCount % 2 ? fiducials[middle] : (fiducials[middle - 1] + fiducials[middle]) / 2;
        // Every record gets the median, also those of channels that did not join, because
        // measureBeat takes the beat's time from record 0 whichever channels joined. It is written
        // after the clear so that it stands.
        for (std::size_t c = 0; c < kMaxChannels; ++c) {
            if (!joined[c]) records[c].clear();
            records[c].fiducial = median;
        }
        measureBeat(records, joined);
        // Only the marks used are removed. The reference channel always joins, so each round takes
        // at least one mark and the loop ends.
        for (std::size_t c = 0; c < channels; ++c) {
            if (joined[c]) queues_[c].pop_front();
        }
    }
}

// The values stay in force until the next call for the channel, and a channel number out of range
// throws std::out_of_range.
void TQRSDetector::setBlockQuality(int channel, bool manyMarks, int quality) {
    manyMarks_.at(static_cast<std::size_t>(channel)) = manyMarks;
    quality_.at(static_cast<std::size_t>(channel)) = quality;
}

void TQRSDetector::addObserver(IQRSDetectorObserver* observer) { observers_.push_back(observer); }

void TQRSDetector::removeObserver(IQRSDetectorObserver* observer) { observers_.remove(observer); }

void TQRSDetector::notifyObservers(TBeat& beat) {
    // The next entry is taken before each call, so an observer may remove itself.
    for (auto it = observers_.begin(); it != observers_.end();) {
        IQRSDetectorObserver* observer = *it++;
        observer->beatDetected(this, beat);
    }
}

// Beats marked as deleted come through here too, so they also take an index in the list and count
// in beatCount_.
void TQRSDetector::handOn(TBeat& beat) {
    // The list's own index, not a count kept here: a list that already held beats at begin would
    // otherwise leave the classes pointing at the wrong records.
    beat.id = beatList_->addBeat(beat);
    ++beatCount_;
    notifyObservers(beat);
}

bool TQRSDetector::isSaturated(const VectorPropio& window, int rateHz, int bits) {
    double min = 0.0;
    double max = 0.0;
    window.minMax(min, max);
    return isSaturated(window, min, max, rateHz, bits);
}

// Looks for clipping as runs of two or more neighbouring samples within 2 units of an extreme.
// Four such runs at one end, or runs there adding up to more than 35% of a second (87 samples at
// 250 Hz), mean saturation. min and max must be the window's own extremes.
bool TQRSDetector::isSaturated(const VectorPropio& window, double min, double max, int rateHz, int bits) {
    if (!mayBeSaturated(min, max, bits)) return false;
    const double low = min + 2;
    const double high = max - 2;
    // Only an extreme beyond half the range can be the range's limit. A tall QRS reaches past
    // half the range while its baseline, the window's other extreme, lies flat for most of the
    // second: runs near that extreme are no clipping.
    const double e = std::ldexp(1.0, bits - 2);
    const bool lowMayClip = low <= -e;
    const bool highMayClip = high >= e;

    struct Runs {
        int count = 0;
        int total = 0;
        int open = 0;
        void step(bool inside) {
            if (inside) {
                ++open;
                return;
            }
            close();
        }
        // A lone sample near the extreme is an ordinary peak and is not counted.
        void close() {
            if (open >= 2) {
                ++count;
                total += open;
            }
            open = 0;
        }
    };
    Runs lowRuns;
    Runs highRuns;
    for (int i = 0; i < window.getCount(); ++i) {
        lowRuns.step(lowMayClip && window[i] <= low);
        highRuns.step(highMayClip && window[i] >= high);
    }
    // A run that reaches the end of the window has no sample after it to close it, so it is closed
    // here.
    lowRuns.close();
    highRuns.close();
    const int limit = rateHz * 35 / 100;
    return highRuns.count >= 4 || lowRuns.count >= 4 || lowRuns.total > limit || highRuns.total > limit;
}

// A cheap test on the extremes alone, with the same thresholds as the run search: where it is
// false, no run could be counted. For 8 bits the limit is 64, so a maximum of 65 or a minimum of
// -65 is still inside, and 66 or -66 is not.
bool TQRSDetector::mayBeSaturated(double min, double max, int bits) {
    const double e = std::ldexp(1.0, bits - 2);
    return !(max - 2 < e && min + 2 > -e);
}

// Decides what becomes of one joined beat: dropped by an early return, handed on, or held. The
// gates and the screening come first; the interval rules need the RR values that the measuring
// loop gathers.
void TQRSDetector::measureBeat(Records& records, const Flags& joined) {
    if (!beatList_) return;
    signal::TSignal& signal = *signal_;
    const int n = signal.getChannelCount();
    const double rate = signal.getSamplingRate();
    // With one chosen channel the quality, screening and early-beat rules are skipped, yet the
    // measures are still taken on every channel.
    const bool allChannels = channel_ == -1;
    const double t = signal.samplesToSeconds(records[0].fiducial);

    // Gates.
    if (t < startTimeS_) return;
    if (endTimeS_ > 0.0 && t > endTimeS_) return;
    // The zeros that fill a recording's last block after its end hold no heartbeat.
    if (records[0].fiducial >= signal.getSampleCount()) return;
    // A beat within 0.2 s of the last one is dropped: after a beat at 10.0 s, one at 10.18 s goes
    // no further.
    if (lastBeat_.valid && lastBeat_.getMeasure(0, TBeat::Fiducial) > 0.0 &&
        lastBeat_.getMeasure(0, TBeat::Fiducial) + 0.2 >= t) {
        return;
    }
    // Here the newer beat wins: a held beat up to 0.15 s earlier is discarded without reaching the
    // list, and this one goes on in its place.
    if (heldBeat_.valid && heldBeat_.getMeasure(0, TBeat::Fiducial) > 0.0 &&
        heldBeat_.getMeasure(0, TBeat::Fiducial) + 0.15 >= t) {
        heldBeat_.valid = false;
    }
    bool hand = true;
    if (allChannels && std::none_of(quality_.begin(), quality_.begin() + n, [](int q) { return q >= 2; })) return;

    // Channel screening.
    int strong = 0;
    for (int c = 0; c < n; ++c) strong += manyMarks_[static_cast<std::size_t>(c)] && quality_[static_cast<std::size_t>(c)] >= 2;
    int usable = n;
    bool bestHasQRS = false;
    if (allChannels && n > 1) {
        // The long window runs from 2 s before the beat to 1 s after it and serves the amplitude
        // test; the short one is the second centred on the beat and serves the clipping test.
        const int longStart = static_cast<int>((t - 2) * rate);
        const int longLength = static_cast<int>(3 * rate);
        const int shortStart = static_cast<int>((t - 0.5) * rate);
        const int shortLength = static_cast<int>(rate);
        const int resolution = signal.getResolution();
        // The least peak-to-peak range a usable channel must show: 8 units at 8 bits, 64 units at
        // 12 bits.
        const double amplitudeFloor = std::ldexp(1.0, resolution) / (resolution == 8 ? 32 : 64);
        const bool eightBit = signal.getSampleWidth() == 8 && resolution == 8;
        usable = 0;
        int qualitySum = 0;
        bool anyBest = false;
        // Kept from beat to beat: every beat reads a window of the same length.
        if (shortWindow_.getCount() != shortLength) shortWindow_ = VectorPropio(shortLength);
        VectorPropio& shortWindow = shortWindow_;
        for (int c = 0; c < n; ++c) {
            BeatData& record = records[static_cast<std::size_t>(c)];
            const int quality = quality_[static_cast<std::size_t>(c)];
            if (!manyMarks_[static_cast<std::size_t>(c)]) {
                record.clear();
                continue;
            }
            double min = 0.0;
            double max = 0.0;
            getSignal()->getSampleRange(c, longStart, longLength, min, max);
            if (eightBit) {
                // Most windows stay well within the range: their extremes are taken on the blocks
                // and only the others are copied out to look for clipped runs, their extremes the
                // same.
                double shortMin = 0.0;
                double shortMax = 0.0;
                signal.getSampleRange(c, shortStart, shortLength, shortMin, shortMax);
                if (mayBeSaturated(shortMin, shortMax, resolution)) {
                    signal.getSamples(c, shortStart, shortLength, &shortWindow[0]);
                    if (isSaturated(shortWindow, shortMin, shortMax, signal.getSamplingRate(), resolution)) {
                        record.clear();
                        continue;
                    }
                }
            }
            if (max - min < amplitudeFloor) {
                record.clear();
                continue;
            }
            ++usable;
            if (record.qrsPolarity != 0) {
                qualitySum += quality;
                bestHasQRS = bestHasQRS || quality == 3;
            }
            anyBest = anyBest || quality == 3;
        }
        // One poor channel's QRS is not trusted against other usable channels that see none. When
        // it is the only channel above the floor, as in an escape rhythm after ventricular
        // fibrillation (the fibrillation spoils the whole block's quality), it is the only
        // evidence there is: dropping it would leave an asystole that is not there.
        if (usable == 0 || qualitySum == 0 || (qualitySum == 1 && usable > 1)) return;
        // A channel of the best quality sees no QRS while a poorer one does, so the beat is held
        // for the next one to confirm.
        if (anyBest && !bestHasQRS) hand = false;
    }

    // One-channel rule.
    const int k = static_cast<int>(
        std::count_if(records.begin(), records.begin() + n, [](const BeatData& r) { return r.qrsPolarity != 0; }));
    // A QRS on one channel alone, not of the best quality, against at least two other usable
    // channels is doubtful as well.
    if (allChannels && k == 1 && !bestHasQRS && usable >= 3) hand = false;

    // Measures.
    TBeat beat(0, signal_);
    std::vector<double> rrCandidates;
    // ST is read nearer the J point when the heart beats fast; the last beat's average RR tells.
    const double stRR = lastBeat_.valid ? lastBeat_.getValue(TBeat::AverageRR) : 0.0;
    for (int c = 0; c < n; ++c) {
        const BeatData& r = records[static_cast<std::size_t>(c)];
        auto sec = [&signal](std::int32_t position) { return signal.samplesToSeconds(position); };
        auto setIfPresent = [&](int measure, std::int32_t position) {
            if (BeatData::isPresent(position)) beat.setMeasure(c, measure, sec(position));
        };
        beat.setMeasure(c, TBeat::Fiducial, sec(r.fiducial));
        setIfPresent(TBeat::PWave, r.pPeak);
        setIfPresent(TBeat::QTime, r.qPeak);
        setIfPresent(TBeat::RTime, r.rPeak);
        setIfPresent(TBeat::STime, r.sPeak);
        setIfPresent(TBeat::TWave, r.tPeak);
        beat.setMeasure(c, TBeat::QrsPolarity, r.qrsPolarity);
        beat.setMeasure(c, TBeat::PPolarity, r.pPolarity);
        beat.setMeasure(c, TBeat::TPolarity, r.tPolarity);

        double energy = 0.0;
        if (joined[static_cast<std::size_t>(c)] && r.qrsPolarity != 0) {
            if (const auto window = measures::qrsEnergyWindow(r, signal); window && window->end > window->first) {
                VectorPropio samples(window->end - window->first);
                getSignal()->getSamples(c, window->first, samples.getCount(), &samples[0]);
                energy = samples.sumOfSquares();
            }
        }
        beat.setMeasure(c, TBeat::QrsEnergy, energy);
        // The mean is that of the earlier beats, since add returns it before this energy counts. A
        // channel without a QRS adds 0, which the mean leaves out.
        beat.setMeasure(c, TBeat::QrsEnergyMean, energyAveragers_[static_cast<std::size_t>(c)].add(energy));

        // Levels and the QRS edges come from the samples themselves; the wavelet record stands in
        // for the edges only where the samples show no QRS.
        BeatData edges = r;
        if (const auto marks = r.qrsPolarity != 0 ? measures::findSignalMarks(r, signal, c) : std::nullopt) {
            edges.qrsOnset = marks->qrsOnset;
            edges.qrsEnd = marks->jPoint;
            const double st = measures::levelAt(signal, c, measures::stPoint(*marks, stRR, signal.getSamplingRate()));
            const double j = measures::levelAt(signal, c, marks->jPoint);
            // Whole sample units, as the beat file keeps them, rounded rather than cut there.
            beat.setMeasure(c, TBeat::StLevel, std::round(st - marks->isoelectricLevel));
            beat.setMeasure(c, TBeat::StSlope, st > j ? 1 : st < j ? -1 : 0);
            if (BeatData::isPresent(r.rPeak)) {
                beat.setMeasure(c, TBeat::QrsAmplitude, std::round(measures::rAmplitude(*marks, r.rPeak, signal, c)));
            }
        }
        if (const auto duration = measures::qrsDurationS(edges, signal)) beat.setMeasure(c, TBeat::QrsDuration, *duration);
        if (const auto pr = measures::prIntervalS(edges, signal)) beat.setMeasure(c, TBeat::PrInterval, *pr);
        if (const auto qt = measures::qtIntervalS(r, signal)) beat.setMeasure(c, TBeat::QtInterval, *qt);

        if (lastBeat_.valid) {
            // R peak to R peak only where both beats have one on this channel, otherwise fiducial
            // to fiducial, so that one interval never mixes the two kinds of point.
            const double d = sec(r.rPeak) > 0.0 && lastBeat_.hasMeasure(c, TBeat::RTime)
                                 ? sec(r.rPeak) - lastBeat_.getMeasure(c, TBeat::RTime)
                                 : sec(r.fiducial) - lastBeat_.getMeasure(c, TBeat::Fiducial);
            if (d > 0.0) rrCandidates.insert(std::upper_bound(rrCandidates.begin(), rrCandidates.end(), d), d);
        }
    }

    // Span and preliminary values.
    const measures::Span span = measures::beatSpan(records, n, signal);
    beat.time = span.timeS;
    beat.duration = span.durationS;
    // The candidates are sorted, so this is their median, the upper of the two middle ones for an
    // even count: 0.78, 0.80, 0.82 and 0.84 give 0.82.
    const double rr = rrCandidates.empty() ? 0.0 : rrCandidates[rrCandidates.size() / 2];
    beat.setValue(TBeat::RR, rr);
    beat.setValue(TBeat::AverageRR, rr);
    beat.setValue(TBeat::HeartRate, rr > 0.0 ? 60 / rr : 0.0);

    // The first beat after begin has no interval to be judged by, so it is handed on even if the
    // screening found it doubtful. The copy is taken after handOn and so carries the list index.
    if (beatCount_ == 0) {
        handOn(beat);
        lastBeat_ = beat;
        lastBeat_.valid = true;
        return;
    }

    // Early beats.
    const double lastAverage = lastBeat_.getValue(TBeat::AverageRR);
    const int m = std::min(strong, usable);
    // A beat seen by one channel at most, while two or more good ones were available, must not
    // come too early. With an average of 0.8 s and m at 2, an interval under 0.4 s is dropped and
    // one from 0.4 s to under 0.6 s is held; with m at 3 the limits are 0.48 s and 0.68 s.
    if (allChannels && n > 1 && k <= 1 && m >= 2 && rr > 0.0 && rr < 1.0 && lastAverage > 0.0 && lastAverage < 2.0) {
        const double dropBelow = m == 2 ? 0.5 : 0.6;
        const double holdBelow = m == 2 ? 0.75 : 0.85;
        if (rr < dropBelow * lastAverage) return;
        if (rr < holdBelow * lastAverage) hand = false;
    }

    // A held beat is settled by this one: genuine when this beat comes about two intervals after
    // the last one, otherwise handed on as deleted.
    if (heldBeat_.valid) {
        // rr still counts from the last beat handed on, as a held beat never becomes lastBeat_ by
        // itself. With beats at 10.0 and 11.6 s, an average of 0.8 s and one held at 10.8 s, the
        // ratio is 2: the held beat is genuine, and this beat's RR becomes 1.6 - 0.8 = 0.8 s.
        const double ratio = rr > 0.0 && lastAverage > 0.0 ? rr / lastAverage : 0.0;
        if (ratio > 1.7 && ratio < 4.0) {
            handOn(heldBeat_);
            beat.setValue(TBeat::RR, rr - heldBeat_.getValue(TBeat::RR));
            // Copied while the held beat's valid flag is still set; clearing the flag first would
            // leave no valid last beat.
            lastBeat_ = heldBeat_;
        } else {
            heldBeat_.valid = false;
            heldBeat_.classId = -1;
            handOn(heldBeat_);
        }
        heldBeat_.valid = false;
    }

    // Replaces the preliminary average and rate set from this beat's interval alone. beatCount_
    // already includes a held beat settled just above.
    const double average = rrAverage_->update(beatCount_, rr);
    beat.setValue(TBeat::AverageRR, average);
    beat.setValue(TBeat::HeartRate, average > 0.0 ? 60 / average : 0.0);

    if (pacemakerFinder_) {
        const int pulse = pacemakerFinder_->find(signal.secondsToSamples(beat.time),
                                                 signal.secondsToSamples(beat.time + beat.duration));
        if (pulse != 0) beat.setValue(TBeat::PacemakerPulse, pulse);
    }

    if (hand) {
        handOn(beat);
        lastBeat_ = beat;
        lastBeat_.valid = true;
    } else {
        // lastBeat_ stays as it is, so the next beat's interval spans the held one, which is what
        // the ratio test relies on.
        heldBeat_ = beat;
        heldBeat_.valid = true;
    }
}

} // namespace zazudi::beats
