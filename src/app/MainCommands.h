#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace zazudi::app {

// Every command of the main window, in the order of its menus.
enum class Command {
    FileNew,
    FileOpen,
    FileClose,
    FileSaveReport,
    FilePrintReport,
    FileOrganizer,
    FileCopyAndLoad,
    FileImport,
    FileImportLegacy,
    FileExit,
    StudyData,
    StudyUpdateResults,
    StudyReprocess,
    StudyRecalcST,
    ShowECG,
    ShowData,
    ShowCompressedECG,
    ShowClassification,
    ShowArrhythmia,
    ShowAverage,
    ShowGraphics,
    ShowTables,
    ShowEvents,
    ShowConclusion,
    ShowPR,
    ShowHRV,
    ShowQT,
    ActionNextView,
    ActionPreviousView,
    ShowReport,
    ActionShowToolbar,
    ConfigAnalysis,
    ConfigInstitutionData,
    ConfigECGGain,
    ConfigECGLeads,
    ConfigFilter,
    ConfigColorCode,
    ConfigLanguage,
    ConfigAutoUpdateResults,
    UtilClearRecorder,
    UtilDumpRecorderEvents,
    HelpContents,
    HelpIndex,
    HelpAbout,
};
inline constexpr std::size_t kCommandCount = 44;

// When a command may run (the busy state of the window aside, which stops them all).
enum class Enabling {
    Always,        // needs nothing
    StudyWindow,   // a study window is current
    StaleResults,  // a study window is current and its study's results are out of date
    Never,         // at no time
};

// One command as the menus, the toolbar and the log know it. Captions and hints are message ids
// (Spanish source texts); log lines are never translated.
struct CommandInfo {
    Command command;
    std::string_view name;         // the action's object name
    std::string_view caption;      // "&" before the accelerator letter
    std::string_view menuCaption;  // its menu item's caption where that differs, else empty
    std::string_view hint;         // "tooltip|status-bar text"; without "|" both; may be empty
    std::string_view shortcut;     // in Qt's portable key text ("Ctrl+N", "F7"); may be empty
    std::string_view logLine;      // written before the command acts; empty: it logs nothing
    Enabling enabling;
    std::string_view viewKey;      // the study-window view it shows and hides, else empty
    bool checkable;
};

// Indexed by Command.
std::span<const CommandInfo> commandTable();
const CommandInfo& commandInfo(Command command);

// The two parts of a hint: shown over a button, and in the status bar. A hint without "|" serves
// as both; only the first "|" splits.
struct HintParts {
    std::string_view tooltip;
    std::string_view statusTip;
};
HintParts splitHint(std::string_view hint);

} // namespace zazudi::app
