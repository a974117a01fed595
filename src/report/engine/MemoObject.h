#pragma once

#include <QColor>
#include <QString>

#include "report/engine/ReportObject.h"

namespace zazudi::report::engine {

struct FontSpec {
    std::string family = "Arial";
    double size = 13.0;  // character height (em) in report units
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour = Qt::black;
};

enum class HAlign { left, centre, right };
enum class VAlign { top, centre, bottom };

// A text box. "[name]" in its text is a report variable, answered while the report prepares.
class MemoObject : public ReportObject {
public:
    explicit MemoObject(std::string name) : ReportObject(std::move(name)) {}
    std::unique_ptr<ReportObject> clone() const override { return std::make_unique<MemoObject>(*this); }

    std::string text;
    FontSpec font;
    HAlign hAlign = HAlign::left;
    VAlign vAlign = VAlign::top;
    bool wordWrap = true;
    int rotation = 0;        // 0 or 90 (reads bottom to top)
    bool autoWidth = false;  // the width follows the text on one line; a right-aligned box keeps its right edge
    bool stretch = false;    // the height grows to the text in a stretching band
    QColor fill = Qt::transparent;
    double gapX = 2.0;  // inner margins in report units
    double gapY = 1.0;

    MemoObject(const MemoObject&) = default;
};

} // namespace zazudi::report::engine
