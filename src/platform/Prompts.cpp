/*
 * Keeps the process's current prompts behind a mutex and reduces the simple questions to calls of
 * message(). Until others are installed, SilentPrompts answers them through closedBoxAnswer.
 * setPrompts and ScopedPrompts change the user messages and `current` in two separate steps, and
 * the mutex covers only the second.
 */
#include "platform/Prompts.h"

#include <mutex>
#include <utility>

namespace zazudi::platform {
namespace {
std::mutex promptsMutex;
std::shared_ptr<IPrompts> current = std::make_shared<SilentPrompts>();
} // namespace

void IPrompts::showError(const std::string& text) {
    message(MessageKind::Error, text, MessageButton::Ok, MessageButton::Ok);
}

void IPrompts::showInformation(const std::string& text) {
    message(MessageKind::Information, text, MessageButton::Ok, MessageButton::Ok);
}

bool IPrompts::confirm(const std::string& text) {
    // With SilentPrompts the answer to Yes | No is No, so an unattended confirm gives false.
    return message(MessageKind::Confirmation, text, MessageButton::Yes | MessageButton::No, MessageButton::Yes) ==
           MessageButton::Yes;
}

MessageButton SilentPrompts::message(MessageKind, const std::string&, MessageButtons buttons, MessageButton) {
    return closedBoxAnswer(buttons);
}

MessageButton closedBoxAnswer(MessageButtons buttons) {
    if (buttons.has(MessageButton::Cancel)) return MessageButton::Cancel;
    if (buttons.has(MessageButton::No)) return MessageButton::No;
    for (const MessageButton button : {MessageButton::Ok, MessageButton::Yes, MessageButton::Abort,
                                       MessageButton::Retry, MessageButton::Ignore}) {
        if (buttons.has(button)) return button;
    }
    return MessageButton::Ok;
}

// The lock covers the lookup alone: the reference holds no ownership, so it must not be kept past
// a replacement of the prompts.
IPrompts& prompts() {
    const std::lock_guard guard(promptsMutex);
    return *current;
}

std::shared_ptr<IPrompts> setPrompts(std::shared_ptr<IPrompts> prompts) {
    // Must come before the swap, after which `prompts` holds the previous ones.
    setUserMessages(prompts);
    const std::lock_guard guard(promptsMutex);
    std::swap(current, prompts);
    return prompts;
}

ScopedPrompts::ScopedPrompts(std::shared_ptr<IPrompts> prompts) {
    previousMessages_ = setUserMessages(prompts);
    const std::lock_guard guard(promptsMutex);
    previous_ = std::exchange(current, std::move(prompts));
}

ScopedPrompts::~ScopedPrompts() {
    {
        // The inner block lets the mutex go before setUserMessages is called.
        const std::lock_guard guard(promptsMutex);
        current = std::move(previous_);
    }
    setUserMessages(std::move(previousMessages_));
}

} // namespace zazudi::platform
