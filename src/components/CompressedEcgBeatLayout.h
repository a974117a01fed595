#pragma once

#include <vector>

#include "components/ColorCodes.h"
#include "components/CompressedEcgGeometry.h"

namespace zazudi::beats {
class TBeatList;
class TBeatClassification;
} // namespace zazudi::beats

namespace zazudi::components {

// What the beats of a page of compressed ECG add to it: the stretches where beats are missing and
// the colour of every pixel column by the type of the beat over it. Only the beats of the page are
// read, found by the beat list's searches.
class CompressedEcgBeatLayout {
public:
    CompressedEcgBeatLayout(beats::TBeatList& beats, const CompressedEcgGeometry& page);

    // A beat whose RR interval is not positive follows a gap: the stretch from the end of the valid
    // beat before it (or from the line's start) to its start, per line, clipped to the line.
    std::vector<CompressedEcgGeometry::Piece> missingBeats() const;

    // The colour of each column, line by line (index line x width + column): the type colour of the
    // valid beat whose section covers it (typeColour, "Signal" for beats without a class), -1 where
    // no valid beat lies.
    std::vector<TColor> columnColours(beats::TBeatClassification* classification, const ColorCodes& colours) const;

private:
    beats::TBeatList& beats_;
    const CompressedEcgGeometry& page_;
};

} // namespace zazudi::components
