/*
 * Turns RTF or plain text into an RtfDocument in one forward pass. Text that opens as RTF goes
 * through a state machine: a stack of groups holds the character format and the destination, and
 * each character or control word acts on the top of that stack. Characters gather into runs, runs
 * into a paragraph, and paragraphs into the document or into a cell, row and table. Font and
 * colour numbers are looked up when a run or paragraph mark is made, so their tables have to come
 * before the text that uses them.
 */
#include "platform/RtfReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/Cp1252.h"

namespace zazudi::platform {
namespace {

constexpr std::size_t kMaxCells = 63;        // the most cells a row of the Windows editor holds
constexpr int kMaxHalfPoints = 3276;         // 1638 points, the largest size the editor accepts
constexpr std::size_t kMaxWordLength = 32;   // longer control words are no words the reader knows
constexpr std::size_t kMaxFontNameLength = 255;
constexpr int kMaxUnicodeFallback = 16;

// Groups whose text is never shown: document information, styles, pictures, objects, headers,
// the bullet's own text (the paragraph's bullet flag shows it) and the like.
constexpr std::array<std::string_view, 44> kSkippedDestinations = {
    "annotation", "atnid", "author", "bkmkend", "bkmkstart", "buptim", "colorschememapping", "comment",
    "company", "creatim", "datastore", "doccomm", "fldinst", "filetbl", "footer", "footerf", "footerl",
    "footerr", "footnote", "generator", "header", "headerf", "headerl", "headerr", "info", "keywords",
    "latentstyles", "listoverridetable", "listtable", "listtext", "nonshppict", "object", "operator", "pict",
    "pntext", "pntxta", "pntxtb", "printim", "revtbl", "revtim", "rsidtbl", "shp", "stylesheet", "themedata"};

constexpr std::array<std::string_view, 16> kUnderlineWords = {
    "ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash",
    "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ulw", "ulwave"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strips spaces at both ends, no other whitespace; a text of nothing but spaces gives an empty
// string, which endGroup() relies on to tell a name from padding.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

enum class Destination : std::uint8_t { Text, Skip, FontTable, ColourTable, Numbering };

// The character format as the text sets it, by font and colour number.
struct CharState {
    int font = -1;  // -1: the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colour = 0;  // 0: automatic
    bool operator==(const CharState&) const = default;
};

// What '{' saves and '}' restores. A new group starts as a copy of the one around it, so formats,
// the fallback count and a skipped destination carry inwards, and changes made inside vanish when
// it closes.
struct Group {
    CharState chr;
    Destination destination = Destination::Text;
    int unicodeFallback = 1;  // \ucN: characters that stand in for each \uN
    bool starred = false;     // the group began with \*: an optional destination
};

// Paragraph properties last until \pard, not to the end of a group: the Windows editor sets the
// bullet inside its own {\*\pn ...} group.
struct ParagraphState {
    RtfAlignment alignment = RtfAlignment::Left;
    bool bullet = false;
    bool inTable = false;
};

// Serves a single read(): the position, the tables and the half-built paragraph, cell and row are
// members that are not reset, and the result is moved out at the end.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}

    RtfDocument read() {
        // A base group below the root one, so that group() has an element before the first '{' and
        // after the last '}'. The stack therefore stands at 2 inside the root group and falls to 1
        // when that closes.
        groups_.push_back(Group{});
        while (pos_ < in_.size()) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                groups_.push_back(groups_.back());
                // The copy must not inherit the star: it belongs to the next control word of the
                // outer group, and would otherwise turn the inner group into a skipped one.
                groups_.back().starred = false;
                // Fallback characters do not reach across a brace. Here and in endGroup() the
                // count is dropped, so a missing fallback cannot swallow text of another group.
                pendingFallback_ = 0;
            } else if (c == '}') {
                ++pos_;
                endGroup();
                if (groups_.size() == 1) break;  // the root group is closed
            } else if (c == '\\') {
                // False means the input ran out inside the control. The loop stops, but finish()
                // still runs and keeps what was read before it.
                if (!control()) break;
            } else {
                literal();
            }
        }
        finish();
        return std::move(document_);
    }

private:
    Group& group() { return groups_.back(); }

