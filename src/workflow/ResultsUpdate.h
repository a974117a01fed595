#pragma once

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::workflow {

class IAnalysisProgressPanel;

// The one way the user interface has a study's results computed: the study's results update, every
// registered analysis over the classified beats, shown on the progress panel. The panel is hidden
// again also when an analysis fails; the failure then reaches the caller with the study's
// results-valid flag as it was. Computes only: saving the study's files is the caller's.
void updateStudyResults(study::TZazudiStudy& study, IAnalysisProgressPanel& panel);

} // namespace zazudi::workflow
