#pragma once

#include "components/BeatGridPicture.h"
#include "components/Renderer.h"

namespace zazudi::components {

// Draws a beat grid: white background, flagged cells, the current cell (with the focus mark), cell
// lines, then in each visible cell its patterns one band per channel, the pacemaker ticks and its
// text in the top right corner.
class BeatGridRenderer : public Renderer<BeatGridPicture> {
public:
    void draw(QPainter& painter, const QRectF& target, const BeatGridPicture& picture) const override;

private:
    static void drawCurrentCell(QPainter& painter, const BeatGridPicture& picture);
    static void drawCellLines(QPainter& painter, const BeatGridPicture& picture);
    static void drawCell(QPainter& painter, const BeatGridPicture& picture, const BeatGridCell& cell, int left, int top,
                         bool withText);
};

} // namespace zazudi::components
