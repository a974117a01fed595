#include "analysis/TBigeminyAnalysis.h"

namespace zazudi::analysis {
namespace {

TPatternAnalysis::Rules bigeminyRules() {
    return {
        // N  V  other
        {{
            {1, 0, 0},  // 0 idle
            {1, 2, 0},  // 1 last beat N
            {3, 0, 0},  // 2 N V
            {1, 4, 0},  // 3 N V N
            {5, 0, 0},  // 4 N V N V
            {1, 6, 0},  // 5 N V N V N: established, last beat N
            {5, 0, 0},  // 6 established, last beat V
        }},
        1,
        1,
        5,
        {-1, -1, -1, -1, -1, TPatternAnalysis::ventricular, TPatternAnalysis::normal},
    };
}

} // namespace

TBigeminyAnalysis::TBigeminyAnalysis() : TPatternAnalysis("BIGEMINY", bigeminyRules()) {}

} // namespace zazudi::analysis
