#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "components/LinearEcgGeometry.h"
#include "components/LinearEcgState.h"
#include "components/Renderer.h"

namespace zazudi::components {

// Draws the ECG strip of a state: background, missing-beat hatches, highlight, selected beats,
// paper grid, traces (sample by sample when the window has fewer samples than columns, else a
// min/max per column from the block cache, with the calibration pulse, and a mark where a wave runs
// past the strip's edge), pacemaker ticks, clock
// labels, annotations, channel names (above the annotations) and the caliper.
class LinearEcgRenderer : public Renderer<LinearEcgState> {
public:
    void draw(QPainter& painter, const QRectF& target, const LinearEcgState& state) const override;

private:
    struct Context;
    static void drawHatches(Context& c);
    static void drawHighlight(Context& c);
    static void drawSelection(Context& c);
    static void drawGrid(Context& c);
    static void drawSignalExpanded(Context& c);
    static void drawSignalCompressed(Context& c);
    static double calibratorWidth(const Context& c);
    static void drawCalibrator(Context& c);
    static void drawSampleMarks(Context& c);
    static void drawClipMarks(Context& c);
    static void drawPacemaker(Context& c);
    static void drawTimeLabels(Context& c);
    // The leads' names and where they stand; the RR labels keep clear of them.
    static std::vector<std::pair<LabelBox, QString>> nameLabels(const Context& c);
    static void drawNameLabels(Context& c);
    static void drawAnnotations(Context& c);
    static void drawCaliper(Context& c);
};

} // namespace zazudi::components
