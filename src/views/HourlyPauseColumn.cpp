/*
 * Overrides or frees the whole pause column as one step that either reaches the file or is undone
 * in memory. It copies the present overrides, changes every row and saves; an exception on the way
 * puts the copy back before it goes on to the caller.
 */
#include "views/HourlyPauseColumn.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/AnalysisNames.h"
#include "log/Traza.h"
#include "study/TZazudiEditedResults.h"

namespace zazudi::views {

namespace {

// Must equal the analysis/key name under which the table looks up its overrides, or the column
// would not change.
const std::string kPauseName = std::string(analysis::analysisNames::pause) + "/PAUSE_COUNT_PER_HOUR";

} // namespace

void changePauseColumn(study::TZazudiEditedResults& edited, int rows, PauseColumnChange change) {
    const bool clear = change == PauseColumnChange::Clear;
    std::vector<std::optional<double>> before;
    // A negative row count would become a huge size here; clamped to 0, it leaves the loops idle.
    before.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    for (int hour = 0; hour < rows; ++hour) {
        // An empty entry means no override, which must stay distinct from an override of 0 when
        // the column is put back.
        before.push_back(edited.hasGroupValue(kPauseName, hour)
                             ? std::optional<double>(edited.getGroupValue(kPauseName, hour))
                             : std::nullopt);
    }
    log::Traza& trace = log::Traza::getInstance();
    try {
        for (int hour = 0; hour < rows; ++hour) {
            if (clear) {
                // A stored 0 hides the computed count; removing the override would bring that
                // count back.
                edited.setGroupValue(kPauseName, hour, 0.0);
            } else {
                edited.removeGroupValue(kPauseName, hour);
            }
        }
        edited.save();
    } catch (...) {
        // Covers all rows, including those not yet changed when the exception came; for them it
        // rewrites the same state.
        for (int hour = 0; hour < rows; ++hour) {
            const std::optional<double>& value = before[static_cast<std::size_t>(hour)];
            if (value) {
                edited.setGroupValue(kPauseName, hour, *value);
            } else {
                edited.removeGroupValue(kPauseName, hour);
            }
        }
        trace.printText(log::modules::GUI, clear ? "Error al eliminar todos los eventos de Pausas de la tabla"
                                                 : "Error al restablecer todos los eventos de Pausas de la tabla");
        throw;
    }
    trace.printText(log::modules::GUI, clear ? "Se eliminaron los eventos de Pausas de la tabla"
                                             : "Se restablecieron los eventos de Pausas de la tabla");
}

} // namespace zazudi::views
