#include "CardMount.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pwd.h>
#include <sched.h>
#include <stdexcept>
#include <sys/mount.h>
#include <unistd.h>

namespace zazudi::test {
namespace {

namespace fs = std::filesystem;

// The partition the card's filesystem names as its source: no such device exists, so the
// workstation reads its flags from the sysfs below and finds no link in /dev to follow.
constexpr const char* kCardDevice = "/dev/sdz1";
// Where udisks2 puts a USB card reader's disk: below a USB port, with a SCSI host in between.
constexpr const char* kUsbDiskPath =
    "devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdz";

std::string userName;

bool writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    return static_cast<bool>(out.flush());
}

// The uid and gid maps must be written before anything else the new user namespace allows.
bool mapUserToRoot(uid_t uid, gid_t gid) {
    return writeText("/proc/self/setgroups", "deny") &&
           writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

void mountOrThrow(const char* source, const fs::path& target, const char* options) {
    if (::mount(source, target.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0) {
        throw std::runtime_error("mount " + target.string() + ": " + std::strerror(errno));
    }
}

} // namespace

bool enterCardNamespace(std::string& why) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    const char* user = std::getenv("USER");
    const passwd* entry = ::getpwuid(uid);
    userName = user && *user ? user : entry ? entry->pw_name : "user";
    if (uid != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !mapUserToRoot(uid, gid)) {
            why = std::string("no user and mount namespace (") + std::strerror(errno) + ")";
            return false;
        }
    } else if (::unshare(CLONE_NEWNS) != 0) {
        why = std::string("no mount namespace (") + std::strerror(errno) + ")";
        return false;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("the mounts cannot be made private (") + std::strerror(errno) + ")";
        return false;
    }
    try {
        mountOrThrow("sysfs-of-the-walk", "/sys/class/block", "size=1m,mode=0755");
        const fs::path disk = fs::path("/sys/class/block") / kUsbDiskPath;
        fs::create_directories(disk / "sdz1");
        writeText(disk / "removable", "1\n");
        writeText(disk / "sdz1" / "partition", "1\n");
        fs::create_directory_symlink(disk, "/sys/class/block/sdz");
        fs::create_directory_symlink(disk / "sdz1", "/sys/class/block/sdz1");
        mountOrThrow("media-of-the-walk", "/media", "size=1m,mode=0755");
    } catch (const std::exception& error) {
        why = error.what();
        return false;
    }
    return true;
}

CardMount::CardMount(const fs::path& recording) : root_(fs::path("/media") / userName / "ZAZUDI") {
    fs::create_directories(root_);
    mountOrThrow(kCardDevice, root_, "size=64m,mode=0755");
    fs::copy_file(recording, root_ / "ZAZUDI.ECG");
}

CardMount::~CardMount() { ::umount2(root_.c_str(), MNT_DETACH); }

} // namespace zazudi::test
