/*
 * Keeps a window's flags, numbers and placement as named values under one registry key, made of
 * the application key and a section. Reads go through readValue, which accepts a number or a text,
 * while writes store text only. The object holds a plain pointer to the store and caches nothing,
 * so the store must outlive it.
 */
#include "platform/WindowPreferences.h"

#include <climits>

#include "platform/LittleEndian.h"
#include "platform/Numbers.h"

namespace zazudi::platform {

WindowPreferences::WindowPreferences(RegistryStore& store, std::string section)
    : store_(&store), keyPath_(std::string(kApplicationKey) + "\\" + section) {}

WindowPreferences::WindowPreferences(std::string section)
    : WindowPreferences(RegistryStore::currentUser(), std::move(section)) {}

std::optional<std::int32_t> WindowPreferences::readValue(std::string_view name) const {
    const auto value = store_->value(keyPath_, name);
    if (!value) return std::nullopt;
    if (value->type == RegistryValue::Type::DWord && value->data.size() == 4) return getInt32(value->data.data());
    if (value->type == RegistryValue::Type::String) {
        // The text is read up to the first zero byte, or whole if there is none, so "120" gives
        // 120 with or without a terminator.
        const auto number = parseInt(value->data.substr(0, value->data.find('\0')));
        // Checked before the narrowing cast: "3000000000" counts as no value and the caller's
        // fallback applies.
        if (number && *number >= INT32_MIN && *number <= INT32_MAX) return static_cast<std::int32_t>(*number);
    }
    return std::nullopt;
}

bool WindowPreferences::readFlag(std::string_view name, bool fallback) const {
    const auto number = readValue(name);
    return number ? *number != 0 : fallback;
}

void WindowPreferences::writeFlag(std::string_view name, bool value) const {
    store_->setValue(keyPath_, name, RegistryValue::string(value ? "1" : "0"));
}

std::int32_t WindowPreferences::readNumber(std::string_view name, std::int32_t fallback) const {
    return readValue(name).value_or(fallback);
}

void WindowPreferences::writeNumber(std::string_view name, std::int32_t value) const {
    store_->setValue(keyPath_, name, RegistryValue::string(formatInt(value)));
}

std::optional<WindowPreferences::Placement> WindowPreferences::readPlacement() const {
    const auto left = readValue("Left");
    const auto top = readValue("Top");
    const auto width = readValue("Width");
    const auto height = readValue("Height");
    // All four numbers must be there, or the caller gets nothing rather than half a rectangle.
    // Left and Top may be negative, as on a screen to the left of the main one.
    if (!left || !top || !width || !height || *width < 1 || *height < 1) return std::nullopt;
    Placement placement{*left, *top, *width, *height, WindowState::Normal};
    // A missing state compares unequal, so it leaves Normal, as does any number other than
    // Maximized.
    if (readValue("WindowState") == static_cast<std::int32_t>(WindowState::Maximized))
        placement.state = WindowState::Maximized;
    return placement;
}

void WindowPreferences::writePlacement(const Placement& placement) const {
    writeNumber("Left", placement.left);
    writeNumber("Top", placement.top);
    writeNumber("Width", placement.width);
    writeNumber("Height", placement.height);
    writeNumber("WindowState", static_cast<std::int32_t>(placement.state));
}

} // namespace zazudi::platform
