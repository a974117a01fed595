#pragma once

namespace zazudi::study {
class TZazudiEditedResults;
}

namespace zazudi::views {

enum class PauseColumnChange {
    Clear,    // every hour's pause count overridden with 0 (shown "-")
    Restore,  // every hour's pause override removed, typed ones too: the computed counts show again
};

// The pause column of the bradycardia table changed at once for hour rows 0 to rows - 1, then the
// overrides saved. When storing or saving fails, the column's overrides are put back in memory as
// they were, so the table keeps showing what the results file holds; the failure is logged and
// thrown for the caller to show.
void changePauseColumn(study::TZazudiEditedResults& edited, int rows, PauseColumnChange change);

} // namespace zazudi::views
