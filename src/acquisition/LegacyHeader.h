#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/Cp1252.h"

namespace zazudi::acquisition {

// The recordings of the earlier product generation: one file per recording, a header of twelve
// fixed-width text fields (Windows-1252, each ended by a NUL), bytes 235 to 2699 unused, then the
// frames: 3 channels, one signed byte per sample, 100 frames per second, from byte 2700 on.
constexpr std::size_t kLegacyHeaderBytes = 235;
constexpr int kLegacyDataOffset = 2700;
constexpr int kLegacyChannels = 3;
constexpr int kLegacySamplingRateHz = 100;

// The header as the file holds it, field by field in file order; each field keeps at most its width
// minus one bytes and ends in a NUL. Take the texts out with legacyText.
struct LegacyHeader {
    char recordingDate[11];  // "dd-mm-yyyy"
    char recordingTime[6];   // "hh:mm"
    char patientName[33];
    char address[33];
    char city[33];
    char phoneNumber[17];
    char institutionName[25];
    char hospitalID[11];
    char gender[11];
    char patientAge[11];
    char patientWeight[11];
    char doctorName[33];
};
static_assert(sizeof(LegacyHeader) == kLegacyHeaderBytes, "the fields lie back to back as in the file");

// Clears the header, reads the twelve fields in order and forces a NUL into the last byte of each.
// A file shorter than the header leaves the fields it does not reach empty; any file that opens and
// reads is accepted. False when the file cannot be opened or read.
bool readLegacyHeader(const std::filesystem::path& file, LegacyHeader& header);

// A field's text in UTF-8, up to its NUL.
template <std::size_t Width>
std::string legacyText(const char (&field)[Width]) {
    return platform::readFixedText(field, Width);
}

} // namespace zazudi::acquisition
