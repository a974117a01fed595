#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "report/engine/Frame.h"
#include "report/engine/GraphicObject.h"
#include "report/engine/TextLayout.h"

class QTextDocument;

namespace zazudi::report::engine {

// A memo's text as it was laid out while the report prepared.
struct PreparedText {
    std::vector<TextLine> lines;  // origins relative to the item's rectangle (of the unturned text)
    QFont font;
    QColor colour;
    int rotation = 0;  // 90: the text reads bottom to top
};

struct PreparedLine {
    QColor colour;
    double width = 1.0;
};

struct PreparedImage {
    QImage image;
};

// A slice [fromY, toY) of a rich-text document (document coordinates) drawn at the item's top
// left corner plus the margins. The two slices of a split share the document.
struct PreparedRichText {
    std::shared_ptr<const QTextDocument> document;
    double fromY = 0.0;
    double toY = 0.0;
    double gapX = 0.0;
    double gapY = 0.0;
};

struct PreparedGraphic {
    std::unique_ptr<GraphicObject> object;
};

// One thing on a sheet, in report units on the paper. A line item runs from the rectangle's top left
// to its bottom right; a rectangle is its fill and frame alone.
struct PreparedItem {
    std::string name;  // of the template object it came from
    QRectF rect;
    QColor fill = Qt::transparent;
    Frame frame;
    std::variant<std::monostate, PreparedText, PreparedLine, PreparedImage, PreparedRichText, PreparedGraphic>
        content;
};

// A printed sheet: one side of paper of one template page.
struct PreparedSheet {
    std::string pageName;
    int number = 0;  // running sheet number from 1, as "[PAGE#]" printed it
    QSizeF paperSize;
    std::vector<PreparedItem> items;
};

// The output of a preparation: sheets in print order. It owns everything drawn on them (graphic
// objects and documents included) and frees it all with itself.
class PreparedReport {
public:
    PreparedReport() = default;
    PreparedReport(const PreparedReport&) = delete;
    PreparedReport& operator=(const PreparedReport&) = delete;

    std::vector<PreparedSheet>& sheets() noexcept { return sheets_; }
    const std::vector<PreparedSheet>& sheets() const noexcept { return sheets_; }

private:
    std::vector<PreparedSheet> sheets_;
};

} // namespace zazudi::report::engine
