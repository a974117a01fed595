#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// Over a day the patient's usual beat changes shape: posture, electrode contact, an intermittent
// bundle branch block. A class is therefore measured against the predominant class of the stretch
// of the recording where its beats lie, not against the largest class of the whole day: against a
// class of other hours, the patient's ordinary beats of this hour would look abnormal in shape, and
// its ectopic beats would lose the normal reference their prematurity and shape are judged by.
namespace zazudi::beats {

class LocalPredominance {
public:
    // Stretches of this length each have their own predominant class.
    static constexpr double stretchS = 600.0;

    // classCount classes by position; candidate[p]: class p beats at a rhythm a predominant class can
    // have; fallback: the position used where no stretch decides.
    LocalPredominance(std::size_t classCount, std::vector<bool> candidate, std::size_t fallback);

    // One member of class `position`, at timeS from the recording's start.
    void addMember(std::size_t position, double timeS);

    // Per class, the position of the class it is measured against: the predominant candidate of
    // the stretch holding most of its members (the earliest such stretch on a tie), the fallback
    // when none of its members was added or that stretch has no candidate. Where that predominant
    // class has no member in an earlier stretch and the class's members in the stretch all come
    // before its first one, the predominant candidate of the stretch before, when it has one;
    // likewise, after the last member of a predominant class with none later, the stretch after's.
    // A class that is its own reference predominates where its beats lie.
    std::vector<std::size_t> references() const;

    // Per class, the stretch holding most of its members (the earliest on a tie); -1 for a class
    // none of whose members was added.
    std::vector<long> mainStretches() const;

private:
    // The members of one class in one stretch.
    struct Presence {
        std::size_t stretch;
        int count;
        double firstS;
        double lastS;
    };
    // A class's presences, by stretch; only the stretches holding a member of it.
    using Presences = std::vector<Presence>;

    // The presence in a stretch that holds a member of the class.
    static const Presence& presenceIn(const Presences& presences, std::size_t stretch);

    // Per stretch, the predominant candidate; nothing where the stretch has none.
    std::vector<std::optional<std::size_t>> predominantByStretch() const;
    // The reference of the class at that position, whose members mostly lie in stretch s.
    std::size_t referenceIn(std::size_t position, std::size_t s,
                            const std::vector<std::optional<std::size_t>>& predominant) const;

    std::vector<bool> candidate_;
    std::size_t fallback_;
    // Per class, where its members lie: a day's thousands of classes of one beat each hold a
    // single stretch.
    std::vector<Presences> presence_;
};

} // namespace zazudi::beats
