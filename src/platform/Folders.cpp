/*
 * Works out the folders for settings, data, runtime files and resources, either from environment
 * variables or below one given root. A process-wide resolver, guarded by a mutex, answers the free
 * functions, so replacing it with setFolders() moves the data and log folders together. The base
 * class builds the data and resource folders from the virtual ones, which lets a new resolver
 * supply just the four basic locations.
 */
#include "platform/Folders.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>

#include "platform/ZazudiError.h"

namespace zazudi::platform {
namespace {

std::filesystem::path fromEnvironment(const char* variable, const char* belowHome) {
    // An unset, empty or relative value counts as absent, and HOME is tried next under the same
    // test.
    if (const char* value = std::getenv(variable); value && *value && std::filesystem::path(value).is_absolute()) {
        return value;
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home || !std::filesystem::path(home).is_absolute()) {
        throw ZazudiError("no se puede determinar la carpeta de datos",
                          std::string("neither ") + variable + " nor HOME is an absolute folder");
    }
    return std::filesystem::path(home) / belowHome;
}

std::mutex resolverMutex;
std::shared_ptr<const FolderResolver> current = std::make_shared<EnvironmentFolders>();

} // namespace

std::filesystem::path EnvironmentFolders::commonAppData() const {
    return fromEnvironment("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path EnvironmentFolders::userConfig() const {
    return fromEnvironment("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path EnvironmentFolders::userRuntime() const {
    if (const char* value = std::getenv("XDG_RUNTIME_DIR"); value && *value && std::filesystem::path(value).is_absolute()) {
        return value;
    }
    // Built on userConfig(), so this fallback follows XDG_CONFIG_HOME and can throw when HOME is
    // unusable too.
    return userConfig() / "Tobris" / "run";
}

std::filesystem::path EnvironmentFolders::programFolder() const {
    std::error_code error;
    // The link names the running executable itself, so the answer depends neither on the working
    // directory nor on how the program was started.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw ZazudiError("no se puede determinar la carpeta del programa", error.message());
    return executable.parent_path();
}

RootedFolders::RootedFolders(std::filesystem::path root, std::filesystem::path programFolder)
    : root_(std::move(root)), programFolder_(std::move(programFolder)) {}

std::filesystem::path RootedFolders::commonAppData() const { return root_ / "share"; }
std::filesystem::path RootedFolders::userConfig() const { return root_ / "config"; }
std::filesystem::path RootedFolders::userRuntime() const { return root_ / "run"; }
std::filesystem::path RootedFolders::programFolder() const { return programFolder_; }

const FolderResolver& folders() {
    const std::lock_guard guard(resolverMutex);
    return *current;
}

std::shared_ptr<const FolderResolver> setFolders(std::shared_ptr<const FolderResolver> resolver) {
    const std::lock_guard guard(resolverMutex);
    // After the swap the parameter holds the former resolver, which the caller gets back and can
    // install again later.
    std::swap(current, resolver);
    return resolver;
}

std::filesystem::path FolderResolver::dataFolder() const { return commonAppData() / "Tobris" / "QuenaltZazudi"; }

std::filesystem::path FolderResolver::resourceFolder() const {
    const std::filesystem::path program = programFolder();
    const std::filesystem::path installed = (program / ZAZUDI_RESOURCES_FROM_PROGRAM).lexically_normal();
    std::error_code error;
    // With the error code given, a missing or unreadable folder yields false instead of throwing,
    // and the program's own folder is used.
    if (std::filesystem::is_directory(installed, error)) return installed;
    return program;
}

std::filesystem::path dataFolder() { return folders().dataFolder(); }

std::filesystem::path logFolder() { return dataFolder() / "Traza"; }

} // namespace zazudi::platform
