/*
 * Gives the analyses their shared helpers: looking up a beat's basic type, and emptying and sizing
 * results at the start of a run. The helpers read hourCount and classification, so both must be
 * set before beginAnalysis uses them.
 */
#include "analysis/TZazudiAnalysis.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "analysis/TGroupTrend.h"
#include "analysis/TTrend.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"

namespace zazudi::analysis {
namespace {

constexpr double kSecondsPerHour = 3600.0;

} // namespace

TZazudiAnalysis::TZazudiAnalysis() = default;

TZazudiAnalysis::~TZazudiAnalysis() = default;

void TZazudiAnalysis::setHourCount(int count) { hourCount = count; }

int TZazudiAnalysis::basicTypeOf(const beats::TBeat& beat) const {
    if (beat.classId <= 0 || classification == nullptr) return basicTypes::none;
    const beats::TBeatClass* beatClass = classification->getClass(beat.classId);
    return beatClass != nullptr ? beatClass->getBasicType() : basicTypes::none;
}

void TZazudiAnalysis::sizeBins(TGroupTrend& trend, int binsPerHour) const {
    // Multiplied in 64 bits so that a large hour count cannot overflow before the clamp; 24 hours
    // at 60 bins give 1440 bins of 60 s.
    const std::int64_t count = std::int64_t {hourCount} * binsPerHour;
    trend.init(kSecondsPerHour / binsPerHour, static_cast<int>(std::clamp<std::int64_t>(count, 0, INT_MAX)));
    trend.reset();
}

void TZazudiAnalysis::resetPointSeries(TTrend& trend) const {
    trend.reset();
    beats::TBeatList* beatList = classification != nullptr ? classification->getBeatList() : nullptr;
    // A negative count would become an enormous size_t, hence the floor of 0.
    if (beatList != nullptr) trend.reserve(static_cast<std::size_t>(std::max(beatList->getCount(), 0)));
}

} // namespace zazudi::analysis
