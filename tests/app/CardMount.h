#pragma once

#include <filesystem>
#include <string>

// A memory card as a Linux desktop mounts one, inside a mount namespace of this process's own:
// a USB disk's partition (/dev/sdz1, described by a small sysfs mounted over /sys/class/block)
// mounted at /media/<user>/ZAZUDI. The workstation's own removable-drive provider then finds it
// in the kernel's mount table, as it finds a real card.
namespace zazudi::test {

// Enters a private user and mount namespace (a plain mount namespace for root) and puts the
// card's sysfs and an empty /media in place. Must run before the process starts a thread. False
// when the machine allows no namespace; nothing was changed then.
bool enterCardNamespace(std::string& why);

class CardMount {
public:
    // Mounts a fresh card holding a copy of the recording file.
    explicit CardMount(const std::filesystem::path& recording);
    ~CardMount();
    CardMount(const CardMount&) = delete;
    CardMount& operator=(const CardMount&) = delete;

    const std::filesystem::path& root() const noexcept { return root_; }

private:
    std::filesystem::path root_;
};

} // namespace zazudi::test
