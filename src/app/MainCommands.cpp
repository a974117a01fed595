/*
 * Holds, as data fixed at compile time, what the menus, toolbar and log need to know of a command:
 * its texts, its shortcut, the condition that enables it and the view it toggles, if any. A row's
 * position is its command's enumerator value, so a lookup is a single array access with no search,
 * and a compile-time check stops the build once that order breaks. The rows hold no behaviour: the
 * command rules fetch a row for its log line and view key and act on their own. Hints stay in one
 * piece in the table and are cut in two on request.
 */
#include "app/MainCommands.h"

#include <array>

namespace zazudi::app {

namespace {

using enum Command;
using enum Enabling;

// clang-format off
constexpr std::array<CommandInfo, kCommandCount> kCommands = {{
    {FileNew, "FileNew", "&Nuevo estudio", "",
     "Nuevo estudio|Crea un nuevo estudio a partir de una grabación", "Ctrl+N",
     "Click en fmain.Nuevo estudio", Always, "", false},
    {FileOpen, "FileOpen", "&Abrir estudio", "",
     "Abrir estudio|Abre un estudio existente para revisión/edición", "Ctrl+A",
     "Click en fMain.Abrir Estudio", Always, "", false},
    {FileClose, "FileClose", "&Cerrar estudio", "",
     "Cerrar estudio|Cierra el estudio corriente", "",
     "Click en fMain.Cerrar Estudio", StudyWindow, "", false},
    {FileSaveReport, "FileSaveReport", "&Guardar informe", "",
     "Guardar informe|Guarda el informe correspondiente al estudio en un archivo", "Ctrl+G",
     "Click en fMain.Guardar informe", StudyWindow, "", false},
    {FilePrintReport, "FilePrintReport", "&Imprimir informe", "",
     "Imprimir informe|Imprime el informe correspondiente al estudio", "Ctrl+I",
     "Click en fMain.Imprimir informe", StudyWindow, "", false},
    {FileOrganizer, "FileOrganizer", "&Organizador de estudios", "",
     "Organizador de estudios|Permite archivar estudios, recuperar estudios archivados y eliminar "
     "estudios del sistema", "Ctrl+O",
     "Click en fMain.Organizador de estudios", Always, "", false},
    {FileCopyAndLoad, "FileCopyAndLoad", "Importar desde Carpeta...", "", "", "",
     "Click en fMain.Importar desde carpeta", Always, "", false},
    {FileImport, "FileImport", "Grabaciones de QUENALT Zazudi 3",
     "Grabaciones de QUENALT Zazudi 3 ...", "Importar grabación de QUENALT Zazudi 3", "",
     "Click en fMain.Importar estudio Zazudi 3", Always, "", false},
    {FileImportLegacy, "FileImportLegacy", "Grabaciones de QUENALT Zazudi 2.xx...", "",
     "Importar grabación de QUENALT Zazudi 2.xx", "",
     "Click en fMain.Importar estudio Zazudi 2", Always, "", false},
    {FileExit, "FileExit", "Salir", "", "Salir|Salir de la aplicación", "",
     "Click en fmain.Salir", Always, "", false},

    {StudyData, "StudyData", "Datos del estudio", "Datos del estudio...",
     "Datos del estudio|Revisar/modificar los datos del estudio", "F2",
     "Click en fMain.Datos del estudio", StudyWindow, "", false},
    {StudyUpdateResults, "StudyUpdateResults", "Actualizar resultados", "",
     "Actualizar resultados|Recalcular los resultados del estudio (requerido después de editar "
     "los latidos clasificados)", "F5",
     "Click en fMain.Actualizar resultados", StaleResults, "", false},
    {StudyReprocess, "StudyReprocess", "Reprocesar", "",
     "Reprocesar|Procesar todo el estudio nuevamente (se perderán los cambios realizados)", "",
     "Click en fMain.Reprocesar", StudyWindow, "", false},
    {StudyRecalcST, "StudyRecalcST", "Recalcular mediciones ST", "",
     "Recalcular mediciones ST|Recalcular las mediciones de desnivel y pendiente ST manualmente",
     "", "Click en fMain.Recalcular mediciones ST", StudyWindow, "", false},

    {ShowECG, "ShowECG", "ECG", "",
     "ECG|Ver el electrocardiograma (24/48 horas en una sola tira)", "F3",
     "Click en fMain.ECG", StudyWindow, "ecg", true},
    {ShowData, "ShowData", "Datos del latido", "",
     "Datos del latido|Ver información del latido seleccionado", "F4",
     "Click en fMain.Datos del latido", StudyWindow, "data", true},
    {ShowCompressedECG, "ShowCompressedECG", "ECG comprimido", "",
     "ECG comprimido|Ver el ECG en formato comprimido (24/48 horas en varias tiras por página)", "",
     "Click en fMain.ECG comprimido", StudyWindow, "compressedEcg", true},
    {ShowClassification, "ShowClassification", "Morfologías", "",
     "Morfologías|Ver los latidos agrupados según sus características", "",
     "Click en fMain.Morfologias", StudyWindow, "classification", true},
    {ShowArrhythmia, "ShowArrhythmia", "Arritmias", "",
     "Arritmias|Ver los eventos de arritmia encontrados en el estudio", "",
     "Click en fMain.Arritmias", StudyWindow, "arrhythmia", true},
    {ShowAverage, "ShowAverage", "Latido promediado", "",
     "Latido promediado|Ver latido promediado", "",
     "Click en fMain.Latido promedio", StudyWindow, "average", true},
    {ShowGraphics, "ShowGraphics", "Gráficos", "",
     "Gráficos|Ver las tendencias e histogramas de los resultados del estudio", "",
     "Click en fMain.Graficos", StudyWindow, "graphics", true},
    {ShowTables, "ShowTables", "Tablas", "",
     "Tablas|Ver las tablas de 24/48 horas con los resultados del estudio", "",
     "Click en fMain.Tablas", StudyWindow, "tables", true},
    {ShowEvents, "ShowEvents", "Eventos", "",
     "Eventos|Ver los eventos ocurridos durante la grabación", "",
     "Click en fMain.Eventos", StudyWindow, "events", true},
    {ShowConclusion, "ShowConclusion", "Conclusiones del estudio", "",
     "Conclusiones del estudio|Editar las conclusiones del estudio", "",
     "Click en fMain.Conclusiones", StudyWindow, "conclusion", true},
    {ShowPR, "ShowPR", "Análisis PR", "", "Análisis PR|Ver el análisis de intervalo PR", "",
     "Click en fMain.Analisis PR", StudyWindow, "pr", true},
    {ShowHRV, "ShowHRV", "Análisis HRV", "",
     "Análisis HRV|Ver el análisis de variabilidad de la frecuencia cardíaca", "",
     "Click en fMain.Analisis HRV", StudyWindow, "hrv", true},
    {ShowQT, "ShowQT", "Análisis QT", "", "Análisis QT|Ver el análisis de intervalo QT", "",
     "Click en fMain.Analisis QT", StudyWindow, "qt", true},
    {ActionNextView, "ActionNextView", "Vista siguiente", "", "Vista siguiente", "F7", "",
     StudyWindow, "", false},
    {ActionPreviousView, "ActionPreviousView", "Vista anterior", "", "Vista anterior", "F8", "",
     StudyWindow, "", false},
    {ShowReport, "ShowReport", "Informe", "", "Informe|Ver presentación preliminar del informe",
     "F9", "Click en fMain.Informe", StudyWindow, "report", true},
    {ActionShowToolbar, "ActionShowToolbar", "Barra de herramientas", "",
     "Barra de herramientas|Ver/ocultar Barra de herramientas", "", "", Always, "", true},

    {ConfigAnalysis, "ConfigAnalysis", "Parámetros de análisis", "Parámetros de análisis...",
     "Parámetros de análisis|Modificar los parámetros de análisis del ECG", "",
     "Click en fMain.Parametros de analisis", Always, "", false},
    {ConfigInstitutionData, "ConfigInstitutionData", "Datos institucionales",
     "Datos institucionales...",
     "Datos institucionales|Modificar los datos institucionales que aparecen en el informe", "",
     "Click en fMain.Datos institucionales", Always, "", false},
    {ConfigECGGain, "ConfigECGGain", "Ganancia del ECG", "Ganancia del ECG...",
     "Ganancia del ECG|Modificar la ganancia por defecto de la señal de ECG", "",
     "Click en fMain.Ganancia del ECG", Always, "", false},
    {ConfigECGLeads, "ConfigECGLeads", "Derivaciones del ECG", "Derivaciones del ECG...",
     "Derivaciones del ECG|Modificar las derivaciones por defecto de la señal de ECG", "",
     "Click en fMain.Derivaciones del ECG", Always, "", false},
    {ConfigFilter, "ConfigFilter", "Filtros de ECG", "Filtros de ECG...",
     "Filtros de ECG|Modificar los filtros de visualización del ECG", "",
     "Click en fMain.Filtros de ECG", Always, "", false},
    {ConfigColorCode, "ConfigColorCode", "Colores de latidos", "Colores de latidos...",
     "Colores de latidos|Modificar la asignación de colores a latidos según tipo", "",
     "Click en fMain.Colores de latidos", Always, "", false},
    {ConfigLanguage, "ConfigLanguage", "Lenguaje", "Lenguaje...",
     "Lenguaje|Modificar el lenguaje de la aplicación o del informe", "",
     "Click en fMain.Lenguaje", Always, "", false},
    {ConfigAutoUpdateResults, "ConfigAutoUpdateResults", "Actualizar resultados automáticamente", "",
     "Actualizar resultados automáticamente|Actualizar los resultados del estudio automáticamente "
     "al cambiar vistas o editar", "", "", Always, "", true},

    {UtilClearRecorder, "UtilClearRecorder", "Borrar grabadora", "Borrar tarjeta SD...",
     "Borrar grabadora|Borrar los datos de la grabadora conectada", "",
     "Click en fMain.Borrar tarjeta SD", Always, "", false},
    {UtilDumpRecorderEvents, "UtilDumpRecorderEvents", "Descargar eventos de grabadora",
     "Descargar eventos de tarjeta SD...",
     "Descargar eventos de grabadora|Obtener los eventos marcados por el paciente de la grabadora "
     "conectada y agregarlos al estudio activo", "",
     "Click en fMain.Descargar eventos de la tarjeta SD", StudyWindow, "", false},

    {HelpContents, "HelpContents", "&Contenido", "", "Contenido|Contenido de la ayuda", "F1", "",
     Always, "", false},
    {HelpIndex, "HelpIndex", "&Indice", "", "Indice|Indice de la ayuda", "", "", Never, "", false},
    {HelpAbout, "HelpAbout", "&Acerca de...", "", "Acerca de...|Información de la aplicación", "",
     "", Always, "", false},
}};
// clang-format on

constexpr bool tableInCommandOrder() {
    // Walks the slots the array really has, kCommandCount of them, and not just the rows written
    // out. A row left out at the end is noticed too: its slot is filled with zero values, its
    // command reads as FileNew (0), and 0 does not equal the last index, 43.
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        // Compares the row's own command with its position. With the FileOpen row missing, slot 1
        // would hold FileClose, whose value is 2, and the check fails there. Two rows swapped or
        // one row repeated fail in the same way, since no value can match two positions.
        if (static_cast<std::size_t>(kCommands[i].command) != i) {
            return false;
        }
    }
    // Every slot carries its own index as its command, so the rows cover the values 0 to 43 once
    // each.
    return true;
}
// Turns a misplaced row into a build error instead of a menu item with another command's text and
// log line. It looks at the rows alone: an enumerator added after HelpAbout needs both its row and
// a higher kCommandCount, because the check does not see the enumerator by itself. A row too many
// for the count is already refused by the array's initializer.
static_assert(tableInCommandOrder(), "the command table is indexed by Command");

} // namespace

