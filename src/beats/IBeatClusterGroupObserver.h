#pragma once

#include <cstdint>

namespace zazudi::beats {

// Told by a cluster group, synchronously and in the order observers were added, when one of its
// clusters absorbed another while the group merged; the clustering classifier mirrors it into the
// classification when it runs online.
class IBeatClusterGroupObserver {
public:
    // The cluster sourceId went into targetId and no longer exists.
    virtual void clustersMerged(std::int32_t targetId, std::int32_t sourceId) = 0;
    // A cluster was removed without being merged (no group raises it today).
    virtual void clusterRemoved(std::int32_t clusterId) = 0;

protected:
    ~IBeatClusterGroupObserver() = default;
};

} // namespace zazudi::beats
