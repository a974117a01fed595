/*
 * Converts between a QTextDocument and platform::RtfDocument in both directions, and builds
 * loading, saving, inserting and copying of RTF on that pair. Outward, toRtfDocument walks the
 * root frame and turns blocks into paragraphs with runs, and top-level tables into rows of cells.
 * Inward, fillDocument empties the document and hands the blocks in order to a Filler, whose
 * cursor, open list and fresh-block flag carry over from one block to the next. Fragments and
 * selections pass through a temporary QTextDocument, so they follow the same two paths as whole
 * documents.
 */
#include "components/RtfBridge.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>

#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

namespace zazudi::components {
namespace {

using platform::RtfAlignment;
using platform::RtfCharFormat;
using platform::RtfParagraph;
using platform::RtfTable;

// Applies when neither the text nor the default font has a size in points.
constexpr double kDefaultPointSize = 12.0;
// Upper bound of the size rtfFormat writes: 1638 points.
constexpr int kMaxHalfPoints = 3276;
constexpr double kTwipsPerPixel = 15.0;  // 1440 twips an inch at 96 pixels an inch

// A line break inside a paragraph: '\n' in the rich text, the line separator in a QTextDocument
// (a '\n' there would start a new paragraph).
QString qtText(const std::string& text) {
    QString out = QString::fromStdString(text);
    out.replace(QChar('\n'), QChar(QChar::LineSeparator));
    return out;
}

std::string rtfText(QString text) {
    text.replace(QChar(QChar::LineSeparator), QChar('\n'));
    text.remove(QChar(QChar::ObjectReplacementCharacter));  // pictures and other objects
    return text.toStdString();
}

Qt::Alignment qtAlignment(RtfAlignment alignment) {
    switch (alignment) {
    case RtfAlignment::Right: return Qt::AlignRight;
    case RtfAlignment::Center: return Qt::AlignHCenter;
    case RtfAlignment::Justify: return Qt::AlignJustify;
    case RtfAlignment::Left: break;
    }
    return Qt::AlignLeft;
}

// The mask drops the vertical flags; a value with none of the three tested flags counts as left.
RtfAlignment rtfAlignment(Qt::Alignment alignment) {
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight) return RtfAlignment::Right;
    if (horizontal & Qt::AlignHCenter) return RtfAlignment::Center;
    if (horizontal & Qt::AlignJustify) return RtfAlignment::Justify;
    return RtfAlignment::Left;
}

QTextCharFormat qtFormat(const RtfCharFormat& rtf) {
    QTextCharFormat format;
    // Plain text names no format: the editor's own applies.
    if (rtf.font.empty() && rtf.halfPoints == 0) return format;
    if (!rtf.font.empty()) format.setFontFamilies({QString::fromStdString(rtf.font)});
    if (rtf.halfPoints > 0) format.setFontPointSize(rtf.halfPoints / 2.0);
    // Weight, italic and underline are set even when off, so that the document's default font
    // cannot turn them on and rtfFormat reads them back as given.
    format.setFontWeight(rtf.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(rtf.italic);
    format.setFontUnderline(rtf.underline);
    // fromRgb ignores the top byte and makes the colour opaque, so a bare 0xRRGGBB value needs no
    // alpha added.
    if (rtf.colour) format.setForeground(QColor::fromRgb(static_cast<QRgb>(*rtf.colour)));
    return format;
}

// Font, size, weight and italic fall back to the default font when the format does not set them.
// Underline and colour do not: unset means no underline and no colour.
RtfCharFormat rtfFormat(const QTextCharFormat& format, const QFont& defaultFont) {
    RtfCharFormat rtf;
    const QStringList families = format.fontFamilies().toStringList();
    rtf.font = (families.isEmpty() ? defaultFont.family() : families.front()).toStdString();
    double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : defaultFont.pointSizeF();
    // pointSizeF is -1 for a font sized in pixels. The negated test catches NaN as well.
    if (!(points > 0.0)) points = kDefaultPointSize;
    // 10.5 points become 21 half-points. The lower bound of 1 matters because qtFormat takes 0 as
    // "no size given".
    rtf.halfPoints = std::clamp(static_cast<int>(std::lround(points * 2.0)), 1, kMaxHalfPoints);
    // The rich text has a single bold flag, so weights above Medium, such as DemiBold, all become
    // bold.
    rtf.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() > QFont::Medium : defaultFont.bold();
    rtf.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : defaultFont.italic();
    rtf.underline = format.fontUnderline();
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
        rtf.colour = format.foreground().color().rgb() & 0xFFFFFFu;
    }
    return rtf;
}

RtfParagraph rtfParagraph(const QTextBlock& block, const QFont& defaultFont) {
    RtfParagraph paragraph;
    paragraph.alignment = rtfAlignment(block.blockFormat().alignment());
    // Membership of any list sets the flag, so a numbered item comes out as a bullet.
    paragraph.bullet = block.textList() != nullptr;
    // The block's own character format keeps the font and size of a paragraph that has no runs.
    paragraph.mark = rtfFormat(block.charFormat(), defaultFont);
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        std::string text = rtfText(fragment.fragment().text());
        // A fragment that held nothing but a picture is empty by now and yields no run.
        if (text.empty()) continue;
        paragraph.runs.push_back({std::move(text), rtfFormat(fragment.fragment().charFormat(), defaultFont)});
    }
    return paragraph;
}

