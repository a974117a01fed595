#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/IUpdateChecker.h"

// The workstation's one update checker. It opens no connection: there is no release feed to read,
// so a check asked for answers that there is nothing to check against, never that the installed
// release is the newest. What the checker keeps stands
// in the current user's registry below the path it is given, as the Windows library kept it:
//   "CheckForUpdates"  DWord 1 or 0: the automatic-checks setting of the last start;
//   "LastCheckTime"    text, seconds since 1970 (UTC) of the last check, automatic or asked for.
// With automatic checks on, init() checks when the last check is a day old or more (or never ran).
namespace zazudi::platform {

class RegistryStore;

class OfflineUpdateChecker : public IUpdateChecker {
public:
    // The state goes to the given store; the default constructor uses the current user's.
    OfflineUpdateChecker();
    explicit OfflineUpdateChecker(RegistryStore& store);

    static constexpr std::chrono::hours kAutomaticCheckInterval{24};

    void setLanguage(std::string_view language) override { language_ = language; }
    void setFeedUrl(std::string_view url) override { feedUrl_ = url; }
    void setRegistryPath(std::string_view keyPath) override { registryPath_ = keyPath; }
    void setAutomaticChecks(bool on) override { automaticChecks_ = on; }
    // Throws a ZazudiError when the feed or the registry path is missing, or the state cannot be
    // written.
    void init() override;
    UpdateCheckResult checkNow() override;

    bool started() const noexcept { return started_; }
    const std::string& language() const noexcept { return language_; }
    const std::string& feedUrl() const noexcept { return feedUrl_; }
    // When the last check ran, as kept under the registry path; nothing when none is kept or the
    // value is not a time.
    std::optional<std::chrono::system_clock::time_point> lastCheckTime() const;

private:
    void recordCheck();

    RegistryStore* store_;
    std::string language_;
    std::string feedUrl_;
    std::string registryPath_;
    bool automaticChecks_ = false;
    bool started_ = false;
};

} // namespace zazudi::platform
