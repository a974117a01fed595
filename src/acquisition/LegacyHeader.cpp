/*
 * Reads the fixed block at the start of a recording and deals it out to the header's fields by
 * walking one list of pointers and widths.
 */
#include "acquisition/LegacyHeader.h"

#include <array>
#include <cstring>
#include <exception>

#include "platform/FileIO.h"

namespace zazudi::acquisition {
namespace {

struct Field {
    char* bytes;
    std::size_t width;
};

template <std::size_t Width>
Field field(char (&bytes)[Width]) {
    return {bytes, Width};
}

std::array<Field, 12> fieldsOf(LegacyHeader& h) {
    // The order must be the file's: each offset is the sum of the widths before it, so
    // recordingTime starts at byte 11 and patientName at 17.
    return {field(h.recordingDate),   field(h.recordingTime), field(h.patientName), field(h.address),
            field(h.city),            field(h.phoneNumber),   field(h.institutionName), field(h.hospitalID),
            field(h.gender),          field(h.patientAge),    field(h.patientWeight),   field(h.doctorName)};
}

} // namespace

bool readLegacyHeader(const std::filesystem::path& file, LegacyHeader& header) {
    // Cleared before the file is opened, so a failed read leaves empty texts.
    std::memset(&header, 0, sizeof header);
    std::array<char, kLegacyHeaderBytes> bytes{};
    try {
        const platform::BinaryFile source(file, platform::BinaryFile::Mode::ReadOnly);
        source.readAt(0, bytes.data(), bytes.size());
    } catch (const std::exception&) {
        return false;
    }
    std::size_t offset = 0;
    for (const Field& f : fieldsOf(header)) {
        std::memcpy(f.bytes, bytes.data() + offset, f.width);
        f.bytes[f.width - 1] = '\0';
        offset += f.width;
    }
    return true;
}

} // namespace zazudi::acquisition
