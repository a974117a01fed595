/*
 * Opens headerless beat files by giving the base a zero-byte header, then counts records.
 */
#include "beats/TRawFileBeatListV00.h"

namespace zazudi::beats {

TRawFileBeatListV00::TRawFileBeatListV00(signal::TSignal* signal, std::filesystem::path path, std::int32_t mode)
    : BeatRecordFile(signal, std::move(path), mode, Layout{0, false}) {
    countRecords();
}

} // namespace zazudi::beats
