/*
 * Holds the parts of the field writer, matcher and reader that deal with fixed-width text, runs of
 * zeros and bounds checks.
 */
#include "platform/LittleEndian.h"

#include <algorithm>

#include "platform/Cp1252.h"

namespace zazudi::platform {

void ByteWriter::fixedText(std::string_view utf8, std::size_t width) {
    // An offset, not a pointer, because the append may move the buffer.
    const std::size_t start = bytes_.size();
    bytes_.append(width, '\0');
    writeFixedText(bytes_.data() + start, width, utf8);
}

void ByteMatcher::zeros(std::size_t count) {
    const char* stored = next(count);
    matching_ = stored != nullptr && std::all_of(stored, stored + count, [](char byte) { return byte == '\0'; });
}

void ByteMatcher::fixedText(std::string_view utf8, std::size_t width) {
    std::string field(width, '\0');
    writeFixedText(field.data(), width, utf8);
    same(field.data(), width);
}

std::string ByteReader::fixedText(std::size_t width) {
    return readFixedText(take(width), width);
}

void ByteReader::require(std::size_t count) const {
    // Comparing with what remains, not adding count to the position, keeps a huge count from
    // wrapping around.
    if (count > remaining()) throw ZazudiError(errorText_, "record ends early");
}

const char* ByteReader::take(std::size_t count) {
    // Checked before position_ moves, so a failed read consumes nothing.
    require(count);
    const char* field = bytes_.data() + position_;
    position_ += count;
    return field;
}

} // namespace zazudi::platform