    void literal() {
        const auto byte = static_cast<unsigned char>(in_[pos_]);
        char32_t cp = byte;
        std::size_t length = 1;
        if (byte >= 0x80) {
            length = decodeUtf8(in_, pos_, cp);
            // Not valid UTF-8 at this position: take this one byte as Windows-1252 and try again
            // at the next, so a stray byte costs no neighbour.
            if (length == 0) {
                length = 1;
                cp = cp1252CodePoint(byte);
            }
        }
        pos_ += length;
        if (cp == '\r' || cp == '\n') return;  // line breaks of the file carry no meaning
        character(cp);
    }

    // One character of the text, which may be the fallback of the \uN before it.
    void character(char32_t cp) {
        if (pendingFallback_ > 0) {
            --pendingFallback_;
            return;
        }
        emit(cp);
    }

    // Sends a code point to wherever the current group collects characters. Control words for
    // characters call this directly, past the fallback check, because controlWord() has already
    // made it.
    void emit(char32_t cp) {
        switch (group().destination) {
        case Destination::Text:
            // Other control characters have no place in a run, where only '\t' and '\n' have a
            // meaning.
            if (cp < 0x20 && cp != '\t' && cp != '\n') return;
            appendText(cp);
            break;
        case Destination::FontTable:
            if (cp == ';') {
                finishFont();
            } else if (cp >= 0x20 && fontName_.size() < kMaxFontNameLength) {
                appendUtf8(fontName_, cp);
            }
            break;
        case Destination::ColourTable:
            // Components arrive as control words; ';' ends the entry, including an empty one,
            // which still takes up a number.
            if (cp == ';') finishColour();
            break;
        case Destination::Skip:
        case Destination::Numbering:
            break;
        }
    }

