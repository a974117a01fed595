/*
 * Checks the fixed tables behind the main window's commands against one another and against
 * written-out expectations: the command table, the menus and the toolbar. Several cases walk
 * commandTable() and compare a whole collection at once, so an entry that is added, lost or moved
 * shows up as a difference. The last case gathers the texts of the tables through shownTexts() and
 * looks them up in the catalogues of four languages, which it reads from the program folder.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/ActionStates.h"
#include "app/MainCommands.h"
#include "app/MainMenuLayout.h"
#include "platform/MoCatalog.h"

namespace zazudi::app {
namespace {

using enum Command;

TEST(MainCommands, NamesShortcutsAndViewKeysAreEachUsedOnce) {
    std::set<std::string_view> names;
    std::set<std::string_view> shortcuts;
    std::set<std::string_view> keys;
    for (const CommandInfo& info : commandTable()) {
        // insert() gives false in second for a value already in the set, so the message names the
        // duplicate itself. Shortcuts and view keys may be empty and are then skipped, or the
        // second command without one would fail.
        EXPECT_TRUE(names.insert(info.name).second) << info.name;
        if (!info.shortcut.empty()) {
            EXPECT_TRUE(shortcuts.insert(info.shortcut).second) << info.shortcut;
        }
        if (!info.viewKey.empty()) {
            EXPECT_TRUE(viewOf(info.viewKey).has_value()) << info.viewKey;
            EXPECT_TRUE(keys.insert(info.viewKey).second) << info.viewKey;
            EXPECT_TRUE(info.checkable) << info.name;
        }
    }
    EXPECT_EQ(names.size(), kCommandCount);
    // The keys are distinct and viewOf knows each of them, so an equal count means that no view is
    // left without its command.
    EXPECT_EQ(keys.size(), kViewCount);
}

// The shortcuts of the study-bound commands do nothing without a study; the others still work.
TEST(MainCommands, ShortcutsWithoutAStudy) {
    const std::map<std::string_view, bool> enabledWithoutStudy = {
        {"Ctrl+N", true}, {"Ctrl+A", true}, {"Ctrl+O", true}, {"F1", true},
        {"Ctrl+G", false}, {"Ctrl+I", false}, {"F2", false}, {"F5", false}, {"F3", false},
        {"F4", false}, {"F7", false}, {"F8", false}, {"F9", false},
    };
    std::map<std::string_view, bool> found;
    for (const CommandInfo& info : commandTable()) {
        if (!info.shortcut.empty()) {
            found[info.shortcut] = actionState(info.command, ShellState{}).enabled;
        }
    }
    // Comparing the whole map also catches a shortcut that is new, changed or gone, not just a
    // wrong enabled state.
    EXPECT_EQ(found, enabledWithoutStudy);
}

TEST(MainCommands, CommandsThatLogNothing) {
    std::set<Command> silent;
    for (const CommandInfo& info : commandTable()) {
        if (info.logLine.empty()) {
            silent.insert(info.command);
        }
    }
    // The sets must be equal, so this fails both when a command loses its log line and when a
    // silent one gains a line.
    EXPECT_EQ(silent, (std::set<Command>{ActionNextView, ActionPreviousView, ActionShowToolbar,
                                         ConfigAutoUpdateResults, HelpContents, HelpIndex, HelpAbout}));
    // Two of the lines are spelt "fmain" and stay so: the log is compared as written.
    EXPECT_EQ(commandInfo(FileNew).logLine, "Click en fmain.Nuevo estudio");
    EXPECT_EQ(commandInfo(FileExit).logLine, "Click en fmain.Salir");
}

TEST(MainCommands, SplitHint) {
    struct Row {
        std::string_view hint, tooltip, status;
    };
    // Only the first "|" splits: "a|b|c" gives the tooltip "a" and the status text "b|c". A hint
    // without a bar serves as both texts, and one that begins with a bar has an empty tooltip.
    const Row rows[] = {
        {"Salir|Salir de la aplicación", "Salir", "Salir de la aplicación"},
        {"Vista siguiente", "Vista siguiente", "Vista siguiente"},
        {"", "", ""},
        {"a|b|c", "a", "b|c"},
        {"|status only", "", "status only"},
    };
    for (const Row& row : rows) {
        const HintParts parts = splitHint(row.hint);
        EXPECT_EQ(parts.tooltip, row.tooltip) << row.hint;
        EXPECT_EQ(parts.statusTip, row.status) << row.hint;
    }
}

// Walks the nodes depth first, so the commands come out in the order in which a user reads the
// menu, those of a submenu at the place where it hangs. Both results are added to and not reset,
// which lets the caller pass the same ones for menu after menu. Node kinds other than the three
// named here add nothing.
void collectMenuCommands(std::span<const MenuNode> nodes, std::vector<Command>& commands, int& checks) {
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuNode::Kind::Item) {
            commands.push_back(node.command);
        } else if (node.kind == MenuNode::Kind::Submenu) {
            collectMenuCommands(node.items, commands, checks);
        } else if (node.kind == MenuNode::Kind::CheckForUpdates) {
            ++checks;
        }
    }
}

TEST(MainMenuLayout, EveryCommandHasOneMenuItemInCommandOrder) {
    std::vector<Command> commands;
    int updateChecks = 0;
    for (const MenuLayout& menu : mainMenus()) {
        collectMenuCommands(menu.items, commands, updateChecks);
    }
    std::vector<Command> expected;
    for (const CommandInfo& info : commandTable()) {
        expected.push_back(info.command);
    }
    // One comparison of the two lists covers a missing item, a command listed twice and a wrong
    // order. The entry that checks for updates has no command of its own, so it is counted apart.
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(updateChecks, 1);
    EXPECT_EQ(mainMenus().size(), 6u);
}

TEST(MainMenuLayout, ToolbarButtonsAndGroups) {
    std::vector<std::vector<Command>> groups;
    for (const ToolbarButton& button : toolbarButtons()) {
        // The first button opens a group whatever its startsGroup says, because groups.back() must
        // not be called on an empty list.
        if (groups.empty() || button.startsGroup) {
            groups.emplace_back();
        }
        groups.back().push_back(button.command);
    }
    const std::vector<std::vector<Command>> expected = {
        {ShowECG, ShowData},
        {ShowCompressedECG, ShowClassification, ShowArrhythmia, ShowAverage, ShowGraphics,
         ShowTables, ShowEvents, ShowConclusion, ShowPR, ShowHRV, ShowQT},
        {ShowReport},
        {StudyData},
        {StudyUpdateResults},
    };
    EXPECT_EQ(groups, expected);
}

// The texts of the menus and the toolbar, as message ids.
std::vector<std::string> shownTexts() {
    std::vector<std::string> texts;
    for (const CommandInfo& info : commandTable()) {
        for (std::string_view text : {info.caption, info.menuCaption, info.hint}) {
            // Empty texts are left out: in a gettext catalogue the empty id belongs to the header,
            // not to a text on screen.
            if (!text.empty()) {
                texts.emplace_back(text);
            }
        }
    }
    std::vector<const MenuNode*> nodes;
    for (const MenuLayout& menu : mainMenus()) {
        texts.emplace_back(menu.title);
        for (const MenuNode& node : menu.items) {
            nodes.push_back(&node);
        }
    }
    for (const MenuNode* node : nodes) {
        for (std::string_view text : {node->title, node->hint}) {
            if (!text.empty()) {
                texts.emplace_back(text);
            }
        }
    }
    return texts;
}

// The catalogue checker finds ids in calls; these come from tables, so they are checked here, and
// a translated hint must keep its "|" where the source has one, or its tooltip swallows the
// status-bar text.
TEST(MainCommands, EveryShownTextIsTranslatedInEachLanguage) {
    // Spanish and English are looked up like the others: the ids are not assumed to be the shown
    // text in either language.
    for (const char* language : {"en", "es", "it", "pt"}) {
        const auto catalogue = platform::MoCatalog::load(test::programFolder() / "locale" / language /
                                                         "LC_MESSAGES" / "default.mo");
        for (const std::string& id : shownTexts()) {
            const std::string* translation = catalogue.find(id);
            // Must end the case, as the pointer is used on the next line.
            ASSERT_NE(translation, nullptr) << language << ": " << id;
            // Compares "has no bar" on both sides, so a bar that only the translation has fails as
            // well. Without its bar, a translated hint would go whole into both the tooltip and
            // the status text, as splitHint does with "Vista siguiente".
            EXPECT_EQ(translation->find('|') == std::string::npos, id.find('|') == std::string::npos)
                << language << ": " << id << " -> " << *translation;
        }
    }
}

} // namespace
} // namespace zazudi::app
