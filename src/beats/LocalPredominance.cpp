#include "beats/LocalPredominance.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zazudi::beats {
namespace {

// Orders a class's presences by stretch, for the search of one.
constexpr auto beforeStretch = [](const auto& presence, std::size_t stretch) { return presence.stretch < stretch; };

} // namespace

LocalPredominance::LocalPredominance(std::size_t classCount, std::vector<bool> candidate, std::size_t fallback)
    : candidate_(std::move(candidate)), fallback_(fallback), presence_(classCount) {
    candidate_.resize(classCount, false);
}

void LocalPredominance::addMember(std::size_t position, double timeS) {
    if (position >= presence_.size() || !(timeS >= 0.0)) return;
    const auto stretch = static_cast<std::size_t>(std::floor(timeS / stretchS));
    Presences& presences = presence_[position];
    // Members mostly come in time order, so the search ends at the last presence.
    auto at = std::lower_bound(presences.begin(), presences.end(), stretch, beforeStretch);
    if (at == presences.end() || at->stretch != stretch) {
        presences.insert(at, Presence{stretch, 1, timeS, timeS});
        return;
    }
    at->firstS = std::min(at->firstS, timeS);
    at->lastS = std::max(at->lastS, timeS);
    ++at->count;
}

const LocalPredominance::Presence& LocalPredominance::presenceIn(const Presences& presences, std::size_t stretch) {
    return *std::lower_bound(presences.begin(), presences.end(), stretch, beforeStretch);
}

// Positions follow member counts, so on a tie within a stretch the larger class of the day wins.
std::vector<std::optional<std::size_t>> LocalPredominance::predominantByStretch() const {
    std::size_t stretches = 0;
    for (const Presences& presences : presence_) {
        if (!presences.empty()) stretches = std::max(stretches, presences.back().stretch + 1);
    }
    std::vector<std::optional<std::size_t>> predominant(stretches);
    std::vector<int> best(stretches, 0);
    for (std::size_t p = 0; p < presence_.size(); ++p) {
        if (!candidate_[p]) continue;
        for (const Presence& presence : presence_[p]) {
            if (presence.count > best[presence.stretch]) {
                best[presence.stretch] = presence.count;
                predominant[presence.stretch] = p;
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
    const Presence& own = presenceIn(presence_[position], s);
    const Presences& usualPresences = presence_[usual];
    const Presence& usualHere = presenceIn(usualPresences, s);
    if (usualPresences.front().stretch == s && own.lastS < usualHere.firstS && s > 0 && predominant[s - 1]) {
        return *predominant[s - 1];
    }
    if (usualPresences.back().stretch == s && own.firstS > usualHere.lastS && s + 1 < predominant.size() &&
        predominant[s + 1]) {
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
        const Presences& presences = presence_[p];
        const auto most = std::max_element(presences.begin(), presences.end(),
                                           [](const Presence& a, const Presence& b) { return a.count < b.count; });
        if (most != presences.end()) main[p] = static_cast<long>(most->stretch);
    }
    return main;
}

} // namespace zazudi::beats
