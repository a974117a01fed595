/*
 * Flattens a document to bare text by walking its blocks in order and appending to one string; a
 * separator goes in before an item rather than after it, so a lone block gets none.
 */
#include "platform/RtfDocument.h"

namespace zazudi::platform {
namespace {

void appendParagraph(std::string& out, const RtfParagraph& paragraph) {
    for (const RtfRun& run : paragraph.runs) out += run.text;
}

void appendParagraphs(std::string& out, const std::vector<RtfParagraph>& paragraphs) {
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) out += '\n';
        appendParagraph(out, paragraphs[i]);
    }
}

} // namespace

std::string RtfDocument::plainText() const {
    std::string out;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (b > 0) out += '\n';
        if (const auto* paragraph = std::get_if<RtfParagraph>(&blocks[b])) {
            appendParagraph(out, *paragraph);
            continue;
        }
        // A cell's own paragraphs are joined with '\n' too: a cell holding "a" and "b" beside one
        // holding "c" gives "a\nb\tc".
        const auto& rows = std::get<RtfTable>(blocks[b]).rows;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (r > 0) out += '\n';
            for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
                if (c > 0) out += '\t';
                appendParagraphs(out, rows[r].cells[c].paragraphs);
            }
        }
    }
    return out;
}

} // namespace zazudi::platform
