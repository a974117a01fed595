#pragma once

#include <string_view>

// The update checker, in place of the Windows program's update library: start-up hands it its
// settings and starts it; the menu command asks it to check now. The checker never shows anything
// itself: the caller turns the answer into a message.
namespace zazudi::platform {

enum class UpdateCheckResult {
    NoUpdate,        // the installed release is the newest
    UpdateAvailable, // a newer release is offered
    NotStarted,      // init() has not run (or failed): nothing was checked
    NoSource,        // no release source is set up to check against: nothing was checked
};

class IUpdateChecker {
public:
    virtual ~IUpdateChecker() = default;

    // Settings taken before init().
    virtual void setLanguage(std::string_view language) = 0;
    virtual void setFeedUrl(std::string_view url) = 0;
    // The key, below the current user's registry, where the checker keeps its state.
    virtual void setRegistryPath(std::string_view keyPath) = 0;
    virtual void setAutomaticChecks(bool on) = 0;
    // Starts the checker with the settings given; throws a ZazudiError when it cannot.
    virtual void init() = 0;

    // Checks at once, on the user's request; throws a ZazudiError when its state cannot be kept.
    virtual UpdateCheckResult checkNow() = 0;
};

// What start-up hands the checker. The checker's own windows speak Spanish whatever the
// application's language. The feed's host lies in the reserved ".invalid" domain, so that no
// build of the workstation reaches out to a server that is not the product's; its path stays.
inline constexpr std::string_view kUpdateCheckerLanguage = "es";
inline constexpr std::string_view kUpdateFeedUrl = "https://updates.quenalt.invalid/software/zazudi/appcast.xml";
inline constexpr std::string_view kUpdateRegistryPath = "SOFTWARE\\Tobris\\Quenalt Zazudi 3\\WinSparkle";
inline constexpr bool kUpdateAutomaticChecks = true;

// The start-up's set-up, in its fixed order: language, feed, registry path, automatic checks, then
// init(). A failure of any step throws through, and the later steps do not run.
void setUpUpdateChecker(IUpdateChecker& checker);

} // namespace zazudi::platform
