/*
 * Hands an update checker the start-up constants, with init() last because the setters must take
 * effect before it runs.
 */
#include "platform/IUpdateChecker.h"

namespace zazudi::platform {

void setUpUpdateChecker(IUpdateChecker& checker) {
    checker.setLanguage(kUpdateCheckerLanguage);
    checker.setFeedUrl(kUpdateFeedUrl);
    checker.setRegistryPath(kUpdateRegistryPath);
    checker.setAutomaticChecks(kUpdateAutomaticChecks);
    checker.init();
}

} // namespace zazudi::platform
