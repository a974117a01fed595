#pragma once

#include <cstdint>
#include <filesystem>

#include "beats/BeatRecordFile.h"

// The old ".beats" format: beat records from the first byte, without a header and without the
// pacemaker pulse (beat value 3 of a beat read from it stays unset). Read and updated in place.
namespace zazudi::beats {

class TRawFileBeatListV00 : public BeatRecordFile {
public:
    // mode: FileMode.
    TRawFileBeatListV00(signal::TSignal* signal, std::filesystem::path path, std::int32_t mode);
};

} // namespace zazudi::beats
