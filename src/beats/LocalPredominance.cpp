#include "beats/LocalPredominance.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zazudi::beats {

LocalPredominance::LocalPredominance(std::size_t classCount, std::vector<bool> candidate, std::size_t fallback)
    : candidate_(std::move(candidate)), fallback_(fallback), presence_(classCount) {
    candidate_.resize(classCount, false);
}

void LocalPredominance::addMember(std::size_t position, double timeS) {
    if (position >= presence_.size() || !(timeS >= 0.0)) return;
    const auto stretch = static_cast<std::size_t>(std::floor(timeS / stretchS));
    std::vector<Presence>& stretches = presence_[position];
    if (stretch >= stretches.size()) stretches.resize(stretch + 1);
    Presence& presence = stretches[stretch];
    presence.firstS = presence.count == 0 ? timeS : std::min(presence.firstS, timeS);
    presence.lastS = presence.count == 0 ? timeS : std::max(presence.lastS, timeS);
    ++presence.count;
}

// Positions follow member counts, so on a tie within a stretch the larger class of the day wins.
std::vector<std::optional<std::size_t>> LocalPredominance::predominantByStretch() const {
    std::size_t stretches = 0;
    for (const std::vector<Presence>& presence : presence_) stretches = std::max(stretches, presence.size());
    std::vector<std::optional<std::size_t>> predominant(stretches);
    std::vector<int> best(stretches, 0);
    for (std::size_t p = 0; p < presence_.size(); ++p) {
        if (!candidate_[p]) continue;
        for (std::size_t s = 0; s < presence_[p].size(); ++s) {
            if (presence_[p][s].count > best[s]) {
                best[s] = presence_[p][s].count;
                predominant[s] = p;
            }
        }
    }
    return predominant;
}

// The patient's usual beat may change shape within a stretch (an electrode moved, a lead was put
// back): a new class then predominates from that moment on. Beats that all come before the
// recording's first beat of that class were the patient's beats of the stretch before, and are
// judged against its usual beat; likewise beats after the last beat of a usual class that ends here.
std::size_t LocalPredominance::referenceIn(std::size_t position, std::size_t s,
                                           const std::vector<std::optional<std::size_t>>& predominant) const {
    if (!predominant[s]) return fallback_;
    const std::size_t usual = *predominant[s];
    if (usual == position) return usual;
    const Presence& own = presence_[position][s];
    const auto usualStretch = presence_[usual].begin() + static_cast<long>(s);
    const auto absent = [](const Presence& presence) { return presence.count == 0; };
    const bool usualStartsHere = std::all_of(presence_[usual].begin(), usualStretch, absent);
    const bool usualEndsHere = std::all_of(usualStretch + 1, presence_[usual].end(), absent);
    if (usualStartsHere && own.lastS < usualStretch->firstS && s > 0 && predominant[s - 1]) {
        return *predominant[s - 1];
    }
    if (usualEndsHere && own.firstS > usualStretch->lastS && s + 1 < predominant.size() && predominant[s + 1]) {
        return *predominant[s + 1];
    }
    return usual;
}

std::vector<std::size_t> LocalPredominance::references() const {
    const std::vector<std::optional<std::size_t>> predominant = predominantByStretch();
    const std::vector<long> main = mainStretches();
    std::vector<std::size_t> references(presence_.size(), fallback_);
    for (std::size_t p = 0; p < presence_.size(); ++p) {
        if (main[p] >= 0) references[p] = referenceIn(p, static_cast<std::size_t>(main[p]), predominant);
    }
    return references;
}

std::vector<long> LocalPredominance::mainStretches() const {
    std::vector<long> main(presence_.size(), -1);
    for (std::size_t p = 0; p < presence_.size(); ++p) {
        const std::vector<Presence>& stretches = presence_[p];
        const auto most = std::max_element(stretches.begin(), stretches.end(),
                                           [](const Presence& a, const Presence& b) { return a.count < b.count; });
        if (most != stretches.end() && most->count > 0) main[p] = most - stretches.begin();
    }
    return main;
}

} // namespace zazudi::beats
