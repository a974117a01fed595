#pragma once

#include "platform/FileFaults.h"

namespace zazudi::test {

// Installs a file-fault hook for the scope, and removes it however the scope ends.
class InstalledFileFaultHook {
public:
    explicit InstalledFileFaultHook(platform::IFileFaultHook& hook) { platform::setFileFaultHook(&hook); }
    ~InstalledFileFaultHook() { platform::setFileFaultHook(nullptr); }
    InstalledFileFaultHook(const InstalledFileFaultHook&) = delete;
    InstalledFileFaultHook& operator=(const InstalledFileFaultHook&) = delete;
};

} // namespace zazudi::test
