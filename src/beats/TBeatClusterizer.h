#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "beats/IBeatClusterGroupObserver.h"
#include "beats/TBeatClassificator.h"
#include "beats/TBeatClusterGroup.h"

// The classificator of processing. It deals the valid beats that have an RR interval in turn to
// four cluster groups, so that each group searches a quarter of the beats against its own clusters;
// beats without an RR interval go to the default class 0. At the end it merges the groups pairwise
// into one ("merge"), makes one class per remaining cluster with the cluster's id ("classes"), and
// lets the base save and label the classes ("labeling").
//
// Offline, the classes are made at the end only. Online, every beat enters the class of its
// cluster as it arrives and every cluster merge is mirrored into the classification.
namespace zazudi::beats {

class TWaveletTransform;

class TBeatClusterizer : public TBeatClassificator, public IBeatClusterGroupObserver {
public:
    static constexpr int kGroupCount = 4;
    // Group k numbers its clusters from k x 100000 + 1.
    static constexpr std::int32_t kGroupIdRange = 100000;

    // The transform of the processed signal, not owned; its scale 2^3 gives the beat windows.
    TBeatClusterizer(TWaveletTransform* transform, bool online);

    void classify(const TBeat& beat) override;
    void begin(TBeatList* beatList, signal::TSignal* signal, TQRSDetector* detector) override;
    void finish() override;

    void clustersMerged(std::int32_t targetId, std::int32_t sourceId) override;
    void clusterRemoved(std::int32_t clusterId) override;

    // Merges the groups pairwise, the odd one out carried over, until one is left; reports "merge".
    void mergeGroups();

private:
    void addGroup();
    // One class per cluster of the merged group, with the cluster's id and beats ("classes").
    void makeClasses(TBeatClusterGroup& group);

    bool online_;
    TWaveletTransform* transform_;
    std::vector<std::unique_ptr<TBeatClusterGroup>> groups_;
    std::size_t currentGroup_ = 0;
};

} // namespace zazudi::beats