// Gives a view of the table itself, not a copy. The array lives as long as the program and its
// texts are string literals, so the span and the string views in it can be kept without regard to
// lifetime. Because of the checked order, a loop index over the span can be cast back to its
// Command.
std::span<const CommandInfo> commandTable() {
    return kCommands;
}

// Finds the row by using the enumerator as an index: FileClose is 2 and reads the third row,
// StudyData is 10 and reads the eleventh. The access is not range-checked, so the argument must be
// a declared enumerator; a number of 44 or more cast to Command would read past the array. The
// reference stays valid for the whole run.
const CommandInfo& commandInfo(Command command) {
    return kCommands[static_cast<std::size_t>(command)];
}

// Cuts the text without copying it: both parts are views into the characters the caller passed.
// That text must outlive the result, so a hint held in a temporary string has to be stored before
// it is split. The table's own hints are literals and meet this by themselves.
HintParts splitHint(std::string_view hint) {
    const auto bar = hint.find('|');
    if (bar == std::string_view::npos) {
        // An empty hint, such as the one of FileCopyAndLoad, also comes this way and gives two
        // empty parts, so callers need no test for it beforehand.
        return {hint, hint};
    }
    // For "Salir|Salir de la aplicación" the bar is at 5: the first five characters become the
    // tooltip and the status text starts at 6, the bar itself going to neither. A hint that ends
    // in its bar gives an empty status text and does not throw, since substr accepts a start equal
    // to the length. With "a|b|c" the status text is "b|c".
    return {hint.substr(0, bar), hint.substr(bar + 1)};
}

} // namespace zazudi::app
