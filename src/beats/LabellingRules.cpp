/*
 * Picks a beat class's basic type from its flag bits by walking a fixed table from the top and
 * returning the type of the first row that fits and is not switched off.
 */
#include "beats/LabellingRules.h"

#include "beats/BasicType.h"

namespace zazudi::beats {

namespace {
struct Rule {
    unsigned required;  // flags that must hold
    // A flag in neither mask has no influence on the row.
    unsigned excluded;  // flags that must not hold
    int type;
};

// Order decides: several premature, wide beats of normal shape are refused by the row excluding
// normalShape and become ventricular only at the later row without exclusions.
constexpr Rule rules[] = {
    {normalRhythm | narrowQRS | normalShape, 0, normalType},
    {severalBeats | premature | wideQRS | abnormalShape, 0, ventricularType},
    {premature | narrowQRS | normalShape, 0, supraventricularType},
    {severalBeats | premature | narrowQRS, wideQRS | polarityFlipped, supraventricularType},
    {normalRhythm | narrowQRS, abnormalShape, normalType},
    {normalRhythm | normalShape, wideQRS, normalType},
    {severalBeats | premature | wideQRS, normalShape, ventricularType},
    {severalBeats | premature | abnormalShape, narrowQRS, ventricularType},
    {severalBeats | premature | differentShape, narrowQRS, ventricularType},
    {normalRhythm, wideQRS | abnormalShape, normalType},
    {normalShape, premature | wideQRS, normalType},
    {premature | normalShape, wideQRS, supraventricularType},
    {severalBeats | premature | abnormalShape, 0, ventricularType},
    {severalBeats | premature | differentShape, 0, ventricularType},
    {severalBeats | premature | wideQRS, 0, ventricularType},
    {severalBeats | wideQRS | abnormalShape, 0, ventricularType},
    {severalBeats | normalShape, premature, normalType},
    {severalBeats | normalRhythm, wideQRS, normalType},
    {largeClass | normalRhythm, 0, normalType},
};
} // namespace

int basicTypeByRules(unsigned flags, const TypeSwitches& typeDisabled) {
    for (const Rule& rule : rules) {
        // A disabled type only skips its row, so a later row may still give another type; each
        // row's type must be a valid index into typeDisabled.
        if ((flags & rule.required) == rule.required && (flags & rule.excluded) == 0 && !typeDisabled[rule.type]) {
            return rule.type;
        }
    }
    return unknownType;
}

} // namespace zazudi::beats
