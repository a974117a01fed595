#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// Where a recorder's memory card may be: the root folders of the mounted removable drives. One
// provider for the whole process; tests install one with their own folders.
namespace zazudi::platform {

class RemovableDrives {
public:
    virtual ~RemovableDrives() = default;
    // The mount points, sorted by path, each once. Throws a ZazudiError when the list of mounted
    // filesystems cannot be read.
    virtual std::vector<std::filesystem::path> roots() const = 0;
};

// The mounted filesystems of the mount table whose block device is removable, on USB, or an SD
// card in a card reader. Built-in readers often report "not removable", so the device's bus and
// card type are looked at as well as the removable flag.
class SystemRemovableDrives : public RemovableDrives {
public:
    explicit SystemRemovableDrives(std::filesystem::path mountTable = "/proc/self/mounts",
                                   std::filesystem::path blockDevices = "/sys/class/block");
    std::vector<std::filesystem::path> roots() const override;

private:
    bool isRemovable(std::string_view deviceName) const;

    std::filesystem::path mountTable_;
    std::filesystem::path blockDevices_;
};

// A fixed list of folders, searched in the order given.
class FixedRemovableDrives : public RemovableDrives {
public:
    explicit FixedRemovableDrives(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}
    std::vector<std::filesystem::path> roots() const override { return roots_; }

private:
    std::vector<std::filesystem::path> roots_;
};

const RemovableDrives& removableDrives();
// Replaces the process's provider; returns the previous one.
std::shared_ptr<const RemovableDrives> setRemovableDrives(std::shared_ptr<const RemovableDrives> drives);

// The regular file in the folder whose name equals name without regard to ASCII letter case (the
// recorder writes FAT names, which Linux may show in either case): the exact spelling first,
// otherwise the first match in byte order. Nothing when there is none or the folder cannot be read.
std::optional<std::filesystem::path> findFileIgnoringCase(const std::filesystem::path& folder, std::string_view name);

} // namespace zazudi::platform
