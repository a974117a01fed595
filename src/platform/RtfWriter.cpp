#include "platform/RtfWriter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Cp1252.h"

namespace zazudi::platform {
namespace {

constexpr std::string_view kBulletFont = "Symbol";
constexpr int kBulletIndentTwips = 360;
constexpr int kDefaultTableWidthTwips = 9000;

// Serves one write(). It keeps a reference to the document, which has to outlive it.
class Writer {
public:
    explicit Writer(const RtfDocument& document) : document_(document) {}

    std::string write() {
        // Fonts and colours get their numbers as the text first uses them; the tables go first in
        // the file, so the body is written before them.
        std::string body;
        for (const RtfBlock& block : document_.blocks) {
            if (const auto* paragraph = std::get_if<RtfParagraph>(&block)) {
                paragraphOut(body, *paragraph, false, "\\par");
            } else {
                tableOut(body, std::get<RtfTable>(block));
            }
        }
        std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            // The symbol font is marked with charset 2, since its characters are symbols and not
            // letters of the code page.
            out += "{\\f" + std::to_string(i) + (fonts_[i] == kBulletFont ? "\\fnil\\fcharset2 " : "\\fnil ");
            escapeText(out, fonts_[i]);
            out += ";}";
        }
        // The lone ';' is entry 0, the automatic colour; colourNumber() counts from 1 because of
        // it.
        out += "}\n{\\colortbl ;";
        for (const std::uint32_t colour : colours_) {
            out += "\\red" + std::to_string((colour >> 16) & 0xFF) + "\\green" + std::to_string((colour >> 8) & 0xFF) +
                   "\\blue" + std::to_string(colour & 0xFF) + ";";
        }
        out += "}\n\\viewkind4\\uc1";
        out += body;
        out += "}";
        return out;
    }

private:
    // Gives the font's place in the table and adds it on first use. The order must not change
    // after that, because the body already holds the numbers.
    int fontNumber(const std::string& name) {
        auto found = std::find(fonts_.begin(), fonts_.end(), name);
        if (found == fonts_.end()) found = fonts_.insert(fonts_.end(), name);
        return static_cast<int>(found - fonts_.begin());
    }

    int colourNumber(const std::optional<std::uint32_t>& colour) {
        // The upper eight bits are masked off below, so values that differ just there share an
        // entry.
        if (!colour) return 0;
        auto found = std::find(colours_.begin(), colours_.end(), *colour & 0xFFFFFF);
        if (found == colours_.end()) found = colours_.insert(colours_.end(), *colour & 0xFFFFFF);
        return static_cast<int>(found - colours_.begin()) + 1;
    }

    // The control words that change the current format to the wanted one.
    void formatOut(std::string& out, const RtfCharFormat& wanted) {
        std::string words;
        const int font = fontNumber(wanted.font);
        if (font != current_.font) words += "\\f" + std::to_string(font);
        // 0 half points means no size is named: no \fs is written and current_ keeps the size
        // still in force.
        if (wanted.halfPoints > 0 && wanted.halfPoints != current_.halfPoints) {
            words += "\\fs" + std::to_string(wanted.halfPoints);
            current_.halfPoints = wanted.halfPoints;
        }
        if (wanted.bold != current_.bold) words += wanted.bold ? "\\b" : "\\b0";
        if (wanted.italic != current_.italic) words += wanted.italic ? "\\i" : "\\i0";
        if (wanted.underline != current_.underline) words += wanted.underline ? "\\ul" : "\\ulnone";
        const int colour = colourNumber(wanted.colour);
        if (colour != current_.colour) words += "\\cf" + std::to_string(colour);
        current_.font = font;
        current_.bold = wanted.bold;
        current_.italic = wanted.italic;
        current_.underline = wanted.underline;
        current_.colour = colour;
        // The space ends the last control word; without it a text of "5" after \b0 would read as
        // \b05. It is a delimiter and does not show up as text.
        if (!words.empty()) out += words + ' ';
    }

    static void escapeText(std::string& out, std::string_view utf8) {
        forEachCodePoint(utf8, [&out](char32_t cp) { character(out, cp); });
    }

