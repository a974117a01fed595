#pragma once

#include <cstddef>
#include <span>

namespace zazudi::analysis {
class TEvento;
}
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::views {

struct ArrhythmiaCategory;

// Deleting arrhythmia events the physician rejects: each is taken out of its category's event list,
// the count follows, and the beats that made it are edited so that the next results update does not
// find it again (ectopic beats into one-beat U classes, the RR of the beat that ends a pause
// annulled). All in memory: the results file is written by the next results update.
class ArrhythmiaEventDeletion {
public:
    // Deletes the events (copies of entries of the category's list, in list order of the rows) and
    // returns how many entries went. An event no longer in the list (a stale row) removes, counts and
    // edits nothing. The count is lowered by the entries removed, never below 0. Beats are edited
    // without notice; then, when something went, the observers are told once: for a category whose
    // deletion edits beats the results are marked out of date as well (the totals and hourly counts
    // still count the beats that moved), for bradycardia and tachycardia they stay valid.
    static std::size_t run(study::TZazudiStudy& study, const ArrhythmiaCategory& category,
                           std::span<const analysis::TEvento> events);

    // The row to select in the list refilled after deleting `deleted` rows, the last of them at
    // `lastRow`: the row that followed it, or the new last row when the deleted ones reached the end;
    // -1 when the list is empty.
    static int rowAfter(int lastRow, int deleted, int rowCount);
};

} // namespace zazudi::views
