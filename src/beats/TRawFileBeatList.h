#pragma once

#include <cstdint>
#include <filesystem>

#include "beats/BeatRecordFile.h"

// The current ".beats" format: a 128-byte header ("VN-", the version as two digits, "10" for files
// written now, then zero bytes) followed by the beat records, which carry the pacemaker pulse.
namespace zazudi::beats {

// The version of a beat file: the two digits after a leading "VN-", or 0 for the old headerless
// format (a file too short to tell included). Throws "error opening file".
std::int32_t getBeatFileVersion(const std::filesystem::path& path);

class TRawFileBeatList : public BeatRecordFile {
public:
    static constexpr std::int16_t currentVersion = 10;
    static constexpr std::uint64_t headerBytes = 128;

    // mode: FileMode. An existing file must begin with "VN-" ("wrong file version"); any version is
    // read, the record layout does not depend on it. A created file gets the header of version 10.
    TRawFileBeatList(signal::TSignal* signal, std::filesystem::path path, std::int32_t mode);

    std::int16_t getVersion() const { return version_; }

private:
    std::int16_t version_ = currentVersion;
};

} // namespace zazudi::beats
