// Rich text as a study's conclusion and a phrase of the library hold it: any bytes read as RTF (or
// plain text), and what the reader made written and read again.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

using namespace zazudi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::RtfDocument document = platform::readRtf(fuzz::bytesOf(data, size));
    const std::string text = document.plainText();

    // The writer's text is ASCII without a zero byte, and keeps the text whole.
    const std::string written = platform::writeRtf(document);
    fuzz::check(std::all_of(written.begin(), written.end(),
                            [](char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; }),
                "the written RTF is not ASCII, or holds a zero byte");
    const platform::RtfDocument again = platform::readRtf(written);
    fuzz::check(again.plainText() == text, "the written RTF reads with another text");
    // Once written, a document reads back as it was: saving and opening a conclusion changes nothing.
    fuzz::check(platform::readRtf(platform::writeRtf(again)) == again, "a written document does not read back whole");
    return 0;
}
