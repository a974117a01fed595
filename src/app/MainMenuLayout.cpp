/*
 * Describes the main window's menus and toolbar as constant tables, which name commands and leave
 * their captions and shortcuts to the command table. Menus are spans over arrays of nodes, and a
 * submenu node holds a span over another such array, so a reader walks the tree by recursion. The
 * arrays have static storage, which keeps the returned spans valid for the whole run.
 */
#include "app/MainMenuLayout.h"

#include <array>

namespace zazudi::app {

namespace {

using enum Command;
using Kind = MenuNode::Kind;

constexpr MenuNode item(Command command) {
    return {Kind::Item, command, {}, {}, {}, {}};
}
// FileNew only fills the command field here, as it does in the submenu and update-check nodes;
// look at the kind before reading the command.
constexpr MenuNode kSeparator{Kind::Separator, FileNew, {}, {}, {}, {}};

// Must stand before kFileItems, whose submenu node takes a span over it.
constexpr std::array kImportItems = {
    item(FileCopyAndLoad), kSeparator, item(FileImport), item(FileImportLegacy),
};

constexpr std::array kFileItems = {
    item(FileNew), item(FileOpen), item(FileClose), kSeparator,
    item(FileSaveReport), item(FilePrintReport), kSeparator,
    item(FileOrganizer),
    MenuNode{Kind::Submenu, FileNew, "&Importar",
             "Importar|Importa estudios archivados o grabaciones de otros sistemas", "MenuImport",
             kImportItems},
    kSeparator, item(FileExit),
};

constexpr std::array kStudyItems = {
    item(StudyData), item(StudyUpdateResults), item(StudyReprocess), item(StudyRecalcST),
};

constexpr std::array kViewItems = {
    item(ShowECG), item(ShowData), kSeparator,
    item(ShowCompressedECG), item(ShowClassification), item(ShowArrhythmia), item(ShowAverage),
    item(ShowGraphics), item(ShowTables), item(ShowEvents), item(ShowConclusion), item(ShowPR),
    item(ShowHRV), item(ShowQT), kSeparator,
    item(ActionNextView), item(ActionPreviousView), kSeparator,
    item(ShowReport), kSeparator,
    item(ActionShowToolbar),
};

constexpr std::array kConfigItems = {
    item(ConfigAnalysis), item(ConfigInstitutionData), item(ConfigECGGain), item(ConfigECGLeads),
    item(ConfigFilter), item(ConfigColorCode), item(ConfigLanguage), kSeparator,
    item(ConfigAutoUpdateResults),
};

constexpr std::array kUtilItems = {
    item(UtilClearRecorder), item(UtilDumpRecorderEvents),
};

constexpr std::array kHelpItems = {
    item(HelpContents),
    MenuNode{Kind::CheckForUpdates, FileNew, "Buscar Actualizaciones",
             "Buscar Actualizaciones online en la página de Quenalt", "BuscarActualizaciones1", {}},
    item(HelpIndex), item(HelpAbout),
};

constexpr std::array<MenuLayout, 6> kMenus = {{
    {"&Archivo", kFileItems},
    {"&Estudio", kStudyItems},
    {"&Ver", kViewItems},
    {"&Configurar", kConfigItems},
    {"&Utilidades", kUtilItems},
    {"A&yuda", kHelpItems},
}};

// The flags cut the row into groups of 2, 11, 1, 1 and 1 buttons. The first button needs no flag,
// and the array size has to follow when a button is added.
constexpr std::array<ToolbarButton, 16> kToolbar = {{
    {ShowECG, false}, {ShowData, false},
    {ShowCompressedECG, true}, {ShowClassification, false}, {ShowArrhythmia, false},
    {ShowAverage, false}, {ShowGraphics, false}, {ShowTables, false}, {ShowEvents, false},
    {ShowConclusion, false}, {ShowPR, false}, {ShowHRV, false}, {ShowQT, false},
    {ShowReport, true},
    {StudyData, true},
    {StudyUpdateResults, true},
}};

} // namespace

std::span<const MenuLayout> mainMenus() {
    return kMenus;
}

std::span<const ToolbarButton> toolbarButtons() {
    return kToolbar;
}

} // namespace zazudi::app
