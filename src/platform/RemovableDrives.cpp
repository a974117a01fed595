/*
 * Finds the mount points of removable drives by matching the mount table against the block
 * devices' entries in sysfs. roots() reads the table line by line, resolves each device to its
 * kernel name and keeps the mount point when isRemovable() accepts that name. The provider in use
 * is one shared pointer, read and swapped under a mutex. findFileIgnoringCase() stands apart from
 * this and searches a single folder.
 */
#include "platform/RemovableDrives.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>
#include <string>

#include "platform/AsciiText.h"
#include "platform/FileIO.h"

namespace zazudi::platform {
namespace {

std::mutex drivesMutex;
// A mount table far longer than any machine's: reading stops there instead of filling memory.
constexpr std::uint64_t kMountTableLimit = 16 * 1024 * 1024;
std::shared_ptr<const RemovableDrives> current = std::make_shared<SystemRemovableDrives>();

// The mount table writes blanks, tabs, newlines and backslashes in paths as \ooo.
std::string unescapeMountField(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash, so a shorter tail is copied as it stands.
        // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
        if (field[i] == '\\' && i + 3 < field.size() &&
            std::isdigit(static_cast<unsigned char>(field[i + 1])) &&
            std::isdigit(static_cast<unsigned char>(field[i + 2])) &&
            std::isdigit(static_cast<unsigned char>(field[i + 3]))) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// A file that cannot be opened gives an empty text, so a missing sysfs attribute simply fails the
// comparisons in isRemovable().
std::string firstLineOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

SystemRemovableDrives::SystemRemovableDrives(std::filesystem::path mountTable, std::filesystem::path blockDevices)
    : mountTable_(std::move(mountTable)), blockDevices_(std::move(blockDevices)) {}

std::vector<std::filesystem::path> SystemRemovableDrives::roots() const {
    const std::string table = readWholeFile(mountTable_, kMountTableLimit);
    std::vector<std::filesystem::path> result;
    std::size_t lineStart = 0;
    while (lineStart < table.size()) {
        std::size_t lineEnd = table.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = table.size();
        const std::string_view line(table.data() + lineStart, lineEnd - lineStart);
        // Moved on before the checks below, since each of their continues would otherwise read the
        // same line again.
        lineStart = lineEnd + 1;
        const std::size_t deviceEnd = line.find(' ');
        if (deviceEnd == std::string_view::npos) continue;
        const std::size_t pointEnd = line.find(' ', deviceEnd + 1);
        const std::string device = unescapeMountField(line.substr(0, deviceEnd));
        // Skips filesystems without a device node, such as proc and tmpfs.
        if (device.rfind("/dev/", 0) != 0) continue;
        // /dev/disk/by-label/... and the like name the device through a link.
        std::error_code error;
        const std::filesystem::path resolved = std::filesystem::canonical(device, error);
        const std::string name = (error ? std::filesystem::path(device) : resolved).filename().string();
        if (!isRemovable(name)) continue;
        // Fields are unescaped only after the split, because a decoded blank would look like a
        // separator.
        result.emplace_back(unescapeMountField(line.substr(deviceEnd + 1, pointEnd - deviceEnd - 1)));
    }
    // unique() drops only neighbouring duplicates, so the sort must come first.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

bool SystemRemovableDrives::isRemovable(std::string_view deviceName) const {
    if (deviceName.empty() || deviceName == "." || deviceName == "..") return false;
    std::error_code error;
    // Entries here are links into the device tree; the resolved path shows the disk above a
    // partition and the bus it hangs on.
    const std::filesystem::path device = std::filesystem::canonical(blockDevices_ / deviceName, error);
    if (error) return false;
    // A partition's flags and card type are those of its disk, one folder up.
    const std::filesystem::path disk =
        std::filesystem::exists(device / "partition", error) ? device.parent_path() : device;
    if (firstLineOf(disk / "removable") == "1") return true;
    if (device.string().find("/usb") != std::string::npos) return true;
    // Memory soldered to the board is also named mmcblk, but its type reads "MMC".
    return disk.filename().string().rfind("mmcblk", 0) == 0 && firstLineOf(disk / "device" / "type") == "SD";
}

const RemovableDrives& removableDrives() {
    const std::lock_guard guard(drivesMutex);
    return *current;
}

std::shared_ptr<const RemovableDrives> setRemovableDrives(std::shared_ptr<const RemovableDrives> drives) {
    const std::lock_guard guard(drivesMutex);
    // After the swap the parameter holds the previous provider, which is handed back to the
    // caller.
    std::swap(current, drives);
    return drives;
}

std::optional<std::filesystem::path> findFileIgnoringCase(const std::filesystem::path& folder, std::string_view name) {
    std::error_code error;
    std::optional<std::filesystem::path> found;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        std::error_code typeError;
        if (!equalIgnoringCase(entry, name) || !it->is_regular_file(typeError)) continue;
        if (entry == name) return it->path();
        // Folder order is unspecified, so the smallest name is kept: for "a.Txt", "A.TXT" wins
        // over "a.txt".
        if (!found || entry < found->filename().string()) found = it->path();
    }
    return found;
}

} // namespace zazudi::platform
