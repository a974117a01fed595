#pragma once

#include <cstdint>

#include "EditedStudy.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"

// The morphology view's small study: 20 beats in classes N (0-5), V (6-7), N/a (8) and a class
// labelled "N/A" (9-10, the same label but for its case), beat 11 false, beats 12-19 unclassified.
// The label list holds the six basic labels, then "N/a" (index 6).
namespace zazudi::test {

class MorphologyStudy : public EditedStudy {
public:
    MorphologyStudy() : EditedStudy(regularBeats(20)) {
        normalClass = makeClass({0, 1, 2, 3, 4, 5}, 0);
        ventricularClass = makeClass({6, 7}, 1);
        classification->addSubtypeLabel(0, "a");
        subtypeClass = makeClass({8}, 0);
        classification->getClass(subtypeClass)->setLabel(0, "a");
        upperSubtypeClass = makeClass({9, 10}, 0);
        classification->getClass(upperSubtypeClass)->setLabel(0, "A");
        classification->getDefaultClass()->removeBeat(kFalseBeat);
        classification->getDeletedClass()->addBeat(kFalseBeat);
    }

    static constexpr std::int32_t kFalseBeat = 11;
    static constexpr std::int32_t kFirstUnclassified = 12;
    static constexpr int kSubtypeLabel = 6;

    std::int32_t normalClass = 0;
    std::int32_t ventricularClass = 0;
    std::int32_t subtypeClass = 0;
    std::int32_t upperSubtypeClass = 0;
};

} // namespace zazudi::test
