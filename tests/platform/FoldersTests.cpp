#include <gtest/gtest.h>

#include <cstdlib>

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
