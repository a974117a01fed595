#pragma once

#include "components/CompressedEcgState.h"
#include "components/Renderer.h"

namespace zazudi::components {

// Draws a page of compressed ECG: background, hatched gaps between beats, the selected beat's
// section, the traces coloured by beat type (one min-max segment per pixel column, or every sample
// when a line holds fewer samples than columns), pacemaker ticks and the clock labels. Samples come
// from the signal's block cache and beats from the beat list's searches; nothing is read one by one.
class CompressedEcgRenderer : public Renderer<CompressedEcgState> {
public:
    void draw(QPainter& painter, const QRectF& target, const CompressedEcgState& state) const override;
};

} // namespace zazudi::components
