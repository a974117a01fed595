#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "beats/TBeatCluster.h"

namespace zazudi::signal {
class TSignal;
}

// A list of beat clusters kept in descending order of beat count (equal counts keep their order).
// Each beat goes into the first cluster that accepts it, largest first, or founds a new one; a
// group can absorb another group and merge the clusters that are alike. Cluster ids count up from
// the group's first id, so groups given disjoint ranges keep ids unique after they merge.
namespace zazudi::beats {

class IBeatClusterGroupObserver;
class TWaveletTransform;

class TBeatClusterGroup {
public:
    // What a cluster accepts: a window from 0.1 s before to 0.2 s after the fiducial point, an RR
    // interval within 0.1 s, an RR ratio within 0.04, a QRS width within 0.03 s and a template
    // correlation of at least 0.8 on every channel the cluster uses.
    static constexpr double kPreTimeS = 0.1;
    static constexpr double kPostTimeS = 0.2;
    static constexpr double kRRToleranceS = 0.1;
    static constexpr double kRRRatioTolerance = 0.04;
    static constexpr double kQRSWidthToleranceS = 0.03;
    static constexpr double kMinCorrelation = 0.8;

    // RR values or ratios beyond the tolerances (|d| > t, which a d that is not a number never is).
    static bool rhythmDiffers(double rrS, double rrRatio, double otherRRS, double otherRRRatio) {
        return std::fabs(rrS - otherRRS) > kRRToleranceS || std::fabs(rrRatio - otherRRRatio) > kRRRatioTolerance;
    }

    TBeatClusterGroup(signal::TSignal* signal, TWaveletTransform* transform, std::int32_t firstClusterId);
    TBeatClusterGroup(const TBeatClusterGroup&) = delete;
    TBeatClusterGroup& operator=(const TBeatClusterGroup&) = delete;

    // Puts the beat into a cluster and returns that cluster's id.
    std::int32_t classify(const TBeat& beat);
    // The first cluster, largest first, that accepts the beat; null when none does.
    TBeatCluster* findCluster(const TBeat& beat);
    // Appends an empty cluster with the next id. The caller may fill it.
    TBeatCluster* createCluster();
    // Stable: a cluster moves in front of the clusters with a strictly smaller beat count only.
    void sortClusters();

    std::int32_t getClusterCount() const { return static_cast<std::int32_t>(clusters_.size()); }
    // Iteration in vector order, valid while the vector is unchanged; null when empty or at the end.
    TBeatCluster* getFirstCluster();
    TBeatCluster* getNextCluster();

    // Takes over every cluster of the other group (which is left empty), then merges each cluster
    // into the earlier cluster with the lowest merge score, the earlier one on equal scores, and
    // tells the observers of every such merge.
    void merge(TBeatClusterGroup& other);
    // Destroys every cluster.
    void deleteClusters();

    // The same observer may be listed twice; removal removes every entry of it.
    void addObserver(IBeatClusterGroupObserver* observer);
    void removeObserver(IBeatClusterGroupObserver* observer);
    void notifyClustersMerged(std::int32_t targetId, std::int32_t sourceId);

private:
    using ReversedWindows = TBeatCluster::ReversedWindows;

    // What the tests before any correlation read of a cluster, or of a beat, and a cluster's beat
    // count: kept side by side in cluster order, so that a beat is screened against thousands of
    // clusters, and its cluster moved up, without visiting each cluster object.
    struct Features {
        bool paced = false;
        std::array<int, TBeat::maxChannels> polarity{};  // 0 beyond the channel count
        double rrS = 0.0;
        double rrRatio = 0.0;
        std::array<double, TBeat::maxChannels> qrsWidthS{};
        std::array<bool, TBeat::maxChannels> hasQRSWidth{};  // a beat's; a cluster's width is above 0
        std::int32_t beatCount = 0;                           // a cluster's
    };
    static Features featuresOf(const TBeatCluster& cluster);
    static Features featuresOf(const TBeat& beat, int channelCount);

    // Paced state and polarities: a cluster accepts, and merges with, only what is of its kind.
    struct Kind {
        bool paced = false;
        std::array<int, TBeat::maxChannels> polarity{};

        // Written out: the arrays' own == calls the library's memcmp, dear in the loop that moves a
        // growing cluster past thousands of others.
        bool operator==(const Kind& other) const {
            if (paced != other.paced) return false;
            for (std::size_t c = 0; c < TBeat::maxChannels; ++c) {
                if (polarity[c] != other.polarity[c]) return false;
            }
            return true;
        }
        bool operator<(const Kind& other) const {
            return paced != other.paced ? paced < other.paced : polarity < other.polarity;
        }
    };
    static Kind kindOf(const Features& features) { return {features.paced, features.polarity}; }

    // The clusters of one kind, in position order, as rows: their rhythm and whether the merge
    // absorbed them (all bits set), which a beat and the merge screen thousands of at a time.
    struct KindRows {
        std::vector<std::size_t> position;
        std::vector<double> rrS;
        std::vector<double> rrRatio;
        std::vector<long long> absorbed;

        void add(std::size_t at, const Features& features);
        void insert(std::size_t entry, std::size_t at, const Features& features);
        void erase(std::size_t entry);
        // The entry of position at, which the rows hold.
        std::size_t entryOf(std::size_t at) const;
    };

    // The position of the first cluster that accepts the beat, or the cluster count.
    std::size_t findPosition(const TBeat& beat, ReversedWindows& reversedWindows);
    // Every test but the kind, the rhythm and the correlations; then the correlations, on the
    // cluster itself.
    static bool acceptsWidths(const Features& cluster, const Features& beat);
    bool acceptsShape(const TBeatCluster& cluster, const TBeat& beat, ReversedWindows& reversedWindows) const;
    TBeatCluster* appendCluster();
    // The features of every cluster anew: after a caller had a cluster in hand, or the order changed.
    void refreshFeatures();

    signal::TSignal* signal_;
    TWaveletTransform* transform_;
    std::int32_t nextClusterId_;
    std::vector<std::unique_ptr<TBeatCluster>> clusters_;
    std::vector<Features> features_;  // features_[i] of clusters_[i], unless featuresStale_
    // The rows of each kind's clusters, unless featuresStale_: a beat is screened against the
    // clusters of its own kind only, the others failing the first test anyway.
    std::map<Kind, KindRows> kinds_;
    bool featuresStale_ = false;
    std::size_t cursor_ = 0;
    std::list<IBeatClusterGroupObserver*> observers_;
};

// The dissimilarity of two clusters in a group merge, a the one that would absorb b: -1 when they
// must not merge (another polarity pattern or paced state; on a channel a uses, a narrow and a wide
// QRS or widths more than 0.03 s apart, or templates correlating below 0.8; RR values or RR ratios
// beyond the tolerances), otherwise a score from 0 (equal) to 4.
double compareClusters(const TBeatCluster& a, const TBeatCluster& b);

} // namespace zazudi::beats
