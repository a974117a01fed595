/*
 * Keeps the automatic-check setting and the time of the last check in a RegistryStore, without
 * contacting a server. The setters only fill members; init() needs a feed and a registry path,
 * writes the setting and, with automatic checks on, stamps the current time if a check is due.
 * checkNow() answers from started_ alone.
 */
#include "platform/OfflineUpdateChecker.h"


#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "platform/Registry.h"
#include "platform/ZazudiError.h"

namespace zazudi::platform {
namespace {

constexpr std::string_view kCheckForUpdates = "CheckForUpdates";
constexpr std::string_view kLastCheckTime = "LastCheckTime";

} // namespace

OfflineUpdateChecker::OfflineUpdateChecker() : store_(&RegistryStore::currentUser()) {}

// Only the address is kept, so the store must outlive the checker.
OfflineUpdateChecker::OfflineUpdateChecker(RegistryStore& store) : store_(&store) {}

void OfflineUpdateChecker::init() {
    if (feedUrl_.empty() || registryPath_.empty()) {
        throw ZazudiError("error iniciando el comprobador de actualizaciones",
                          feedUrl_.empty() ? "no update feed was set" : "no registry path was set");
    }
    store_->setValue(registryPath_, kCheckForUpdates, RegistryValue::dword(automaticChecks_ ? 1 : 0));
    // Set after the write, so a store that throws there leaves the checker not started.
    started_ = true;
    if (!automaticChecks_) return;
    const auto last = lastCheckTime();
    // At 23 hours 59 minutes no check is due; at exactly 24 hours one is.
    const auto now = clock().now();
    // A last check in the future (the clock was set back) counts as due, or none would run again
    // until that moment.
    if (!last || *last > now || now - *last >= kAutomaticCheckInterval) recordCheck();
}

UpdateCheckResult OfflineUpdateChecker::checkNow() {
    if (!started_) return UpdateCheckResult::NotStarted;
    return UpdateCheckResult::NoSource;
}

std::optional<std::chrono::system_clock::time_point> OfflineUpdateChecker::lastCheckTime() const {
    if (registryPath_.empty()) return std::nullopt;
    const auto value = store_->value(registryPath_, kLastCheckTime);
    // A value of another type counts as no last check, which makes init() treat one as due.
    if (!value || value->type != RegistryValue::Type::String) return std::nullopt;
    std::string text = value->data;
    // Cut at the first zero, because parseInt() refuses text with anything after the number but
    // blanks.
    if (const auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    const auto seconds = parseInt(text);
    if (!seconds) return std::nullopt;
    return std::chrono::system_clock::time_point(std::chrono::seconds(*seconds));
}

void OfflineUpdateChecker::recordCheck() {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(clock().now().time_since_epoch()).count();
    store_->setValue(registryPath_, kLastCheckTime, RegistryValue::string(formatInt(seconds)));
}

} // namespace zazudi::platform
