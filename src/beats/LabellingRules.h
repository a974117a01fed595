#pragma once

#include <array>

#include "beats/BasicTypeLabels.h"

// The rule table that gives a class its basic type when no similar earlier class decided it. The
// rules are tried in order; a rule applies when all its conditions hold and its type is not
// disabled. When none applies the class is indeterminate (type 5), even with type 5 disabled.
namespace zazudi::beats {

// What the labelling phase knows of a class, one bit each.
enum ClassFlag : unsigned {
    normalRhythm = 1u << 0,   // mean RR below 2 s and class RR ratio above the normal ratio
    narrowQRS = 1u << 1,      // widest polar QRS above 0, below the normal QRS interval or about the reference's
    wideQRS = 1u << 2,        // widest polar QRS above the wide QRS interval and wider than the reference's
    normalShape = 1u << 3,    // correlates with the predominant class above the normal factor
    abnormalShape = 1u << 4,  // correlates above 0 and below the abnormal factor
    premature = 1u << 5,      // class RR ratio above 0 and below the premature ratio (see flagsOf)
    severalBeats = 1u << 6,   // two members or more
    largeClass = 1u << 7,     // more than 1 % of the beat list
    differentShape = 1u << 8, // on some channel correlates above 0 and below the abnormal factor
    polarityFlipped = 1u << 9, // on some channel its QRS points the other way from the reference's
};

using TypeSwitches = std::array<bool, BasicTypeLabels::typeCount>;

// The basic type of the first rule that applies to the flags, or 5.
int basicTypeByRules(unsigned flags, const TypeSwitches& typeDisabled);

} // namespace zazudi::beats
