#include "platform/FormatSettings.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace zazudi::platform {

namespace {

// Every set ever published stays alive, so a reference handed out earlier never dangles. The
// settings change at start-up and when the user changes the regional settings: a handful of sets.
struct Published {
    std::mutex mutex;
    std::vector<std::unique_ptr<const FormatSettings>> sets;
    std::atomic<const FormatSettings*> current{nullptr};

    Published() {
        sets.push_back(std::make_unique<const FormatSettings>());
        current.store(sets.back().get(), std::memory_order_release);
    }
};

Published& published() {
    static Published instance;
    return instance;
}

} // namespace

const FormatSettings& formatSettings() { return *published().current.load(std::memory_order_acquire); }

const FormatSettings& formatSettingsOr(const FormatSettings* own) { return own != nullptr ? *own : formatSettings(); }

void setFormatSettings(const FormatSettings& settings) {
    Published& all = published();
    const std::lock_guard lock(all.mutex);
    all.sets.push_back(std::make_unique<const FormatSettings>(settings));
    all.current.store(all.sets.back().get(), std::memory_order_release);
}

} // namespace zazudi::platform
