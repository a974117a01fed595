/*
 * Compares the highest beat number found in the classification with the length of the beat list,
 * beat numbers counting from 0.
 */
#include "study/MissingBeats.h"

#include <algorithm>

#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "study/TZazudiStudy.h"

namespace zazudi::study {

std::optional<MissingBeats> missingBeats(TZazudiStudy& study) {
    if (study.beatList == nullptr || study.beatClassification == nullptr) return std::nullopt;
    beats::TBeatClassification& classification = *study.beatClassification;
    // With no beat named this stays at -1, below even an empty list's count of 0, so nothing is
    // reported.
    std::int32_t highest = -1;
    const auto note = [&highest](const beats::TBeatClass* beatClass) {
        if (!beatClass) return;
        for (const std::int32_t id : beatClass->getBeatIds()) highest = std::max(highest, id);
    };
    note(classification.getDefaultClass());
    note(classification.getDeletedClass());
    // The classification itself keeps the position of this walk, so nothing inside the loop may
    // start another one.
    for (beats::TBeatClass* beatClass = classification.getFirstClass(); beatClass != nullptr;
         beatClass = classification.getNextClass()) {
        note(beatClass);
    }
    const std::int32_t held = study.beatList->getCount();
    // With 100 beats held, a highest number of 99 agrees; 119 gives held 100 and named 120.
    if (highest < held) return std::nullopt;
    return MissingBeats{held, highest + 1};
}

} // namespace zazudi::study
