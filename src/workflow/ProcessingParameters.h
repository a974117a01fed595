#pragma once

namespace zazudi::workflow {

// What the processing dialog hands its run: the range to examine and the classification
// thresholds, as the user entered them (percent and milliseconds).
struct ProcessingParameters {
    // "24 hs.", "48 hs." or "Selección": the first two examine the whole recording from its start.
    enum class Range { hours24, hours48, selection };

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
