#pragma once

#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <vector>

#include "report/engine/MemoObject.h"

class QPaintDevice;

namespace zazudi::report::engine {

// One line of laid-out text: its baseline origin relative to the text's box.
struct TextLine {
    QPointF origin;
    QString text;
};

struct LaidOutText {
    std::vector<TextLine> lines;
    QSizeF size;  // of the text itself (widest line, all lines' height)
};

// Text is measured once, in report units with unhinted (design) metrics, and the lines are kept:
// the preview, the printer and the PDF then all break the lines alike, whatever their resolution.
class TextLayout {
public:
    // The font of a memo in report units; "Arial" is the metric-compatible Liberation Sans.
    static QFont font(const FontSpec& spec);
    // A device of 96 dots per inch: one dot is one report unit.
    static QPaintDevice& reportDevice();

    // Breaks text (paragraphs at '\n') at width (no break when wrap is false) and aligns each line
    // horizontally in width. The lines start at the top of the box.
    static LaidOutText layout(const QString& text, const QFont& font, double width, bool wrap, HAlign align);
};

} // namespace zazudi::report::engine
