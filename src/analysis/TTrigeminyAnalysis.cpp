#include "analysis/TTrigeminyAnalysis.h"

namespace zazudi::analysis {
namespace {

TPatternAnalysis::Rules trigeminyRules() {
    return {
        // N  V  other
        {{
            {1, 0, 0},  // 0 idle
            {2, 0, 0},  // 1 one N
            {2, 3, 0},  // 2 last beats N N
            {4, 0, 0},  // 3 N N V
            {5, 0, 0},  // 4 N N V N
            {2, 6, 0},  // 5 N N V N N
            {7, 0, 0},  // 6 N N V N N V
            {8, 0, 0},  // 7 N N V N N V N: established, last beats V N
            {2, 9, 0},  // 8 established, last beats V N N
            {7, 0, 0},  // 9 established, last beats N N V
        }},
        2,
        2,
        7,
        {-1, -1, -1, -1, -1, -1, -1, TPatternAnalysis::normal, TPatternAnalysis::ventricular,
         TPatternAnalysis::normal},
    };
}

} // namespace

TTrigeminyAnalysis::TTrigeminyAnalysis() : TPatternAnalysis("TRIGEMINY", trigeminyRules()) {}

} // namespace zazudi::analysis
