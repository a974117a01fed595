#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"

#include "platform/Folders.h"
#include "platform/ZazudiError.h"

using namespace zazudi::platform;

namespace {
// Sets an environment variable for its scope (nullptr unsets it).
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~EnvironmentVariable() { previous_ ? ::setenv(name_, previous_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> previous_;
};
} // namespace

TEST(Folders, EnvironmentResolverFollowsXdgThenHome) {
    EnvironmentFolders resolver;
    {
        EnvironmentVariable data("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(resolver.commonAppData(), "/srv/data");
    }
    EnvironmentVariable data("XDG_DATA_HOME", nullptr);
    EnvironmentVariable home("HOME", "/home/doctor");
    EXPECT_EQ(resolver.commonAppData(), "/home/doctor/.local/share");
}

TEST(Folders, NeverFallsBackToARelativeFolder) {
    EnvironmentFolders resolver;
    EnvironmentVariable data("XDG_DATA_HOME", "relative/data");
    EnvironmentVariable home("HOME", nullptr);
    EXPECT_THROW(resolver.commonAppData(), ZazudiError);
}

TEST(Folders, DataAndLogFoldersFollowTheInstalledResolver) {
    const auto previous = setFolders(std::make_shared<RootedFolders>("/tmp/root", "/opt/bin"));
    EXPECT_EQ(dataFolder(), "/tmp/root/share/Tobris/QuenaltZazudi");
    EXPECT_EQ(logFolder(), "/tmp/root/share/Tobris/QuenaltZazudi/Traza");
    setFolders(previous);
}

// The read-only files of an installed program lie in "share/quenalt-zazudi" beside its "bin"; the
// build tree keeps them beside the program. Each row lays out a program folder and where its
// resources must be found.
TEST(Folders, ResourcesAreFoundFromTheProgramsOwnFolder) {
    struct Case {
        const char* name;
        const char* programFolder;          // below the temporary root
        std::vector<const char*> folders;   // made below the root
        const char* expected;               // below the root
        const char* file = nullptr;         // a plain file made below the root
    };
    const Case cases[] = {
        {"installed", "prefix/bin", {"prefix/bin", "prefix/share/quenalt-zazudi/locale"}, "prefix/share/quenalt-zazudi"},
        {"build tree", "build/bin", {"build/bin/locale"}, "build/bin"},
        {"a share folder of another program", "usr/bin", {"usr/bin", "usr/share/other"}, "usr/bin"},
        // A file where the folder should be is no installation.
        {"a file in its place", "opt/bin", {"opt/bin", "opt/share"}, "opt/bin", "opt/share/quenalt-zazudi"},
    };
    for (const Case& c : cases) {
        const zazudi::test::TempFolder root;
        for (const char* folder : c.folders) std::filesystem::create_directories(root / folder);
        if (c.file) std::ofstream(root / c.file) << "x";
        const RootedFolders resolver(root / "home", root / c.programFolder);
        EXPECT_EQ(resolver.resourceFolder(), root / c.expected) << c.name;
    }
}
