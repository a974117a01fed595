#pragma once

#include <string_view>

#include "platform/RtfDocument.h"

namespace zazudi::platform {

// Reads rich text as the Windows rich-text editor writes it: paragraphs with alignment and bullets,
// tables, fonts, sizes, bold, italic, underline, colours, \'hh characters of Windows-1252 and \uN
// characters. Other destinations (style sheet, document information, pictures, objects, headers)
// are skipped whole. Reading never fails and never throws:
// - text that does not start with "{\rtf" is plain text, one paragraph per line;
// - a document cut short keeps everything before the cut (groups left open are closed, a control
//   word or \'hh the cut splits is dropped), and nothing after the root group counts;
// - \binN skips at most the bytes that are left.
// Bytes of 0x80 and above that form valid UTF-8 are read as UTF-8, others as Windows-1252.
RtfDocument readRtf(std::string_view text);

// Whether the text is an RTF document rather than plain text.
bool isRtf(std::string_view text);

} // namespace zazudi::platform
