/*
 * Tells beat files apart by their first five bytes, and opens or creates the kind with a header.
 * The free function and the constructor share the same helpers, but a missing magic gives 0 in one
 * and an exception in the other. Records are counted only once the header is checked or written.
 */
#include "beats/TRawFileBeatList.h"

#include <optional>
#include <string>
#include <string_view>

#include "beats/FileMode.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"

namespace zazudi::beats {

namespace {
constexpr std::string_view magic = "VN-";
constexpr std::size_t versionDigits = 2;

// The version after the magic, or nothing when the bytes do not begin with it.
std::optional<std::int32_t> versionOf(std::string_view start) {
    if (start.substr(0, magic.size()) != magic) return std::nullopt;
    // The match above proves three bytes are there, so this substr cannot throw even without
    // digits.
    return static_cast<std::int32_t>(platform::scanInt(start.substr(magic.size(), versionDigits)));
}

std::string readStart(const platform::BinaryFile& file) {
    std::string start(magic.size() + versionDigits, '\0');
    start.resize(file.readAt(0, start.data(), start.size()));
    return start;
}
} // namespace

std::int32_t getBeatFileVersion(const std::filesystem::path& path) {
    const platform::BinaryFile file(path, platform::BinaryFile::Mode::ReadOnly);
    return versionOf(readStart(file)).value_or(0);
}

TRawFileBeatList::TRawFileBeatList(signal::TSignal* signal, std::filesystem::path path, std::int32_t mode)
    : BeatRecordFile(signal, std::move(path), mode, Layout{headerBytes, true}) {
    if (mode == OpenExisting) {
        const auto version = versionOf(readStart(file()));
        // The path parameter has been moved from, so the message asks file() for it.
        if (!version) throw platform::ZazudiError("wrong file version", file().path().string());
        version_ = static_cast<std::int16_t>(*version);
    } else {
        std::string header = platform::formatC("VN-%2d", currentVersion);
        header.resize(headerBytes, '\0');
        file().writeAt(0, header.data(), header.size());
    }
    countRecords();
}

} // namespace zazudi::beats
