#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zazudi::views {

// The descriptions the event editor has accepted, offered again in its drop-down list, kept in
// "EVENTDESCRIPTIONS.AC" in the data folder: one description a line, every line ended by CR LF, in
// Windows-1252 without a byte-order mark. A file that begins with a UTF-8 or UTF-16 byte-order mark
// is read in that encoding and written back in it. The list is sorted without regard to case (an
// empty description first) and holds no two items equal but for case; a file written elsewhere is
// taken as it is, sorted.
class EventDescriptionHistory {
public:
    static constexpr const char* kFileName = "EVENTDESCRIPTIONS.AC";

    // An empty folder (no data folder known): the list is never read nor written.
    explicit EventDescriptionHistory(std::filesystem::path folder);

    // The file's lines replace the list; without the file the list stays as it is. A file that
    // cannot be read throws its read error, the list unchanged.
    void reload();
    const std::vector<std::string>& items() const noexcept { return items_; }
    // Whether an item equals the description but for case (an empty item for the empty text).
    bool contains(std::string_view description) const;
    // A description not yet listed takes its sorted place and the whole list replaces the file, in
    // one step: true when written. False, nothing written, when it was listed already or there is
    // no folder. A write that fails throws "error writing file" and leaves the list and the file as
    // they were, so that the next attempt writes again.
    bool remember(std::string_view description);
    // Empty without a folder.
    std::filesystem::path file() const;

private:
    enum class Encoding { Cp1252, Utf8, Utf16LittleEndian, Utf16BigEndian };

    std::filesystem::path folder_;
    std::vector<std::string> items_;  // UTF-8
    Encoding encoding_ = Encoding::Cp1252;
};

} // namespace zazudi::views
