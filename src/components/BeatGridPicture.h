#pragma once

#include <string>
#include <vector>

#include "components/ColorCodes.h"
#include "signal/VectorPropio.h"

namespace zazudi::components {

// What one visible cell of a beat grid shows: a pattern per channel (element 0 is a marker slot,
// the curve starts at element 1) in one colour, and a text in the top right corner.
struct BeatGridCell {
    std::vector<signal::VectorPropio> patterns;
    TColor colour = 0;
    std::string text;
    TColor textColour = 0x808080;
    bool flagged = false;
};

// The whole picture of a beat grid, computed from the control's state for the visible cells only.
struct BeatGridPicture {
    static constexpr TColor kSilver = 0xC0C0C0;
    static constexpr TColor kGray = 0x808080;
    static constexpr TColor kMaroon = 0x000080;

    bool blank = true;  // no list: a white area without cell lines
    int cellSize = 50;
    int visibleRows = 1;
    int visibleColumns = 1;
    int firstRow = 0;
    int currentIndex = 0;
    bool focused = false;
    int channels = 0;
    // The cells from the first visible position on, as many as hold an entry.
    std::vector<BeatGridCell> cells;
    // The texts are RR labels: shown only when the widest fits every cell (rrLabelsFit).
    bool rrLabels = false;
    // A pattern whose element 0 is at most mark + 1 draws the pacemaker ticks.
    bool pacemakerTicks = false;
    int pacemakerMark = 0;
};

// Where a pattern goes in its cell: the band of each channel is (cell height - 10) / channels high,
// a value 0 on its middle line, +0.5 on its top, -0.5 on its bottom (no clipping).
int bandY(int cellTop, int channel, int band, double value);
// Element s of n across the plot width of a cell.
int bandX(int cellLeft, int s, int plotWidth, int n);

// The RR label of a beat: RGB(2h, 127 - h, 0), h growing from 0 to 127 as the beat comes up to
// 0.5 s earlier than the running average.
TColor rrLabelColour(double rr, double averageRr);
// "RR=0.85" in the user's number form ("RR=0,85" with a decimal comma), or "RR=---" for a beat
// without RR.
std::string rrLabelText(double rr);
// Whether RR labels up to widestText pixels wide fit a cell of cellSize columns: a label stands
// right-aligned kRrLabelMargin pixels inside its cell's right line and must keep as far from its
// left line, else it touches the neighbour's label across it.
inline constexpr int kRrLabelMargin = 2;
bool rrLabelsFit(int widestText, int cellSize);

} // namespace zazudi::components
