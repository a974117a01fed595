#include "beats/TBeatClusterizer.h"

#include <algorithm>

#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"

namespace zazudi::beats {

TBeatClusterizer::TBeatClusterizer(TWaveletTransform* transform, bool online)
    : online_(online), transform_(transform) {}

void TBeatClusterizer::begin(TBeatList* beatList, signal::TSignal* signal, TQRSDetector* detector) {
    TBeatClassificator::begin(beatList, signal, detector);
    for (int k = 0; k < kGroupCount; ++k) addGroup();
    currentGroup_ = 0;
}

void TBeatClusterizer::addGroup() {
    const auto k = static_cast<std::int32_t>(groups_.size());
    groups_.push_back(std::make_unique<TBeatClusterGroup>(getSignal(), transform_, k * kGroupIdRange + 1));
    groups_.back()->addObserver(this);
}

void TBeatClusterizer::classify(const TBeat& beat) {
    TBeatClassification& classification = *getClassification();
    if (!(beat.getValue(TBeat::RR) > 0.0)) {
        classification.getDefaultClass()->addBeat(beat.id);
        return;
    }
    const std::int32_t id = groups_[currentGroup_]->classify(beat);
    currentGroup_ = (currentGroup_ + 1) % groups_.size();
    if (!online_) return;
    TBeatClass* beatClass = classification.getClass(id);
    if (beatClass == nullptr) beatClass = classification.createClass(id);
    beatClass->addBeat(beat.id);
}

void TBeatClusterizer::mergeGroups() {
    const int total = static_cast<int>(groups_.size()) - 1;
    int done = 0;
    while (groups_.size() >= 2) {
        std::vector<std::unique_ptr<TBeatClusterGroup>> survivors;
        for (std::size_t i = 0; i + 1 < groups_.size(); i += 2) {
            groups_[i]->merge(*groups_[i + 1]);
            groups_[i + 1].reset();
            ++done;
            notifyProgress("merge", static_cast<double>(done * 100 / total));
            survivors.push_back(std::move(groups_[i]));
        }
        if (groups_.size() % 2 == 1) survivors.push_back(std::move(groups_.back()));
        groups_ = std::move(survivors);
    }
}

void TBeatClusterizer::finish() {
    mergeGroups();
    if (!groups_.empty()) {
        if (!online_) makeClasses(*groups_.front());
        groups_.clear();
    }
    TBeatClassificator::finish();
}

// Each class takes its cluster's beats in ascending id, as a pass cluster by cluster would add
// them, so its sums come out the same; but one sweep over all members in recording order reads the
// signal and the beat list front to back, where a pass per cluster would go through the whole
// recording again for every cluster. A cluster is reported when its last beat is in.
void TBeatClusterizer::makeClasses(TBeatClusterGroup& group) {
    struct Member {
        std::int32_t beatId;
        std::size_t cluster;
    };
    TBeatClassification& classification = *getClassification();
    std::vector<TBeatClass*> classes;
    std::vector<std::size_t> remaining;
    std::vector<Member> members;
    for (TBeatCluster* cluster = group.getFirstCluster(); cluster != nullptr; cluster = group.getNextCluster()) {
        TBeatClass* beatClass = classification.getClass(cluster->getId());
        if (beatClass == nullptr) beatClass = classification.createClass(cluster->getId());
        for (const std::int32_t beatId : cluster->getBeatIds()) members.push_back({beatId, classes.size()});
        classes.push_back(beatClass);
        remaining.push_back(cluster->getBeatIds().size());
    }
    // Stable: a beat held by two clusters still goes to them in cluster order.
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& a, const Member& b) { return a.beatId < b.beatId; });
    const auto clusterCount = static_cast<std::int32_t>(classes.size());
    std::int32_t done = 0;
    const auto report = [&] {
        ++done;
        notifyProgress("classes", static_cast<double>(done * 100 / clusterCount));
    };
    for (const std::size_t count : remaining) {
        if (count == 0) report();
    }
    // Every beat's class is rewritten in order: written a few hundred at a time.
    TBeatList::UpdateRun updates(*getBeatList());
    for (const Member& member : members) {
        classes[member.cluster]->addBeat(member.beatId);
        if (--remaining[member.cluster] == 0) report();
    }
    updates.finish();
}

void TBeatClusterizer::clustersMerged(std::int32_t targetId, std::int32_t sourceId) {
    if (online_) getClassification()->mergeClasses(targetId, sourceId);
}

void TBeatClusterizer::clusterRemoved(std::int32_t clusterId) {
    if (online_) getClassification()->deleteClass(clusterId);
}

} // namespace zazudi::beats
