#pragma once

#include <QColor>
#include <QString>
#include <utility>
#include <vector>

#include "components/LinearEcgGeometry.h"
#include "components/Renderer.h"

// One channel's average beat as the average view and the manual ST dialog draw it: the waveform
// over the averaged window, vertical marks (cursors, calipers) and, in the view, a grid and the
// table of measurements.
namespace zazudi::views {

// The pixel offset of an average value above the baseline: pixelsPerCm x the channel's range in mV
// per cm of the scale x the value, truncated to whole pixels, then shifted right by the signal's
// resolution (an arithmetic shift, so negative values go down as far as positive ones go up).
int averageRiseOf(double value, double pixelsPerCm, double rangePerCm, int resolutionBits);

struct AverageBeatPicture {
    struct Mark {
        double positionS = 0.0;  // from the start of the window
        QColor colour;
        QString label;  // below the mark's top end; none when empty
        bool highlighted = false;  // twice as wide, bold label
    };

    std::vector<double> average;  // sample units; empty draws no line
    double windowS = 0.8;
    int resolutionBits = 0;
    double rangePerCm = 0.0;  // channel range (mV) / the scale (mV per cm)
    // The view: a grid behind the line, the baseline halfway down, the marks' labels at their foot.
    // The dialog: no grid, the baseline at 6/10 of a frame 4 pixels in, grey marks over that frame.
    bool viewStyle = true;
    QColor background = Qt::white;
    QColor grid = Qt::lightGray;
    QColor signal = Qt::black;
    std::vector<Mark> marks;
    QString cornerLabel;  // at the top right
    // name, value: drawn in a box at the right of a 300-pixel band; none draws no band.
    std::vector<std::pair<QString, QString>> table;
};

// A mark's label as the layout sees it: the column of its line and the width of its text, px.
struct AverageLabelSpan {
    int column = 0;
    int width = 0;
};

class AverageBeatRenderer : public components::Renderer<AverageBeatPicture> {
public:
    static constexpr int kTableBandPx = 300;
    // Pixels kept free between two labels, and between a label and its line.
    static constexpr int kLabelGapPx = 2;

    // Where each label stands in the area [left, right] above footTop, the top of the lowest row:
    // right of its line, or left of it where the area's right edge would cut it, and lifted a row at
    // a time until it keeps kLabelGapPx from every label placed before it. Cursors a few
    // milliseconds apart (QRSf and J, ST and T) would otherwise write their names over each other.
    // A label with no free row below the area's top is left out (a box of width 0), as a label is
    // never drawn over another.
    static std::vector<components::LabelBox> labelBoxes(const std::vector<AverageLabelSpan>& spans, int left,
                                                        int right, int top, int footTop, int rowHeight);

    void draw(QPainter& painter, const QRectF& target, const AverageBeatPicture& picture) const override;
};

} // namespace zazudi::views