std::vector<RtfParagraph> rtfParagraphs(QTextFrame::iterator it, const QFont& defaultFont);

RtfTable rtfTable(const QTextTable& table, const QFont& defaultFont) {
    RtfTable rtf;
    const QList<QTextLength> widths = table.format().columnWidthConstraints();
    for (int r = 0; r < table.rows(); ++r) {
        platform::RtfTableRow row;
        // Right edge of the current column, summed over the row. The sum stays unrounded and each
        // edge is rounded by itself, so rounding errors do not add up: fixed widths of 100 and
        // 50.5 pixels give edges at 1500 and 2258 twips.
        double edge = 0.0;
        for (int c = 0; c < table.columns(); ++c) {
            platform::RtfTableCell cell;
            const QTextTableCell qtCell = table.cellAt(r, c);
            cell.paragraphs = rtfParagraphs(qtCell.begin(), defaultFont);
            if (c < widths.size() && widths[c].type() == QTextLength::FixedLength) {
                edge += widths[c].rawValue() * kTwipsPerPixel;
                cell.rightEdgeTwips = static_cast<int>(std::lround(edge));
            }
            row.cells.push_back(std::move(cell));
        }
        rtf.rows.push_back(std::move(row));
    }
    return rtf;
}

// The paragraphs of a cell or of a frame that is not a table, nested frames flattened.
std::vector<RtfParagraph> rtfParagraphs(QTextFrame::iterator it, const QFont& defaultFont) {
    std::vector<RtfParagraph> paragraphs;
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            // A table nested in a cell or frame arrives here too: its text survives as plain
            // paragraphs, its grid does not.
            std::vector<RtfParagraph> inner = rtfParagraphs(frame->begin(), defaultFont);
            std::move(inner.begin(), inner.end(), std::back_inserter(paragraphs));
        } else {
            paragraphs.push_back(rtfParagraph(it.currentBlock(), defaultFont));
        }
    }
    return paragraphs;
}

// Writes paragraphs and tables at a cursor; the block under the cursor is empty and is used by
// the first paragraph.
class Filler {
public:
    explicit Filler(QTextCursor cursor) : cursor_(std::move(cursor)) {}

    void paragraph(const RtfParagraph& rtf) {
        QTextBlockFormat blockFormat;
        blockFormat.setAlignment(qtAlignment(rtf.alignment));
        // The cursor already stands in an empty block at the start of a document or cell and after
        // a table. Inserting another there would leave a blank paragraph in front of the text.
        if (freshBlock_) {
            cursor_.setBlockFormat(blockFormat);
            cursor_.setBlockCharFormat(qtFormat(rtf.mark));
            freshBlock_ = false;
        } else {
            cursor_.insertBlock(blockFormat, qtFormat(rtf.mark));
        }
        for (const platform::RtfRun& run : rtf.runs) cursor_.insertText(qtText(run.text), qtFormat(run.format));
        // Consecutive bullets join one list. A paragraph without a bullet closes it, so the next
        // bullet starts a new list.
        if (!rtf.bullet) {
            list_ = nullptr;
        } else if (list_) {
            list_->add(cursor_.block());
        } else {
            list_ = cursor_.createList(QTextListFormat::ListDisc);
        }
    }

