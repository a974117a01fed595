#pragma once

// Where the study window puts the ECG strip for a selection made in another view. Everything stays
// in floating point, unrounded and unclamped: the strip decides what to do with a time outside the
// recording.
namespace zazudi::app {

// Seconds from the signal's first sample of a date and time (days since 1899-12-30), given the
// date and time of that first sample.
double stripSecondsOf(double dateTime, double signalStart);
// The strip's start that puts the moment in the middle of a strip showing visibleS seconds.
double startCentredOn(double seconds, double visibleS);

} // namespace zazudi::app