    // Returns false when the input ends inside the control: what it would have done is unknown.
    bool control() {
        ++pos_;
        if (pos_ >= in_.size()) return false;
        const char c = in_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            return symbol(c);
        }
        std::string word;
        while (pos_ < in_.size() && isLetter(in_[pos_])) {
            // Surplus letters are read but not stored. The cut word still has 32 letters, more
            // than any word compared with here, so it cannot match one by accident.
            if (word.size() < kMaxWordLength) word += in_[pos_];
            ++pos_;
        }
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        long long value = 0;
        bool hasValue = false;
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            // Capping at each digit keeps the product far within long long however many digits
            // follow, and makes both the value and its negative fit an int.
            value = std::min<long long>(value * 10 + (in_[pos_] - '0'), INT32_MAX);
            hasValue = true;
            ++pos_;
        }
        // A word that touches the end of the input may have lost letters or digits (\fs2 could
        // have been \fs24), so it is not carried out.
        if (pos_ >= in_.size()) return false;
        // A single space belongs to the control word as its delimiter; a second one is text. "\b
        // x" gives " x".
        if (in_[pos_] == ' ') ++pos_;
        std::optional<int> parameter;
        if (hasValue) parameter = static_cast<int>(negative ? -value : value);
        controlWord(word, parameter);
        return true;
    }

    // Handles a backslash followed by a non-letter; pos_ already stands after that character.
    // Returns false just when the two digits of \'hh are cut off.
    bool symbol(char c) {
        switch (c) {
        case '\'': {
            if (pos_ + 2 > in_.size()) return false;
            const int high = hexValue(in_[pos_]);
            const int low = hexValue(in_[pos_ + 1]);
            // Without two hex digits the \' is dropped and pos_ stays put, so the characters after
            // it are read as ordinary input. With them, \'e9 gives 14 * 16 + 9 = 233.
            if (high < 0 || low < 0) return true;
            pos_ += 2;
            character(cp1252CodePoint(static_cast<unsigned char>(high * 16 + low)));
            return true;
        }
        case '\\':
        case '{':
        case '}':
            character(static_cast<unsigned char>(c));
            return true;
        case '~':
            character(0xA0);
            return true;
        case '_':
            character('-');
            return true;
        default:
            break;
        }
        // Any other control symbol counts as one fallback character and then has no effect of its
        // own.
        if (pendingFallback_ > 0) {
            --pendingFallback_;
            return true;
        }
        if (c == '*') {
            // Just a note for destination(), which clears it at the next control word. A backslash
            // before a line break means \par; with "\r\n" the '\r' ends the paragraph and the '\n'
            // is then ignored as a line break of the file.
            group().starred = true;
        } else if ((c == '\r' || c == '\n') && group().destination == Destination::Text) {
            endParagraph();
        }
        return true;
    }

    void controlWord(std::string_view word, std::optional<int> parameter) {
        Group& g = group();
        if (word == "bin") {
            // Binary data, in a skipped group or not: the count says how many raw bytes follow
            // (braces among them), never more than there are.
            const auto count = static_cast<std::size_t>(std::max(0, parameter.value_or(0)));
            // pos_ is already past the delimiter space, so the count starts at the first data
            // byte. The minimum keeps pos_ from passing the end of the input.
            pos_ += std::min(count, in_.size() - pos_);
            return;
        }
        // This has to follow \bin and precede destination(): raw bytes must be stepped over even
        // here, but a word such as \fonttbl inside a skipped group must not bring the group back
        // to life.
        if (g.destination == Destination::Skip) return;
        if (destination(word)) return;
        // A whole control word stands for one fallback character, whatever its length, and is not
        // carried out.
        if (pendingFallback_ > 0) {
            --pendingFallback_;
            return;
        }
        switch (g.destination) {
        case Destination::Text:
            textWord(word, parameter);
            break;
        case Destination::FontTable:
            // A name beyond code page 1252 is written in \uN, as text is.
            if (unicodeWord(word, parameter)) break;
            if (word == "f") {
                fontNumber_ = parameter.value_or(0);
                fontName_.clear();
            }
            break;
        case Destination::ColourTable:
            colourWord(word, parameter);
            break;
        case Destination::Numbering:
            // The flag goes to the paragraph state, not the group, so it is still set when the \pn
            // group closes and the paragraph's text begins.
            if (word == "pnlvlblt" || word == "pnlvlbody" || word == "pnlvl") paragraphState_.bullet = true;
            break;
        case Destination::Skip:
            break;
        }
    }

    // Sets the group's destination when the word opens one; true when it did.
    bool destination(std::string_view word) {
        Group& g = group();
        // The star applies to one control word only, so it is taken and cleared before the word is
        // looked at. The destinations the reader knows are tested first: {\*\pn ...} is read,
        // while a starred word not known here makes the group skipped.
        const bool starred = g.starred;
        g.starred = false;
        if (word == "fonttbl") {
            g.destination = Destination::FontTable;
            fontNumber_ = 0;
            fontName_.clear();
        } else if (word == "colortbl") {
            g.destination = Destination::ColourTable;
            colourSet_ = false;
            colour_ = 0;
        } else if (word == "pn") {
            g.destination = Destination::Numbering;
        } else if (starred || contains(kSkippedDestinations, word)) {
            g.destination = Destination::Skip;
        } else {
            return false;
        }
        return true;
    }

    void colourWord(std::string_view word, std::optional<int> parameter) {
        // Clamped to a byte so that a component cannot spill into its neighbour when shifted.
        const auto component = static_cast<std::uint32_t>(std::clamp(parameter.value_or(0), 0, 255));
        int shift = -1;
        if (word == "red") shift = 16;
        else if (word == "green") shift = 8;
        else if (word == "blue") shift = 0;
        if (shift < 0) return;
        // Clears the component's old bits before setting the new ones: \green128 has shift 8 and
        // puts 0x8000 into the middle byte, leaving red and blue alone.
        colour_ = (colour_ & ~(0xFFu << shift)) | (component << shift);
        colourSet_ = true;
    }

    void textWord(std::string_view word, std::optional<int> parameter) {
        Group& g = group();
        CharState& chr = g.chr;
        // A switch without a parameter turns the property on, and 0 turns it off: \b is bold, \b0
        // is not.
        const bool on = parameter.value_or(1) != 0;
        // The first match wins and unknown words fall through without effect. A nested table's
        // cell ends a paragraph instead of a cell, so its text stays inside the outer cell. \ls
        // marks a bullet whatever list it names, since the list tables are skipped.
        if (word == "par" || word == "nestcell" || word == "page") endParagraph();
        else if (word == "line") emit('\n');
        else if (word == "tab") emit('\t');
        else if (unicodeWord(word, parameter)) return;
        else if (word == "emdash") emit(0x2014);
        else if (word == "endash") emit(0x2013);
        else if (word == "bullet") emit(0x2022);
        else if (word == "lquote") emit(0x2018);
        else if (word == "rquote") emit(0x2019);
        else if (word == "ldblquote") emit(0x201C);
        else if (word == "rdblquote") emit(0x201D);
        else if (word == "emspace" || word == "enspace") emit(' ');
        else if (word == "deff") defaultFont_ = parameter.value_or(0);
        else if (word == "plain") chr = CharState{};
        else if (word == "f") chr.font = parameter.value_or(0);
        else if (word == "fs") {
            // A missing, zero or negative size leaves the current one in force.
            if (parameter && *parameter > 0) chr.halfPoints = std::min(*parameter, kMaxHalfPoints);
        } else if (word == "b") chr.bold = on;
        else if (word == "i") chr.italic = on;
        else if (word == "ulnone") chr.underline = false;
        else if (contains(kUnderlineWords, word)) chr.underline = on;
        else if (word == "cf") chr.colour = parameter.value_or(0);
        else if (word == "pard") paragraphState_ = ParagraphState{};
        else if (word == "ql") paragraphState_.alignment = RtfAlignment::Left;
        else if (word == "qr") paragraphState_.alignment = RtfAlignment::Right;
        else if (word == "qc") paragraphState_.alignment = RtfAlignment::Center;
        else if (word == "qj" || word == "qd") paragraphState_.alignment = RtfAlignment::Justify;
        else if (word == "ls") paragraphState_.bullet = true;
        else if (word == "intbl") paragraphState_.inTable = true;
        else if (word == "cell") endCell();
        else if (word == "row") endRow();
        else if (word == "trowd") cellEdges_.clear();
        else if (word == "cellx") {
            // Edges past the cell limit are dropped, in step with endCell(), which makes no more
            // cells than that.
            if (cellEdges_.size() < kMaxCells) cellEdges_.push_back(parameter.value_or(0));
        }
    }

    // \uN and \ucN; true when the word is one of them.
    bool unicodeWord(std::string_view word, std::optional<int> parameter) {
        if (word == "u") {
            unicode(parameter.value_or(0));
        } else if (word == "uc") {
            group().unicodeFallback = std::clamp(parameter.value_or(1), 0, kMaxUnicodeFallback);
        } else {
            return false;
        }
        return true;
    }

    // \uN: a UTF-16 unit as a signed 16-bit number; a pair of surrogates makes one character.
    void unicode(int value) {
        // The cast undoes the signed form: -10179 becomes 0xD83D and -8704 becomes 0xDE00.
        const auto unit = static_cast<char32_t>(static_cast<std::uint16_t>(value));
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            highSurrogate_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // With that pair: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low surrogate without a
            // high one before it gives no character.
            if (highSurrogate_ != 0) emit(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00));
            highSurrogate_ = 0;
        } else {
            highSurrogate_ = 0;
            emit(unit);
        }
        pendingFallback_ = group().unicodeFallback;
    }

    void endGroup() {
        const Destination closing = group().destination;
        // The destination has to be read before this line, since afterwards group() is the
        // enclosing group.
        groups_.pop_back();
        pendingFallback_ = 0;
        // "{\f0 Arial}" ends its name with the group as well as with ';'.
        if (closing == Destination::FontTable && !trimmed(fontName_).empty()) finishFont();
    }

    void finishFont() {
        // A number defined twice keeps the later name. Clearing the name afterwards keeps
        // endGroup() from storing the same font again.
        fonts_[fontNumber_] = trimmed(fontName_);
        fontName_.clear();
    }

    void finishColour() {
        // An entry without any component is the automatic colour. In "{\colortbl
        // ;\red255\green0\blue0;}" entry 0 is automatic and entry 1 is 0xFF0000, so \cf1 is red.
        colours_.push_back(colourSet_ ? std::optional<std::uint32_t>(colour_) : std::nullopt);
        colourSet_ = false;
        colour_ = 0;
    }

    // Turns numbers into the names and values the document stores, which need no tables to be
    // understood.
    RtfCharFormat formatOf(const CharState& chr) const {
        RtfCharFormat format;
        auto font = fonts_.find(chr.font < 0 ? defaultFont_ : chr.font);
        // An unknown font number falls back to the default font; if that is unknown too, the name
        // stays empty.
        if (font == fonts_.end()) font = fonts_.find(defaultFont_);
        if (font != fonts_.end()) format.font = font->second;
        format.halfPoints = chr.halfPoints;
        format.bold = chr.bold;
        format.italic = chr.italic;
        format.underline = chr.underline;
        // Number 0 is the automatic colour whatever the table says, and a number outside the table
        // is treated the same way.
        if (chr.colour > 0 && static_cast<std::size_t>(chr.colour) < colours_.size()) {
            format.colour = colours_[static_cast<std::size_t>(chr.colour)];
        }
        return format;
    }

    void appendText(char32_t cp) {
        const CharState& chr = group().chr;
        // runState_ outlives the paragraph it was set in, so the test for no runs is needed too: a
        // new paragraph in an unchanged format must still open its first run.
        if (paragraph_.runs.empty() || !(runState_ == chr)) {
            paragraph_.runs.push_back(RtfRun{{}, formatOf(chr)});
            runState_ = chr;
        }
        appendUtf8(paragraph_.runs.back().text, cp);
    }

    // Closes the paragraph being built with the settings in force at its end, so the last
    // alignment before \par applies to the whole of it. paragraphState_ is left as it is: the next
    // paragraph inherits it until \pard.
    RtfParagraph takeParagraph() {
        paragraph_.mark = formatOf(group().chr);
        paragraph_.alignment = paragraphState_.alignment;
        paragraph_.bullet = paragraphState_.bullet;
        RtfParagraph done = std::move(paragraph_);
        paragraph_ = RtfParagraph{};
        return done;
    }

    void endParagraph() {
        // Inside a table \par ends a paragraph of the cell, not a block; endCell() and endRow()
        // bring it into the document later.
        if (paragraphState_.inTable) {
            cell_.paragraphs.push_back(takeParagraph());
            return;
        }
        if (!row_.cells.empty() || !cell_.paragraphs.empty()) endRow();
        document_.blocks.emplace_back(takeParagraph());
        // The next row then starts a table of its own instead of joining the one before this
        // paragraph.
        tableOpen_ = false;
    }

    void endCell() {
        // Taken even when empty, so a cell has at least one paragraph.
        cell_.paragraphs.push_back(takeParagraph());
        if (row_.cells.size() < kMaxCells) {
            row_.cells.push_back(std::move(cell_));
        } else {
            // The row is full: the text of a surplus cell joins the last cell's paragraphs rather
            // than being lost.
            auto& last = row_.cells.back().paragraphs;
            std::move(cell_.paragraphs.begin(), cell_.paragraphs.end(), std::back_inserter(last));
        }
        cell_ = RtfTableCell{};
    }

    void endRow() {
        // Text before \row that no \cell closed becomes the last cell.
        if (!paragraph_.runs.empty() || !cell_.paragraphs.empty()) endCell();
        if (row_.cells.empty()) return;
        // Word writes the row's cell edges before its cells or after them.
        for (std::size_t i = 0; i < row_.cells.size() && i < cellEdges_.size(); ++i) {
            // Cells beyond the known edges keep 0. The edges are not cleared here but at \trowd,
            // so a row without its own definition uses those of the row before.
            row_.cells[i].rightEdgeTwips = cellEdges_[i];
        }
        // Rows that follow one another share a table; a new one is started after a paragraph block
        // or at the start of the document.
        if (!tableOpen_ || document_.blocks.empty() || !std::holds_alternative<RtfTable>(document_.blocks.back())) {
            document_.blocks.emplace_back(RtfTable{});
        }
        std::get<RtfTable>(document_.blocks.back()).rows.push_back(std::move(row_));
        row_ = RtfTableRow{};
        tableOpen_ = true;
    }

    // The end of the input closes what is open; a last paragraph without its \par still counts.
    void finish() {
        if (paragraphState_.inTable || !row_.cells.empty() || !cell_.paragraphs.empty()) endRow();
        // Nothing is added for an empty paragraph, so a final \par does not leave a blank block
        // behind it.
        if (!paragraph_.runs.empty()) endParagraph();
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<Group> groups_;
    ParagraphState paragraphState_;
    int pendingFallback_ = 0;
    // The first half of a surrogate pair waiting for its second; 0 when none is waiting.
    char32_t highSurrogate_ = 0;

    std::map<int, std::string> fonts_;
    int defaultFont_ = 0;
    int fontNumber_ = 0;
    std::string fontName_;
    std::vector<std::optional<std::uint32_t>> colours_;
    std::uint32_t colour_ = 0;
    bool colourSet_ = false;

    RtfDocument document_;
    RtfParagraph paragraph_;
    // The format of the last run by its numbers, which appendText() compares instead of resolving
    // names for every character.
    CharState runState_;
    RtfTableCell cell_;
    RtfTableRow row_;
    std::vector<int> cellEdges_;
    bool tableOpen_ = false;
};

