#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <map>
#include <tuple>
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

// A font in report units with its metrics.
struct ReportFont {
    QFont font;
    QFontMetricsF metrics;
};

// Text is measured once, in report units with unhinted metrics, and the lines are kept: the preview,
// the printer and the PDF then all break the lines alike, whatever their resolution. One object serves
// one preparation and keeps its fonts.
class TextLayout {
public:
    // A device of 96 dots per inch: one dot is one report unit.
    static QPaintDevice& reportDevice();

    // The font of a memo in report units; "Arial" is the metric-compatible Liberation Sans.
    const ReportFont& font(const FontSpec& wanted);

    // Breaks text (paragraphs at '\n') at width (no break when wrap is false) and aligns each line
    // horizontally in width. The lines start at the top of the box.
    static LaidOutText layout(const QString& text, const ReportFont& font, double width, bool wrap, HAlign align);

private:
    std::map<std::tuple<std::string, double, bool, bool, bool>, ReportFont> fonts_;
};

} // namespace zazudi::report::engine
