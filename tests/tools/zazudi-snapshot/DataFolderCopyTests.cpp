/*
 * Copies small data folders made on the spot and compares the result with the source. One test
 * covers what is copied, what is left out and the rights of the copy; the other covers the two
 * refusals.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

#include "DataFolderCopy.h"
#include "TestSupport.h"
#include "platform/FileIO.h"
#include "platform/ZazudiError.h"

using namespace zazudi;
using test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Creates missing parents first, so nested paths can be written in one call.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace

TEST(DataFolderCopy, CopiesTheStudyFilesButNotTheLogNorLinks) {
    TempFolder folder;
    const fs::path data = folder / "data";
    write(data / "STUDIES", "index");
    write(data / "00000001.study", "study");
    // The explicit length keeps the leading zero byte, which would otherwise end the string at
    // once.
    write(data / "00000001.ecg", std::string("\0\x01\x80", 3));
    write(data / "archive" / "nested" / "a.zip", "zip");
    write(data / "Traza" / "TrazaAplicacion_2026-12-14.txt", "log");
    write(folder / "outside.txt", "secret");
    fs::create_symlink(folder / "outside.txt", data / "link.txt");
    // Points at the folder that holds both source and copy, so following it would lead the copy
    // back into itself.
    fs::create_directory_symlink(folder.path(), data / "up");
    ::chmod(data.c_str(), 0755);

    tools::copyDataFolder(data, folder / "copy");

    const fs::path copy = folder / "copy";
    EXPECT_EQ(platform::readWholeFile(copy / "STUDIES"), "index");
    EXPECT_EQ(platform::readWholeFile(copy / "00000001.ecg"), std::string("\0\x01\x80", 3));
    EXPECT_EQ(platform::readWholeFile(copy / "archive" / "nested" / "a.zip"), "zip");
    EXPECT_FALSE(fs::exists(copy / "Traza"));
    // Looks at the link itself; a plain exists() follows links and would miss a dangling one.
    EXPECT_FALSE(fs::exists(fs::symlink_status(copy / "link.txt")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(copy / "up")));
    EXPECT_TRUE(test::entriesNotOwnerOnly(copy).empty());
    // The source is as it was.
    EXPECT_EQ(platform::readWholeFile(data / "Traza" / "TrazaAplicacion_2026-12-14.txt"), "log");
}

TEST(DataFolderCopy, RefusesAMissingSourceAndAnExistingTarget) {
    TempFolder folder;
    fs::create_directory(folder / "data");
    fs::create_directory(folder / "there");
    EXPECT_THROW(tools::copyDataFolder(folder / "missing", folder / "copy"), platform::ZazudiError);
    // The refusal must come without leaving an empty target behind.
    EXPECT_FALSE(fs::exists(folder / "copy"));
    EXPECT_THROW(tools::copyDataFolder(folder / "data", folder / "there"), platform::ZazudiError);
}
