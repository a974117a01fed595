#include "beats/LocalPredominance.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zazudi::beats {

LocalPredominance::LocalPredominance(std::size_t classCount, std::vector<bool> candidate, std::size_t fallback)
    : candidate_(std::move(candidate)), fallback_(fallback), counts_(classCount) {
    candidate_.resize(classCount, false);
}

void LocalPredominance::addMember(std::size_t position, double timeS) {
    if (position >= counts_.size() || !(timeS >= 0.0)) return;
    const auto stretch = static_cast<std::size_t>(std::floor(timeS / stretchS));
    std::vector<int>& counts = counts_[position];
    if (stretch >= counts.size()) counts.resize(stretch + 1, 0);
    ++counts[stretch];
}

// Positions follow member counts, so on a tie within a stretch the larger class of the day wins.
std::vector<std::size_t> LocalPredominance::references() const {
    std::size_t stretches = 0;
    for (const std::vector<int>& counts : counts_) stretches = std::max(stretches, counts.size());
    std::vector<std::size_t> predominant(stretches, fallback_);
    std::vector<int> best(stretches, 0);
    for (std::size_t p = 0; p < counts_.size(); ++p) {
        if (!candidate_[p]) continue;
        for (std::size_t s = 0; s < counts_[p].size(); ++s) {
            if (counts_[p][s] > best[s]) {
                best[s] = counts_[p][s];
                predominant[s] = p;
            }
        }
    }
    const std::vector<long> main = mainStretches();
    std::vector<std::size_t> references(counts_.size(), fallback_);
    for (std::size_t p = 0; p < counts_.size(); ++p) {
        if (main[p] >= 0) references[p] = predominant[static_cast<std::size_t>(main[p])];
    }
    return references;
}

std::vector<long> LocalPredominance::mainStretches() const {
    std::vector<long> main(counts_.size(), -1);
    for (std::size_t p = 0; p < counts_.size(); ++p) {
        const std::vector<int>& counts = counts_[p];
        if (counts.empty()) continue;
        const auto most = std::max_element(counts.begin(), counts.end());
        if (*most > 0) main[p] = most - counts.begin();
    }
    return main;
}

} // namespace zazudi::beats
