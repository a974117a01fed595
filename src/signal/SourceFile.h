#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/FileIO.h"

namespace zazudi::signal {

// The sequential reading that every file-backed recording source shares: the data from a byte
// offset to the end of the file, an end condition that, like a stream's, is seen only once a
// read has run into it, and read errors that end the reading instead of reading as the end.
class SourceFile {
public:
    // Opens the file for reading, positioned at byte 0; throws the translation of "No se pudo
    // abrir el archivo".
    SourceFile(const std::filesystem::path& path, std::uint64_t dataOffset);

    const std::filesystem::path& path() const noexcept { return file_.path(); }

    void rewind();
    bool hasData() const noexcept { return !atEnd_; }
    int progress() const noexcept;
    // Up to n bytes; 0 at the end; -1 on a read error (logged), again on every later read until
    // rewind.
    int read(void* buffer, int n);

private:
    platform::BinaryFile file_;
    std::uint64_t dataOffset_;
    std::int64_t dataSize_ = 0;
    std::uint64_t position_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
};

} // namespace zazudi::signal
