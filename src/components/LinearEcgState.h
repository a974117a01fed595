#pragma once

#include <array>
#include <set>
#include <string>

#include "components/ColorCodes.h"
#include "platform/FormatSettings.h"

namespace zazudi::beats {
class TBeatList;
class TBeatClassification;
} // namespace zazudi::beats
namespace zazudi::signal {
class TSignal;
class TPacemakerFinder;
} // namespace zazudi::signal

namespace zazudi::components {

// The colour codes of the ECG strip with their built-in defaults, in the order the strip stores them.
ColorCodes linearEcgColorCodes();

// What the ECG strip shows: a window of a signal on electrocardiograph paper at 25 mm/s and
// 10 mm/mV times the two unit factors, with the beats, the selection and the caliper. The model
// objects are borrowed: their owner detaches them (sets them to null) before freeing them.
struct LinearEcgState {
    // Linear joins samples with straight lines; every other value resamples with cubics.
    enum class InterpolateMode { Cubic = 0, Linear = 1 };

    signal::TSignal* signal = nullptr;
    beats::TBeatList* beatList = nullptr;
    beats::TBeatClassification* classification = nullptr;
    signal::TPacemakerFinder* pacemakerFinder = nullptr;  // null: no pacemaker ticks

    int selectedBeatId = -1;  // the current beat, anchor of range selection; -1 none
    std::set<int> selectedBeats;

    double startTime = 0.0;     // s from the first sample to the left edge
    double visibleTime = 10.0;  // s across the strip: always viewTime x widthUnit
    std::array<bool, 4> visibleChannels{true, true, true, true};
    double verticalOffset = 0.0;  // 1-mm steps, positive downwards
    InterpolateMode interpolateMode = InterpolateMode::Linear;
    bool sampleMarks = false;
    double heightUnit = 1.0;  // 10 / (mm per mV)
    double widthUnit = 1.0;   // 25 / (mm per s)
    double viewTime = 10.0;   // s at 25 mm/s, 1 to 60
    int selectionMode = 0;    // 0 display only, 1 beats selectable
    double signalStart = 0.0; // date and time of the first sample; 0 not set
    bool showAnnotations = true;
    bool showCalibrator = true;
    // What the report's strips switch or size otherwise than the screen does.
    bool showGrid = true;
    bool showTimeLabels = true;
    bool fillBackground = true;
    // Pixels per second from which each beat shows its RR length and value and its wave marks.
    double annotationDetail = 150.0;
    int fontPixelSize = 11;
    // The separators of the RR values; null: the desktop's. A report strip gives its language's.
    const platform::FormatSettings* numberForms = nullptr;
    int traceWidth = 1;
    ColorCodes colorCodes = linearEcgColorCodes();
    double highlightStart = 0.0;
    double highlightEnd = 0.0;

    bool caliperActive = false;
    bool caliperDragging = false;  // the left button was held at the last mouse move
    int caliperChannel = 0;
    int caliperStartSample = 0;
    int caliperEndSample = 0;

    std::string secondsLabel;
    std::string millivoltsLabel;
    std::string millimetersLabel;

    bool focused = false;
    // The strip's size in pixels (the widget less its scroll bar, at least 40 x 20).
    int width = 40;
    int height = 20;
};

} // namespace zazudi::components
