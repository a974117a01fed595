/*
 * Holds the process's one message interface behind a mutex; it must not be set to null, because
 * userMessages dereferences it.
 */
#include "platform/UserMessages.h"

#include <mutex>

namespace zazudi::platform {
namespace {
std::mutex messagesMutex;
std::shared_ptr<IUserMessages> current = std::make_shared<SilentUserMessages>();
} // namespace

IUserMessages& userMessages() {
    const std::lock_guard guard(messagesMutex);
    // The lock covers only this lookup: the reference does not keep the interface alive after
    // setUserMessages replaces it.
    return *current;
}

std::shared_ptr<IUserMessages> setUserMessages(std::shared_ptr<IUserMessages> messages) {
    const std::lock_guard guard(messagesMutex);
    std::swap(current, messages);
    return messages;
}

} // namespace zazudi::platform