    // Writes one code point in ASCII. \tab and \line carry a space as their delimiter, while \'hh
    // needs none, being two digits long.
    static void character(std::string& out, char32_t cp) {
        static constexpr char kHex[] = "0123456789abcdef";
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp == '\n') {
            out += "\\line ";
        } else if (cp < 0x20) {
            return;
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (const std::optional<unsigned char> byte = cp1252Byte(cp)) {
            out += "\\'";
            out += kHex[*byte >> 4];
            out += kHex[*byte & 0xF];
        } else if (cp < 0x10000) {
            out += "\\u" + std::to_string(static_cast<std::int16_t>(cp)) + "?";
        } else {
            const char32_t offset = cp - 0x10000;
            out += "\\u" + std::to_string(static_cast<std::int16_t>(0xD800 + (offset >> 10))) + "?";
            out += "\\u" + std::to_string(static_cast<std::int16_t>(0xDC00 + (offset & 0x3FF))) + "?";
        }
    }

    void paragraphOut(std::string& out, const RtfParagraph& paragraph, bool inTable, std::string_view end) {
        // \pard clears what the paragraph before had set, such as table membership, alignment and
        // indents, so just what differs from its defaults is written. It leaves the character
        // format alone, which is why current_ carries over.
        out += "\\pard";
        if (inTable) out += "\\intbl";
        switch (paragraph.alignment) {
        case RtfAlignment::Left: break;
        case RtfAlignment::Right: out += "\\qr"; break;
        case RtfAlignment::Center: out += "\\qc"; break;
        case RtfAlignment::Justify: out += "\\qj"; break;
        }
        if (paragraph.bullet) {
            // The Windows editor's bullet: the symbol font's dot, the text indented after it.
            const std::string font = std::to_string(fontNumber(std::string(kBulletFont)));
            out += "{\\pntext\\f" + font + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + font + "\\pnindent0{\\pntxtb\\'b7}}";
            out += "\\fi-" + std::to_string(kBulletIndentTwips) + "\\li" + std::to_string(kBulletIndentTwips);
        }
        out += ' ';
        for (const RtfRun& run : paragraph.runs) {
            // Skipped before formatOut(), so an empty run adds no format switch and no table
            // entry.
            if (run.text.empty()) continue;
            formatOut(out, run.format);
            escapeText(out, run.text);
        }
        // The mark takes the format in force at the closing word, so it has to be set before \par
        // or \cell.
        formatOut(out, paragraph.mark);
        out += end;
        out += "\n";
    }

    void tableOut(std::string& out, const RtfTable& table) {
        for (const RtfTableRow& row : table.rows) {
            // A row without cells is left out, as the reader leaves it out; this also keeps the
            // division below from dividing by zero.
            if (row.cells.empty()) continue;
            out += "\\trowd\\trgaph108\\trleft-108";
            const int equalWidth = kDefaultTableWidthTwips / static_cast<int>(row.cells.size());
            int edge = 0;
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                const int given = row.cells[c].rightEdgeTwips;
                // A read edge can stand at the largest int: the next cell's edge stops there too.
                edge = given > edge ? given : static_cast<int>(std::min<long long>(
                                                  static_cast<long long>(edge) + equalWidth, INT_MAX));
                out += "\\cellx" + std::to_string(edge);
            }
            out += "\n";
            static const RtfParagraph kEmpty;
            for (const RtfTableCell& cell : row.cells) {
                // An empty cell still writes one paragraph, because its \cell has to be there for
                // the cell to count.
                const std::size_t count = std::max<std::size_t>(cell.paragraphs.size(), 1);
                for (std::size_t p = 0; p < count; ++p) {
                    const RtfParagraph& paragraph = cell.paragraphs.empty() ? kEmpty : cell.paragraphs[p];
                    // \cell ends the last paragraph itself; a \par before it would add an empty
                    // paragraph to the cell when read back.
                    paragraphOut(out, paragraph, true, p + 1 == count ? "\\cell" : "\\par");
                }
            }
            out += "\\row\n";
        }
    }

    // The format in force in the output. The initial values have to match what a reader assumes at
    // the start: font 0 through \deff0, 24 half points, no styles and the automatic colour.
    struct State {
        int font = 0;
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int colour = 0;
    };

    const RtfDocument& document_;
    std::vector<std::string> fonts_;
    std::vector<std::uint32_t> colours_;
    State current_;
};

} // namespace

std::string writeRtf(const RtfDocument& document) {
    return Writer(document).write();
}

} // namespace zazudi::platform
