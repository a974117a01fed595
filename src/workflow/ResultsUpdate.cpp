/*
 * Runs the study's results update with an observer that feeds the panel, and hides the panel on
 * success and on failure alike.
 */
#include "workflow/ResultsUpdate.h"

#include "log/Traza.h"
#include "study/TZazudiStudy.h"
#include "workflow/IAnalysisProgressPanel.h"
#include "workflow/TAnalysisProgress.h"

namespace zazudi::workflow {

void updateStudyResults(study::TZazudiStudy& study, IAnalysisProgressPanel& panel) {
    log::Traza& traza = log::Traza::getInstance();
    traza.print(log::modules::GUI, "New analyzerObserver");
    TAnalysisProgress progress(panel);
    panel.showPanel();
    traza.print(log::modules::GUI, "Main.study->updateResults");
    try {
        study.updateResults(&progress);
    } catch (...) {
        // Hidden before the rethrow, so a caller that shows the error does not do it over a
        // running panel.
        panel.hidePanel();
        traza.print(log::modules::GUI, "Delete analyzerObserver");
        throw;
    }
    panel.hidePanel();
    traza.print(log::modules::GUI, "Delete analyzerObserver");
}

} // namespace zazudi::workflow
