#include "beats/TBeatClusterGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "beats/Correlation.h"
#include "beats/IBeatClusterGroupObserver.h"
#include "beats/ScreenQuads.h"

namespace zazudi::beats {

namespace {
constexpr double narrowWidthS = 0.1;
constexpr double wideWidthS = 0.12;
constexpr double noTargetScore = 999999.9;

// The term of one channel's QRS widths in the merge score, or -1 when they forbid the merge.
double widthTerm(double a, double b) {
    if (a <= 0.0) return b > 0.0 ? -1.0 : 0.0;
    if (b <= 0.0) return -1.0;
    // A narrow and a wide QRS never merge, however close the two widths lie.
    if ((b > wideWidthS && a < narrowWidthS) || (b < narrowWidthS && a > wideWidthS)) return -1.0;
    const double d = std::fabs(a - b);
    return d > TBeatClusterGroup::kQRSWidthToleranceS ? -1.0 : d / TBeatClusterGroup::kQRSWidthToleranceS;
}

// The entries from begin (a multiple of 4) to end, ascending, not absorbed and whose rhythm does
// not differ from (rrS, rrRatio) by TBeatClusterGroup::rhythmDiffers, into near's first places;
// returns how many. The tests run on four entries at a time (|d| > t is d > t or -d > t, for a d
// that is not a number too), and each entry is written there and kept or not by the count alone;
// the last few entries are tested one by one. near only grows: it is not cleared for every
// screening.
__attribute__((target_clones("avx2", "default")))
std::size_t screenRhythms(const std::vector<double>& rowsRRS, const std::vector<double>& rowsRRRatio,
                          const std::vector<long long>& rowsAbsorbed, std::size_t begin, std::size_t end, double rrS,
                          double rrRatio, std::vector<std::size_t>& near) {
    const screen::Within rr(rrS, TBeatClusterGroup::kRRToleranceS);
    const screen::Within ratio(rrRatio, TBeatClusterGroup::kRRRatioTolerance);
    if (near.size() < end - begin) near.resize(end - begin);
    std::size_t kept = 0;
    std::size_t e = begin;
    for (; e + 4 <= end; e += 4) {
        screen::MaskQuad absorbed;
        std::memcpy(&absorbed, rowsAbsorbed.data() + e, sizeof absorbed);
        screen::MaskQuad rrFar;
        screen::MaskQuad ratioFar;
        screen::beyond(rowsRRS.data(), e, rr, rrFar);
        screen::beyond(rowsRRRatio.data(), e, ratio, ratioFar);
        kept = screen::keep(absorbed | rrFar | ratioFar, e, kept, near.data());
    }
    for (; e < end; ++e) {
        near[kept] = e;
        kept += rowsAbsorbed[e] == 0 && !TBeatClusterGroup::rhythmDiffers(rowsRRS[e], rowsRRRatio[e], rrS, rrRatio);
    }
    return kept;
}
} // namespace

TBeatClusterGroup::TBeatClusterGroup(signal::TSignal* signal, TWaveletTransform* transform,
                                     std::int32_t firstClusterId)
    : signal_(signal), transform_(transform), nextClusterId_(firstClusterId) {}

void TBeatClusterGroup::KindRows::add(std::size_t at, const Features& features) {
    insert(position.size(), at, features);
}

void TBeatClusterGroup::KindRows::insert(std::size_t entry, std::size_t at, const Features& features) {
    const auto offset = static_cast<std::ptrdiff_t>(entry);
    position.insert(position.begin() + offset, at);
    rrS.insert(rrS.begin() + offset, features.rrS);
    rrRatio.insert(rrRatio.begin() + offset, features.rrRatio);
    absorbed.insert(absorbed.begin() + offset, 0);
}

void TBeatClusterGroup::KindRows::erase(std::size_t entry) {
    const auto offset = static_cast<std::ptrdiff_t>(entry);
    position.erase(position.begin() + offset);
    rrS.erase(rrS.begin() + offset);
    rrRatio.erase(rrRatio.begin() + offset);
    absorbed.erase(absorbed.begin() + offset);
}

std::size_t TBeatClusterGroup::KindRows::entryOf(std::size_t at) const {
    return static_cast<std::size_t>(std::lower_bound(position.begin(), position.end(), at) - position.begin());
}

std::int32_t TBeatClusterGroup::classify(const TBeat& beat) {
    // The windows the search read join the cluster's templates without being read again.
    ReversedWindows reversedWindows;
    std::size_t position = findPosition(beat, reversedWindows);
    if (position == clusters_.size()) appendCluster();
    TBeatCluster& cluster = *clusters_[position];
    cluster.addBeat(beat, reversedWindows);
    const Kind founded = kindOf(features_[position]);
    features_[position] = featuresOf(cluster);
    const Features& grown = features_[position];
    const Kind kind = kindOf(grown);
    KindRows& rows = kinds_[kind];
    // A cluster takes its kind from its first beat.
    if (kind != founded) {
        KindRows& before = kinds_[founded];
        before.erase(before.entryOf(position));
        rows.insert(rows.entryOf(position), position, grown);
    }
    const std::size_t entry = rows.entryOf(position);
    rows.rrS[entry] = grown.rrS;
    rows.rrRatio[entry] = grown.rrRatio;
    // Only this cluster's count grew, by one: it moves in front of the clusters with a smaller
    // count, exactly where a full stable sort would put it, and those it passes move back one each,
    // in their order. A cluster that reaches two beats may pass thousands of single ones: they are
    // moved in one sweep, and each kind's entries of the passed positions, which lie side by side
    // in its rows, take one more; the cluster's own entry takes the position it moves to.
    const std::int32_t count = cluster.getBeatCount();
    std::size_t target = position;
    while (target > 0 && features_[target - 1].beatCount < count) --target;
    if (target == position) return cluster.getId();
    for (auto& [passed, passedRows] : kinds_) {
        std::vector<std::size_t>& positions = passedRows.position;
        const auto from = std::lower_bound(positions.begin(), positions.end(), target);
        const auto to = std::lower_bound(from, positions.end(), position);
        for (auto at = from; at != to; ++at) ++*at;
        if (passed == kind) {
            // The cluster's own entry, just past the passed ones, goes before them, in every row.
            const auto first = from - positions.begin();
            const auto last = to - positions.begin();
            const auto rotateRow = [first, last](auto& row) {
                std::rotate(row.begin() + first, row.begin() + last, row.begin() + last + 1);
            };
            rotateRow(positions);
            rotateRow(passedRows.rrS);
            rotateRow(passedRows.rrRatio);
            rotateRow(passedRows.absorbed);
            positions[static_cast<std::size_t>(first)] = target;
        }
    }
    std::unique_ptr<TBeatCluster> moved = std::move(clusters_[position]);
    std::move_backward(clusters_.begin() + static_cast<std::ptrdiff_t>(target),
                       clusters_.begin() + static_cast<std::ptrdiff_t>(position),
                       clusters_.begin() + static_cast<std::ptrdiff_t>(position) + 1);
    clusters_[target] = std::move(moved);
    const Features movedFeatures = features_[position];
    std::move_backward(features_.begin() + static_cast<std::ptrdiff_t>(target),
                       features_.begin() + static_cast<std::ptrdiff_t>(position),
                       features_.begin() + static_cast<std::ptrdiff_t>(position) + 1);
    features_[target] = movedFeatures;
    return cluster.getId();
}

TBeatCluster* TBeatClusterGroup::findCluster(const TBeat& beat) {
    ReversedWindows reversedWindows;
    const std::size_t position = findPosition(beat, reversedWindows);
    if (position == clusters_.size()) return nullptr;
    featuresStale_ = true;
    return clusters_[position].get();
}

TBeatClusterGroup::Features TBeatClusterGroup::featuresOf(const TBeatCluster& cluster) {
    Features features;
    features.paced = cluster.isPaced();
    for (int c = 0; c < cluster.getChannelCount(); ++c) {
        features.polarity[static_cast<std::size_t>(c)] = cluster.getPolarity(c);
        features.qrsWidthS[static_cast<std::size_t>(c)] = cluster.getQRSWidth(c);
    }
    features.rrS = cluster.getAverageRR();
    features.rrRatio = cluster.getRRRatio();
    features.beatCount = cluster.getBeatCount();
    return features;
}

TBeatClusterGroup::Features TBeatClusterGroup::featuresOf(const TBeat& beat, int channelCount) {
    Features features;
    features.paced = beat.hasValue(TBeat::PacemakerPulse);
    for (int c = 0; c < channelCount; ++c) {
        const auto channel = static_cast<std::size_t>(c);
        features.polarity[channel] = TBeatCluster::polarityOf(beat, c);
        features.hasQRSWidth[channel] = beat.hasMeasure(c, TBeat::QrsDuration);
        features.qrsWidthS[channel] = beat.getMeasure(c, TBeat::QrsDuration);
    }
    features.rrS = beat.getValue(TBeat::RR);
    features.rrRatio = TBeatCluster::rrRatioOf(beat);
    return features;
}

void TBeatClusterGroup::refreshFeatures() {
    features_.resize(clusters_.size());
    kinds_.clear();
    for (std::size_t i = 0; i < clusters_.size(); ++i) {
        features_[i] = featuresOf(*clusters_[i]);
        kinds_[kindOf(features_[i])].add(i, features_[i]);
    }
    featuresStale_ = false;
}

std::size_t TBeatClusterGroup::findPosition(const TBeat& beat, ReversedWindows& reversedWindows) {
    if (featuresStale_) refreshFeatures();
    if (clusters_.empty()) return 0;
    const Features candidate = featuresOf(beat, clusters_.front()->getChannelCount());
    const auto kind = kinds_.find(kindOf(candidate));
    if (kind == kinds_.end()) return clusters_.size();
    // A beat of a new shape meets every cluster of its kind, thousands: their rhythm is screened
    // from the rows a stretch at a time, most beats finding their cluster in the first, and only
    // the clusters that pass are visited.
    constexpr std::size_t kStretch = 64;
    const KindRows& rows = kind->second;
    thread_local std::vector<std::size_t> near;
    for (std::size_t begin = 0; begin < rows.position.size(); begin += kStretch) {
        const std::size_t end = std::min(begin + kStretch, rows.position.size());
        const std::size_t nearCount =
            screenRhythms(rows.rrS, rows.rrRatio, rows.absorbed, begin, end, candidate.rrS, candidate.rrRatio, near);
        for (std::size_t k = 0; k < nearCount; ++k) {
            const std::size_t position = rows.position[near[k]];
            if (acceptsWidths(features_[position], candidate) &&
                acceptsShape(*clusters_[position], beat, reversedWindows)) {
                return position;
            }
        }
    }
    return clusters_.size();
}

// The cheap tests (paced state, polarities, RR, RR ratio, QRS widths) come before any correlation;
// the beat's windows are read once, on the first cluster that gets as far as correlating.
bool TBeatClusterGroup::acceptsWidths(const Features& cluster, const Features& beat) {
    for (std::size_t c = 0; c < TBeat::maxChannels; ++c) {
        if (cluster.polarity[c] != 0 &&
            TBeatCluster::qrsWidthDistance(cluster.qrsWidthS[c], beat.hasQRSWidth[c], beat.qrsWidthS[c]) >
                kQRSWidthToleranceS) {
            return false;
        }
    }
    return true;
}

bool TBeatClusterGroup::acceptsShape(const TBeatCluster& cluster, const TBeat& beat,
                                     ReversedWindows& reversedWindows) const {
    for (int c = 0; c < cluster.getChannelCount(); ++c) {
        if (!cluster.isChannelUsed(c)) continue;
        auto& window = reversedWindows[static_cast<std::size_t>(c)];
        if (!window) cluster.fillReversedUnitWaveforms(beat, reversedWindows);
        if (!cluster.correlationReaches(*window, c, kMinCorrelation)) return false;
    }
    return true;
}

TBeatCluster* TBeatClusterGroup::createCluster() {
    featuresStale_ = true;
    return appendCluster();
}

TBeatCluster* TBeatClusterGroup::appendCluster() {
    clusters_.push_back(std::make_unique<TBeatCluster>(nextClusterId_++, signal_, transform_, kPreTimeS, kPostTimeS));
    features_.push_back(featuresOf(*clusters_.back()));
    kinds_[kindOf(features_.back())].add(features_.size() - 1, features_.back());
    return clusters_.back().get();
}

void TBeatClusterGroup::sortClusters() {
    std::stable_sort(clusters_.begin(), clusters_.end(),
                     [](const auto& a, const auto& b) { return a->getBeatCount() > b->getBeatCount(); });
    featuresStale_ = true;
}

TBeatCluster* TBeatClusterGroup::getFirstCluster() {
    cursor_ = 0;
    return getNextCluster();
}

TBeatCluster* TBeatClusterGroup::getNextCluster() {
    if (cursor_ >= clusters_.size()) return nullptr;
    featuresStale_ = true;
    return clusters_[cursor_++].get();
}

// Clusters of one group merge with each other just as with the other group's. Each cluster j goes
// into the earlier cluster with the lowest score; a target's statistics change as it absorbs, and
// later scores see the change. An absorbed cluster is never a target.
//
// compareClusters forbids a merge on another paced state or polarity, or on RR values or ratios
// beyond the tolerances; the features screen those pairs out before any cluster is visited.
void TBeatClusterGroup::merge(TBeatClusterGroup& other) {
    for (auto& cluster : other.clusters_) clusters_.push_back(std::move(cluster));
    other.deleteClusters();
    sortClusters();
    refreshFeatures();
    // Clusters of another paced state or polarities never merge, so each cluster meets only the
    // earlier ones of its own kind, in order. A cluster keeps its kind as it absorbs others, and
    // the positions stay those of the sorted clusters until the end. Of its thousands of earlier
    // fellows the loop reads only the rhythm, kept in rows beside their positions rather than in
    // the whole features.
    std::vector<std::pair<KindRows*, std::size_t>> entryOf(clusters_.size());  // kind, entry
    for (auto& [kind, rows] : kinds_) {
        for (std::size_t e = 0; e < rows.position.size(); ++e) entryOf[rows.position[e]] = {&rows, e};
    }
    std::vector<std::size_t> near;
    for (std::size_t j = 1; j < clusters_.size(); ++j) {
        double best = noTargetScore;
        std::optional<std::size_t> target;
        const Features& absorbed = features_[j];
        KindRows& rows = *entryOf[j].first;
        const std::size_t nearCount = screenRhythms(rows.rrS, rows.rrRatio, rows.absorbed, 0, entryOf[j].second,
                                                    absorbed.rrS, absorbed.rrRatio, near);
        for (std::size_t k = 0; k < nearCount; ++k) {
            const std::size_t e = near[k];
            const double score = compareClusters(*clusters_[rows.position[e]], *clusters_[j]);
            if (score >= 0.0 && score < best) {
                best = score;
                target = e;
            }
        }
        if (!target) continue;
        const std::size_t i = rows.position[*target];
        clusters_[i]->merge(*clusters_[j]);
        features_[i] = featuresOf(*clusters_[i]);
        rows.rrS[*target] = features_[i].rrS;
        rows.rrRatio[*target] = features_[i].rrRatio;
        rows.absorbed[entryOf[j].second] = -1;
        notifyClustersMerged(clusters_[i]->getId(), clusters_[j]->getId());
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < clusters_.size(); ++i) {
        if (entryOf[i].first->absorbed[entryOf[i].second] == 0) clusters_[kept++] = std::move(clusters_[i]);
    }
    clusters_.resize(kept);
    sortClusters();
}

void TBeatClusterGroup::deleteClusters() {
    clusters_.clear();
    features_.clear();
    kinds_.clear();
    featuresStale_ = false;
    cursor_ = 0;
}

void TBeatClusterGroup::addObserver(IBeatClusterGroupObserver* observer) { observers_.push_back(observer); }

void TBeatClusterGroup::removeObserver(IBeatClusterGroupObserver* observer) { observers_.remove(observer); }

void TBeatClusterGroup::notifyClustersMerged(std::int32_t targetId, std::int32_t sourceId) {
    for (IBeatClusterGroupObserver* observer : observers_) observer->clustersMerged(targetId, sourceId);
}

double compareClusters(const TBeatCluster& a, const TBeatCluster& b) {
    const int channels = a.getChannelCount();
    if (a.isPaced() != b.isPaced()) return -1.0;
    for (int c = 0; c < channels; ++c) {
        if (a.getPolarity(c) != b.getPolarity(c)) return -1.0;
    }
    double widthSum = 0.0;
    for (int c = 0; c < channels; ++c) {
        if (!a.isChannelUsed(c)) continue;
        const double q = widthTerm(a.getQRSWidth(c), b.getQRSWidth(c));
        if (q < 0.0) return -1.0;
        widthSum += q * q;
    }
    // Distances within these tolerances also keep both RR values on one side of the bands that must
    // never merge (below 1.5 s and above 2 s; RR ratios below 0.8 and above 0.95).
    const double rrDistance = std::fabs(a.getAverageRR() - b.getAverageRR());
    if (rrDistance > TBeatClusterGroup::kRRToleranceS) return -1.0;
    const double r = rrDistance / TBeatClusterGroup::kRRToleranceS;
    const double ratioDistance = std::fabs(a.getRRRatio() - b.getRRRatio());
    if (ratioDistance > TBeatClusterGroup::kRRRatioTolerance) return -1.0;
    const double t = ratioDistance / TBeatClusterGroup::kRRRatioTolerance;
    double templateSum = 0.0;
    for (int c = 0; c < channels; ++c) {
        if (!a.isChannelUsed(c)) continue;
        const double m = maxConvolution(a.getTemplate(c), b.getTemplate(c).reversed());
        if (m < TBeatClusterGroup::kMinCorrelation) return -1.0;
        const double k = (1.0 - m) / (1.0 - TBeatClusterGroup::kMinCorrelation);
        templateSum += k * k;
    }
    return (widthSum + templateSum) / channels + r * r + t * t;
}

} // namespace zazudi::beats
