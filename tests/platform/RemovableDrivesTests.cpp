/*
 * Checks which mounted folders are reported as removable drives and how a file is found in a
 * folder whatever the case of its name. The drives are worked out from two inputs, a mount table
 * and a class/block folder, so the tests supply both: a small sysfs goes with either a table
 * written as text or the kernel's own, read in a child process that has mounts of its own. The
 * other tests swap the installed drives for fixed folders and look up names in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/FileIO.h"
#include "platform/RemovableDrives.h"
#include "platform/ZazudiError.h"

using namespace zazudi;
namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& file, const std::string& text) {
    // An ofstream does not create folders: without this the open would fail and the text would be
    // dropped without an error.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A small sysfs: block devices below devices/, reached through links in class/block as the
// kernel lays them out.
class FakeSystem {
public:
    // A disk below the bus path, with one partition "<disk><suffix>1".
    void addDisk(const std::string& busPath, const std::string& disk, const std::string& partitionSuffix,
                 const std::string& removable, const std::string& cardType = "") {
        const fs::path diskFolder = root_ / "devices" / busPath / "block" / disk;
        writeText(diskFolder / "removable", removable + "\n");
        // Without a card type the file is not made at all, so the disks on USB and ata have no
        // type to read.
        if (!cardType.empty()) writeText(diskFolder / "device" / "type", cardType + "\n");
        // The suffix follows the device names: sdb with an empty one gives sdb1, mmcblk0 with "p"
        // gives mmcblk0p1.
        const std::string partition = disk + partitionSuffix + "1";
        writeText(diskFolder / partition / "partition", "1\n");
        fs::create_directories(root_ / "class" / "block");
        // Resolving the link leads to the real folder, whose path holds the bus the disk hangs on.
        // The partition's link below leads one level deeper, so its parent folder is the disk with
        // the removable flag.
        fs::create_directory_symlink(diskFolder, root_ / "class" / "block" / disk);
        fs::create_directory_symlink(diskFolder / partition, root_ / "class" / "block" / partition);
    }
    platform::SystemRemovableDrives drives(const std::string& mounts) const {
        writeText(root_ / "mounts", mounts);
        return drivesOf(root_ / "mounts");
    }
    platform::SystemRemovableDrives drivesOf(const fs::path& mountTable) const {
        return platform::SystemRemovableDrives(mountTable, root_ / "class" / "block");
    }

private:
    test::TempFolder folder_;
    // Built from folder_, which therefore has to stay declared before it.
    fs::path root_ = folder_.path();
};

} // namespace

TEST(SystemRemovableDrives, KeepsRemovableUsbAndSdCardFilesystemsInPathOrder) {
    FakeSystem system;
    // Each disk is a case of its own. sdb counts for its USB path although its flag is 0, sdc for
    // its flag although it is on ata, and sda has neither. Of the two cards, the one of type SD
    // counts and the one of type MMC does not.
    system.addDisk("pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0", "sdb", "", "0");
    system.addDisk("pci0000:00/0000:00:17.0/ata3/host2/target2:0:0/2:0:0:0", "sdc", "", "1");
    system.addDisk("pci0000:00/0000:00:1f.0/ata1/host0/target0:0:0/0:0:0:0", "sda", "", "0");
    system.addDisk("pci0000:00/0000:00:1c.0/0000:02:00.0/rtsx_pci_sdmmc.0/mmc_host/mmc0/mmc0:aaaa", "mmcblk0", "p",
                   "0", "SD");
    system.addDisk("platform/soc/mmc1/mmc_host/mmc1/mmc1:0001", "mmcblk1", "p", "0", "MMC");
    // The table mixes in sources that are no devices, \040 for a space, a line given twice and a
    // partition that the sysfs does not have. The expected folders appear once each, unescaped and
    // sorted by path, not in the order of the table.
    const auto drives = system.drives(
        "/dev/sda1 / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sdb1 /media/ana/CARD\\040ONE vfat rw 0 0\n"
        "/dev/mmcblk1p1 /boot ext4 rw 0 0\n"
        "/dev/sdc1 /media/ana/STICK vfat rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "/dev/mmcblk0p1 /media/ana/SD exfat rw 0 0\n"
        "/dev/sdc1 /media/ana/STICK vfat rw 0 0\n"
        "/dev/sdx1 /mnt/gone vfat rw 0 0");
    EXPECT_EQ(drives.roots(), (std::vector<fs::path>{"/media/ana/CARD ONE", "/media/ana/SD", "/media/ana/STICK"}));
}

TEST(SystemRemovableDrives, UnreadableMountTableIsAnError) {
    test::TempFolder folder;
    // Building the object with a missing table must still work: the error belongs to roots().
    const platform::SystemRemovableDrives drives(folder / "missing", folder.path());
    EXPECT_THROW(drives.roots(), platform::ZazudiError);
}

// The kernel's mount table, as the workstation reads it: a card mounted in a mount namespace of the
// test's own, on a tmpfs that names a USB disk's partition as its source, at a udisks-like mount
// point whose name the table escapes. The disk's flags come from a small sysfs of the test's.
TEST(SystemRemovableDrives, FindsACardInTheKernelsMountTable) {
    FakeSystem system;
    system.addDisk("pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0", "sdz", "", "1");
    test::TempFolder media;
    const fs::path card = media / "ana" / "CARD ONE";
    fs::create_directories(card);
    // Kept apart from 0 and 1, with which the child reports found and not found, so that a machine
    // that forbids the mount leads to a skip and not to a failure.
    constexpr int kNoNamespace = 77;
    // The mount is made in a child process, so it disappears with the child's namespace and the
    // test process keeps its own mounts.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on every path, so it neither goes on with the remaining tests
    // nor runs destructors for what the parent still uses.
    if (child == 0) {
        // The order matters: first a mount namespace of its own, then all mounts made private so
        // that nothing spreads back to the machine, and only then the new mount.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("/dev/sdz1", card.c_str(), "tmpfs", 0, "size=1m") != 0) {
            ::_exit(kNoNamespace);
        }
        writeText(card / "ZAZUDI.ECG", "recording");
        const std::vector<fs::path> roots = system.drivesOf("/proc/self/mounts").roots();
        // The comparison comes first and guards the rest: front() is reached only when there is
        // exactly the one expected folder.
        const bool found = roots == std::vector<fs::path>{card} &&
                           platform::findFileIgnoringCase(roots.front(), "zazudi.ecg") == card / "ZAZUDI.ECG";
        ::_exit(found ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this is settled before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace) {
        GTEST_SKIP() << "this machine allows no mount namespace (unshare and mount need CAP_SYS_ADMIN)";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the card mounted at " << card << " was not found";
}

TEST(RemovableDrives, TestsInstallTheirOwnFolders) {
    const auto fixed = std::make_shared<platform::FixedRemovableDrives>(std::vector<fs::path>{"/b", "/a"});
    // The installed drives are shared by the whole process, so the previous ones are kept and put
    // back for the tests that follow. The fixed folders come back in the order given, /b before
    // /a, without sorting.
    const auto previous = platform::setRemovableDrives(fixed);
    EXPECT_EQ(platform::removableDrives().roots(), (std::vector<fs::path>{"/b", "/a"}));
    platform::setRemovableDrives(previous);
}

TEST(FindFileIgnoringCase, PrefersTheExactSpellingThenTheFirstInByteOrder) {
    test::TempFolder folder;
    EXPECT_EQ(platform::findFileIgnoringCase(folder.path(), "ZAZUDI.ECG"), std::nullopt);
    fs::create_directory(folder / "Zazudi.ECG");  // a folder never counts
    writeText(folder / "zazudi.ecg", "x");
    writeText(folder / "Zazudi.ecg", "x");
    // Neither file is spelt as asked, so byte order decides: "Z" is 0x5A and "z" is 0x7A. The
    // folder Zazudi.ECG would come earlier still if folders counted.
    EXPECT_EQ(platform::findFileIgnoringCase(folder.path(), "ZAZUDI.ECG"), folder / "Zazudi.ecg");
    writeText(folder / "ZAZUDI.ECG", "x");
    EXPECT_EQ(platform::findFileIgnoringCase(folder.path(), "ZAZUDI.ECG"), folder / "ZAZUDI.ECG");
    // A missing folder gives the same empty answer as a missing file, not an exception.
    EXPECT_EQ(platform::findFileIgnoringCase(folder / "missing", "ZAZUDI.ECG"), std::nullopt);
}
