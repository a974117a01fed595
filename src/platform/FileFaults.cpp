/*
 * Keeps the process-wide hook in one atomic pointer, null at start.
 */
#include "platform/FileFaults.h"

#include <atomic>

namespace zazudi::platform {
namespace {
std::atomic<IFileFaultHook*> hook{nullptr};
}

// The hook is not owned and must outlive its installation.
void setFileFaultHook(IFileFaultHook* newHook) { hook.store(newHook); }

IFileFaultHook* fileFaultHook() { return hook.load(); }

} // namespace zazudi::platform
