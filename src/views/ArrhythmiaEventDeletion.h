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
// the count follows, and the deletion is made to outlast the next results update and the next
// opening of the study: the beats that made an ectopic event or a pause are edited (ectopic beats
// into one-beat U classes, the RR of the beat that ends a pause annulled), and a bradycardia or
// tachycardia episode, which no beat edit can undo, is kept in the study's edited results and saved
// at once.
class ArrhythmiaEventDeletion {
public:
    // Deletes the events (copies of entries of the category's list, in list order of the rows) and
    // returns how many entries went. An event no longer in the list (a stale row) removes, counts and
    // edits nothing. The count is lowered by the entries removed, never below 0. Beats are edited
    // without notice; then, when something went, the results are marked out of date and the
    // observers told once (the hourly counts still count what was deleted). A failing save of the
    // kept episodes throws before anything changed.
    static std::size_t run(study::TZazudiStudy& study, const ArrhythmiaCategory& category,
                           std::span<const analysis::TEvento> events);

    // The row to select in the list refilled after deleting `deleted` rows, the last of them at
    // `lastRow`: the row that followed it, or the new last row when the deleted ones reached the end;
    // -1 when the list is empty.
    static int rowAfter(int lastRow, int deleted, int rowCount);
};

} // namespace zazudi::views
