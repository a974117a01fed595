#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

// No exception may leave a Qt slot or event handler. Every slot body runs inside guarded(): what it
// throws is caught, written to the log (module GUI) and shown to the user through the installed
// prompts; the slot then returns as if it had ended.
namespace zazudi::components {

// Runs the body; true when it ended without an exception.
bool guarded(const std::function<void()>& body);

// A slot for QObject::connect whose body runs guarded:
//   connect(action, &QAction::triggered, this, guardedSlot([this] { fileOpen(); }));
// A body that takes no arguments ignores what the signal carries.
template <typename Body>
auto guardedSlot(Body body) {
    if constexpr (std::is_invocable_v<Body>) {
        return [body = std::move(body)] { guarded(body); };
    } else {
        return [body = std::move(body)](auto&&... arguments) {
            guarded([&] { body(std::forward<decltype(arguments)>(arguments)...); });
        };
    }
}

// The handling of an exception in flight, for the few places that catch it themselves (the
// application's event dispatch): logs it and shows its message. Call it only inside a catch block.
void reportCurrentException() noexcept;

// The text the user sees for an exception: a model error's own (translated) text, any other error's
// description, and for anything else a general text.
std::string messageOfCurrentException();

} // namespace zazudi::components
