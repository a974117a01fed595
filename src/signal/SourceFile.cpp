/*
 * Reads a file's bytes in order through positioned reads, keeping the position itself.
 * Construction leaves the position at byte 0 and the data size at 0, so rewind has to come before
 * the first read for reading to start at the data offset. Each successful read then moves
 * position_, which progress turns into a percentage.
 */
#include "signal/SourceFile.h"

#include <cmath>

#include "log/Traza.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"

namespace zazudi::signal {
namespace {

platform::BinaryFile openForReading(const std::filesystem::path& path) {
    try {
        return platform::BinaryFile(path, platform::BinaryFile::Mode::ReadOnly);
    } catch (const platform::ZazudiError& error) {
        throw platform::ZazudiError(platform::tr("No se pudo abrir el archivo"), error.detail());
    }
}

} // namespace

SourceFile::SourceFile(const std::filesystem::path& path, std::uint64_t dataOffset)
    : file_(openForReading(path)), dataOffset_(dataOffset) {}

void SourceFile::rewind() {
    dataSize_ = static_cast<std::int64_t>(file_.size()) - static_cast<std::int64_t>(dataOffset_);
    position_ = dataOffset_;
    atEnd_ = false;
    failed_ = false;
}

int SourceFile::progress() const noexcept {
    if (atEnd_) return 100;
    if (dataSize_ <= 0) return 0;
    const double done = static_cast<double>(static_cast<std::int64_t>(position_) - static_cast<std::int64_t>(dataOffset_));
    // Truncated to a whole percent: with data from byte 512 of a 1512-byte file, position 762
    // gives 250 of 1000 bytes, 25.
    return static_cast<int>(done * 100.0 / static_cast<double>(dataSize_));
}

int SourceFile::read(void* buffer, int n) {
    if (failed_) return -1;
    if (n <= 0) return 0;
    std::size_t got = 0;
    try {
        got = file_.readAt(position_, buffer, static_cast<std::size_t>(n));
    } catch (const platform::ZazudiError& error) {
        failed_ = true;
        log::Traza::getInstance().print(log::modules::ADQ, "Error de lectura: %s", error.detail().c_str());
        return -1;
    }
    // A read that ends exactly at the last byte returns n and leaves atEnd_ unset; the next one
    // gets 0 bytes and sets it.
    if (got < static_cast<std::size_t>(n)) atEnd_ = true;
    position_ += got;
    return static_cast<int>(got);
}

} // namespace zazudi::signal
