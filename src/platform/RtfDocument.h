#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Formatted text as the rich-text editor keeps it: paragraphs of runs, and tables of such
// paragraphs. What the RTF reader understands and the writer writes, no more; the editor's
// document converts to and from this form.
namespace zazudi::platform {

enum class RtfAlignment : std::uint8_t { Left, Right, Center, Justify };

struct RtfCharFormat {
    // Plain text names neither font nor size: the editor's own apply (an empty name, 0 half points).
    std::string font;  // family name
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<std::uint32_t> colour;  // 0xRRGGBB; nothing: the automatic colour

    bool operator==(const RtfCharFormat&) const = default;
};

// UTF-8 text in one format; '\t' is a tab and '\n' a line break inside the paragraph.
struct RtfRun {
    std::string text;
    RtfCharFormat format;

    bool operator==(const RtfRun&) const = default;
};

struct RtfParagraph {
    std::vector<RtfRun> runs;
    // The format of the paragraph mark: what an empty paragraph shows and typing there starts with.
    RtfCharFormat mark;
    RtfAlignment alignment = RtfAlignment::Left;
    bool bullet = false;

    bool operator==(const RtfParagraph&) const = default;
};

struct RtfTableCell {
    std::vector<RtfParagraph> paragraphs;
    int rightEdgeTwips = 0;  // from the row's left edge; 0 when the row gives no width

    bool operator==(const RtfTableCell&) const = default;
};

struct RtfTableRow {
    std::vector<RtfTableCell> cells;

    bool operator==(const RtfTableRow&) const = default;
};

struct RtfTable {
    std::vector<RtfTableRow> rows;

    bool operator==(const RtfTable&) const = default;
};

using RtfBlock = std::variant<RtfParagraph, RtfTable>;

struct RtfDocument {
    std::vector<RtfBlock> blocks;

    // The text without formats: paragraphs and table rows separated by '\n', cells by '\t'.
    std::string plainText() const;

    bool operator==(const RtfDocument&) const = default;
};

} // namespace zazudi::platform
