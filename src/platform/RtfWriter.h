#pragma once

#include <string>

#include "platform/RtfDocument.h"

namespace zazudi::platform {

// Writes the document as RTF that the Windows rich-text editor and readRtf read back alike: ASCII
// only (other characters as \'hh of Windows-1252, else \uN with '?' for readers without Unicode),
// a font table of the fonts used and a colour table of the colours used, bullets in the editor's
// own form. Lines end in LF alone: the XML files that store conclusions and phrases read CR LF as
// LF, and the text must read back byte for byte. The text ends with the root group's '}': there
// is no terminating zero byte to drop.
std::string writeRtf(const RtfDocument& document);

} // namespace zazudi::platform