// Makes one paragraph per line. A line break at the very end gives a last empty paragraph: "a\n"
// becomes "a" and "", so plainText() gives the break back.
RtfDocument plainTextDocument(std::string_view text) {
    RtfDocument document;
    if (text.empty()) return document;
    RtfCharFormat editorFormat;
    // 0 instead of the default 24: the text names no size, so the editor's own applies.
    editorFormat.halfPoints = 0;
    RtfParagraph paragraph;
    paragraph.mark = editorFormat;
    auto endLine = [&] {
        document.blocks.emplace_back(std::move(paragraph));
        paragraph = RtfParagraph{};
        paragraph.mark = editorFormat;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte == '\r' || byte == '\n') {
            // "\r\n" is one line break; a lone '\r' or '\n' is one as well.
            pos += (byte == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
            endLine();
            continue;
        }
        char32_t cp = byte;
        std::size_t length = decodeUtf8(text, pos, cp);
        if (length == 0) {
            length = 1;
            cp = cp1252CodePoint(byte);
        }
        pos += length;
        if (cp < 0x20 && cp != '\t') continue;
        // The run is made with the first character that is kept, so a blank line has no runs.
        if (paragraph.runs.empty()) paragraph.runs.push_back(RtfRun{{}, editorFormat});
        appendUtf8(paragraph.runs.back().text, cp);
    }
    endLine();
    return document;
}

} // namespace

// The match is exact and at the first byte: a space before the brace makes the input plain text.
// It also assures Reader that its input opens with a group.
bool isRtf(std::string_view text) {
    return text.starts_with("{\\rtf");
}

RtfDocument readRtf(std::string_view text) {
    if (!isRtf(text)) return plainTextDocument(text);
    return Reader(text).read();
}

} // namespace zazudi::platform
