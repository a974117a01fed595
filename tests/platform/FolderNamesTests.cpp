/*
 * Lists a folder holding files, folders and links through FolderNames and compares names and kinds
 * with a fixed table, then checks the error for a path that cannot be listed. The caller draws
 * names with next() until it returns none, and the kind queries refer to the name drawn last.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "TestSupport.h"
#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/FolderNames.h"

using zazudi::platform::FileError;
using zazudi::platform::FolderNames;

// Every entry once, with the kind the listing gives: itself a regular file, or leading to one.
TEST(FolderNames, ListsEveryEntryWithItsKind) {
    const zazudi::test::TempFolder folder;
    zazudi::platform::replaceFileAtomically(folder / "00000001.study", "study");
    std::filesystem::create_directory(folder / "sub");
    std::filesystem::create_symlink(folder / "00000001.study", folder / "link");
    std::filesystem::create_symlink(folder / "none", folder / "dangling");
    std::filesystem::create_symlink(folder / "sub", folder / "folderLink");

    std::map<std::string, std::pair<bool, bool>> listed;
    FolderNames names(folder.path());
    while (const auto name = names.next()) {
        // emplace reports false for a name already in the map, so an entry listed twice fails
        // here.
        EXPECT_TRUE(listed.emplace(*name, std::pair{names.isRegularFile(), names.leadsToRegularFile()}).second);
    }
    // The first flag judges the entry itself, the second what it leads to. A link to a file is
    // {false, true}; a dangling one is {false, false} and must not stop the listing.
    const std::map<std::string, std::pair<bool, bool>> expected{{"00000001.study", {true, true}},
                                                                {"sub", {false, false}},
                                                                {"link", {false, true}},
                                                                {"dangling", {false, false}},
                                                                {"folderLink", {false, false}}};
    EXPECT_EQ(listed, expected);
}

TEST(FolderNames, AFolderThatCannotBeListedThrowsNamingIt) {
    const zazudi::test::TempFolder root;
    zazudi::platform::replaceFileAtomically(root / "file", "x");
    for (const auto& [name, systemError] : {std::pair{"missing", ENOENT}, std::pair{"file", ENOTDIR}}) {
        SCOPED_TRACE(name);
        try {
            FolderNames names(root / name);
            // Unlike FAIL, this does not return, so the second path is still tried.
            ADD_FAILURE() << "listed";
        } catch (const FileError& error) {
            EXPECT_EQ(error.path(), root / name);
            EXPECT_EQ(error.systemError(), systemError);
            EXPECT_EQ(error.target(), FileError::Target::Folder);
        }
    }
}
