#pragma once

namespace zazudi::workflow {

// What the processing dialog hands its run: the range to examine and the classification
// thresholds, as the user entered them (percent and milliseconds).
struct ProcessingParameters {
    // "24 hs.", "48 hs." or "Selección": the first two examine the whole recording from its start.
    enum class Range { hours24, hours48, selection };

    // The choice a recording opens on. "24 hs." stops 23 h 36 min after the start, which would
    // leave the end of a recording of more than 24 started hours unexamined without a word, so
    // such a recording opens on "48 hs.".
    static constexpr Range openingRange(int signalHourCount) noexcept {
        return signalHourCount > 24 ? Range::hours48 : Range::hours24;
    }

    Range range = Range::hours24;
    double startTime = 0.0;  // s from the recording start
    double endTime = 0.0;    // s; 0 examines up to the end of the recording
    bool disableV = false;   // never label a class ventricular
    bool disableS = false;   // never label a class supraventricular
    int normalRRRatio = 95;
    int prematureRRRatio = 80;
    int normalQRSInterval = 100;
    int wideQRSInterval = 120;
    int normalMorphFactor = 95;
    int abnormalMorphFactor = 80;
};

} // namespace zazudi::workflow