    void table(const RtfTable& rtf) {
        int columns = 0;
        // Rows may differ in length. The widest one sets the column count and the cells a shorter
        // row lacks stay empty: rows of 2 and 3 cells make 3 columns.
        for (const auto& row : rtf.rows) columns = std::max(columns, static_cast<int>(row.cells.size()));
        if (rtf.rows.empty() || columns == 0) return;
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderCollapse(true);
        format.setCellPadding(2);
        format.setCellSpacing(0);
        format.setColumnWidthConstraints(widthsOf(rtf, columns));
        QTextTable* table = cursor_.insertTable(static_cast<int>(rtf.rows.size()), columns, format);
        for (std::size_t r = 0; r < rtf.rows.size(); ++r) {
            const auto& cells = rtf.rows[r].cells;
            for (std::size_t c = 0; c < cells.size(); ++c) {
                // A new table cell holds one empty block, which is what a new Filler expects.
                // Having its own Filler also keeps a list in one cell from running on into the
                // next.
                Filler cell(table->cellAt(static_cast<int>(r), static_cast<int>(c)).firstCursorPosition());
                for (const RtfParagraph& paragraph : cells[c].paragraphs) cell.paragraph(paragraph);
            }
        }
        // From the last cell, the next block is the one behind the table. It is empty, so the
        // following paragraph must use it instead of inserting another.
        cursor_ = table->lastCursorPosition();
        cursor_.movePosition(QTextCursor::NextBlock);
        freshBlock_ = true;
        list_ = nullptr;
    }

private:
    // Turns the right edges of the first row into column widths: edges at 1500 and 2250 twips give
    // 100 and 50 pixels. The edges must rise from column to column; one that does not, or a first
    // row with fewer cells than the table has columns, discards the widths of all columns.
    static QList<QTextLength> widthsOf(const RtfTable& rtf, int columns) {
        QList<QTextLength> widths;
        const auto& cells = rtf.rows.front().cells;
        int left = 0;
        for (int c = 0; c < columns; ++c) {
            const int right = c < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(c)].rightEdgeTwips : 0;
            if (right <= left) return {};  // no widths given: the columns share the width
            widths.append(QTextLength(QTextLength::FixedLength, (right - left) / kTwipsPerPixel));
            left = right;
        }
        return widths;
    }

    QTextCursor cursor_;
    QTextList* list_ = nullptr;
    bool freshBlock_ = true;
};

} // namespace

platform::RtfDocument toRtfDocument(const QTextDocument& document) {
    platform::RtfDocument rtf;
    const QFont defaultFont = document.defaultFont();
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        QTextFrame* frame = it.currentFrame();
        if (!frame) {
            rtf.blocks.emplace_back(rtfParagraph(it.currentBlock(), defaultFont));
        } else if (const auto* table = qobject_cast<const QTextTable*>(frame)) {
            rtf.blocks.emplace_back(rtfTable(*table, defaultFont));
        } else {
            // A frame that is not a table has no counterpart in the rich text, so its paragraphs
            // join the top level in their order.
            for (RtfParagraph& paragraph : rtfParagraphs(frame->begin(), defaultFont)) {
                rtf.blocks.emplace_back(std::move(paragraph));
            }
        }
    }
    return rtf;
}

void fillDocument(QTextDocument& document, const platform::RtfDocument& rtf) {
    // clear() leaves a single empty block, the one the Filler's first paragraph takes over.
    document.clear();
    Filler filler{QTextCursor(&document)};
    for (const platform::RtfBlock& block : rtf.blocks) {
        if (const auto* paragraph = std::get_if<RtfParagraph>(&block)) {
            filler.paragraph(*paragraph);
        } else {
            filler.table(std::get<RtfTable>(block));
        }
    }
}

std::string saveRtf(const QTextDocument& document) {
    return platform::writeRtf(toRtfDocument(document));
}

void loadRtf(QTextDocument& document, std::string_view rtf) {
    fillDocument(document, platform::readRtf(rtf));
}

QTextDocumentFragment rtfFragment(const platform::RtfDocument& rtf) {
    QTextDocument document;
    fillDocument(document, rtf);
    // The fragment holds its own copy of the content, so it outlives the local document.
    return QTextDocumentFragment(&document);
}

void insertRtf(QTextCursor& cursor, std::string_view rtf) {
    cursor.insertFragment(rtfFragment(platform::readRtf(rtf)));
}

std::string selectionRtf(const QTextCursor& cursor) {
    QTextDocument document;
    // The temporary document needs the source's default font, because saveRtf writes that font for
    // text that sets none. A cursor without a document gives the RTF of an empty document.
    if (cursor.document()) document.setDefaultFont(cursor.document()->defaultFont());
    QTextCursor(&document).insertFragment(cursor.selection());
    return saveRtf(document);
}

} // namespace zazudi::components
