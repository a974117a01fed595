/*
 * Maps an analysis pass onto a progress bar: begin sets the range against which progress then
 * checks each count.
 */
#include "workflow/TAnalysisProgress.h"

#include <algorithm>

#include "workflow/IProgressBar.h"

namespace zazudi::workflow {

void TAnalysisProgress::begin(int total) {
    bar_.setRange(0, std::max(total, 0));
    bar_.setPosition(0);
}

void TAnalysisProgress::progress(int count) {
    if (count <= bar_.getMaximum()) bar_.setPosition(count);
}

} // namespace zazudi::workflow
