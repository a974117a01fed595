#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Registry.h"

// The preferences a window keeps between runs, in the current user's registry below the program's
// key, one section (subkey) per window: "Software\Tobris\Quenalt Zazudi 3\MainForm" holds the main
// window's "ShowToolbar" and "AutoUpdateResults".
//
// Reading: a missing value gives the default; a text value is read as a whole integer (a text that is
// not one gives the default); a 32-bit integer value is taken as it is; a flag is any non-zero number.
// Writing: flags as the text "1" or "0", numbers as their decimal text, so the file reads as the
// Windows program's ini-style store wrote it. A damaged registry file throws its ZazudiError (the
// store has kept the file aside; the next call starts afresh).
namespace zazudi::platform {

class WindowPreferences {
public:
    static constexpr const char* kApplicationKey = "Software\\Tobris\\Quenalt Zazudi 3";

    enum class WindowState : std::int32_t { Normal = 0, Minimized = 1, Maximized = 2 };

    // Where a window stood: its frame's left-top corner and size in pixels, and its state.
    struct Placement {
        std::int32_t left = 0, top = 0, width = 0, height = 0;
        WindowState state = WindowState::Normal;
        bool operator==(const Placement&) const = default;
    };

    // The section of one window below the program's key of the given store.
    WindowPreferences(RegistryStore& store, std::string section);
    // The same in the current user's store.
    explicit WindowPreferences(std::string section);

    bool readFlag(std::string_view name, bool fallback) const;
    void writeFlag(std::string_view name, bool value) const;
    std::int32_t readNumber(std::string_view name, std::int32_t fallback) const;
    void writeNumber(std::string_view name, std::int32_t value) const;

    // "Left", "Top", "Width", "Height" and "WindowState". Nothing unless all four corners and sizes
    // read as numbers and the size is at least 1 × 1; a state outside the three gives Normal, and a
    // window is never brought back minimised (it would look like a start that failed).
    std::optional<Placement> readPlacement() const;
    void writePlacement(const Placement& placement) const;

private:
    std::optional<std::int32_t> readValue(std::string_view name) const;

    RegistryStore* store_;
    std::string keyPath_;
};

} // namespace zazudi::platform
