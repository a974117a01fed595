#pragma once

#include <span>
#include <string_view>

#include "app/MainCommands.h"

namespace zazudi::app {

// One line of a menu: a command's item, a separator, a submenu, or the update check (a menu item
// of its own that no command stands behind).
struct MenuNode {
    enum class Kind { Item, Separator, Submenu, CheckForUpdates };
    Kind kind;
    Command command;                  // Item only
    std::string_view title;           // Submenu and CheckForUpdates: message id
    std::string_view hint;            // Submenu and CheckForUpdates: message id "tooltip|status"
    std::string_view name;            // Submenu and CheckForUpdates: object name
    std::span<const MenuNode> items;  // Submenu only
};

struct MenuLayout {
    std::string_view title;  // message id with its accelerator
    std::span<const MenuNode> items;
};

// The six menus of the main window, left to right.
std::span<const MenuLayout> mainMenus();

// The toolbar's buttons, left to right; a group after the first starts with a small gap.
struct ToolbarButton {
    Command command;
    bool startsGroup;
};
std::span<const ToolbarButton> toolbarButtons();

} // namespace zazudi::app
