#include "views/ArrhythmiaEventDeletion.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "analysis/TEventList.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiStudy.h"
#include "views/ArrhythmiaCategories.h"

namespace zazudi::views {
namespace {

using analysis::TEvento;
using beats::TBeat;

bool isVentricular(const study::TZazudiStudy& study, const TBeat& beat) {
    const beats::TBeatClass* beatClass = beat.classId > 0 ? study.beatClassification->getClass(beat.classId) : nullptr;
    return beatClass && beats::TBeatClassification::findBasicType(beatClass->getLabel()) == analysis::basicTypes::V;
}

// The beat whose span holds the time, else the first beat after it. A bigeminy or trigeminy
// episode starts a few beat lengths before its first beat, often between two beats' spans.
bool beatFrom(study::TZazudiStudy& study, double timeS, TBeat& beat) {
    return study.beatList->findBeatAt(timeS, beat) || study.beatList->findBeatAfter(timeS, beat);
}

// The beats from the event's start up to (not including) the first beat at its end, each into a
// class of its own; with ventricularOnly, the V beats alone.
void moveEctopicBeats(study::TZazudiStudy& study, const TEvento& event, bool ventricularOnly, const char* uLabel) {
    const double end = event.time + event.duration;
    TBeat beat;
    if (!beatFrom(study, event.time, beat)) return;
    while (beat.time < end) {
        if (beat.time >= event.time && (!ventricularOnly || isVentricular(study, beat)))
            study.moveBeatToNewClass(beat.id, uLabel, false);
        if (!study.beatList->getNextValidBeat(beat.id, beat)) return;
    }
}

// The pause starts inside the beat before it; the first valid beat after that one with an RR of the
// pause's length ends it.
void annulPauseRR(study::TZazudiStudy& study, const TEvento& event) {
    const double end = event.time + event.duration;
    TBeat beat;
    if (!beatFrom(study, event.time, beat)) return;
    while (study.beatList->getNextValidBeat(beat.id, beat) && beat.time < end) {
        if (beat.getValue(TBeat::RR) >= event.duration) {
            study.deleteRR(beat.id, false);
            return;
        }
    }
}

// For each event, the position of the first entry of the list equal to it and not taken by an
// earlier event; the list's size for none. One sort of the list by time instead of a scan per event.
std::vector<std::size_t> matchEntries(const std::vector<TEvento>& entries, std::span<const TEvento> events) {
    std::vector<std::size_t> byTime(entries.size());
    std::iota(byTime.begin(), byTime.end(), std::size_t{0});
    std::stable_sort(byTime.begin(), byTime.end(),
                     [&entries](std::size_t a, std::size_t b) { return entries[a].time < entries[b].time; });
    std::vector<bool> taken(entries.size(), false);
    std::vector<std::size_t> matches;
    matches.reserve(events.size());
    for (const TEvento& event : events) {
        auto at = std::lower_bound(byTime.begin(), byTime.end(), event.time,
                                   [&entries](std::size_t i, double time) { return entries[i].time < time; });
        std::size_t match = entries.size();
        for (; at != byTime.end() && entries[*at].time == event.time; ++at) {
            if (!taken[*at] && entries[*at] == event) {
                match = *at;
                taken[match] = true;
                break;
            }
        }
        matches.push_back(match);
    }
    return matches;
}

// A bradycardia or tachycardia episode is found again from the same beats by every results update
// and at every opening of the study: its deletion is kept in the study's edited results and saved
// before anything changes in memory. A failing save takes the stretches back out of the store and
// reaches the caller with the list and the count untouched.
void keepDeletions(study::TZazudiEditedResults& store, const ArrhythmiaCategory& category,
                   std::span<const TEvento> events, const std::vector<std::size_t>& matches, std::size_t listSize) {
    const std::string name = std::string(category.analysis) + "/" + category.eventsKey;
    const std::vector<analysis::EventStretch> before = store.getDeletedEvents(name);
    std::vector<analysis::EventStretch> added;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const analysis::EventStretch stretch{events[i].time, events[i].duration};
        if (matches[i] == listSize || std::find(before.begin(), before.end(), stretch) != before.end()) continue;
        store.addDeletedEvent(name, stretch);
        added.push_back(stretch);
    }
    try {
        store.save();
    } catch (...) {
        for (const analysis::EventStretch& stretch : added) store.removeDeletedEvent(name, stretch);
        throw;
    }
}

} // namespace

std::size_t ArrhythmiaEventDeletion::run(study::TZazudiStudy& study, const ArrhythmiaCategory& category,
                                         std::span<const TEvento> events) {
    analysis::TEventList* list = ArrhythmiaCategories::eventsOf(study, category);
    if (!list) return 0;
    const std::vector<std::size_t> matches = matchEntries(list->events, events);
    const bool anyMatch = std::any_of(matches.begin(), matches.end(),
                                      [&list](std::size_t match) { return match != list->events.size(); });
    if (!anyMatch) return 0;
    if (category.beatEdit == ArrhythmiaBeatEdit::None && study.editedResults)
        keepDeletions(*study.editedResults, category, events, matches, list->events.size());
    const bool editsBeats = study.beatList && study.beatClassification;
    const char* uLabel = category.beatEdit == ArrhythmiaBeatEdit::Ectopic ||
                                 category.beatEdit == ArrhythmiaBeatEdit::Ventricular
                             ? beats::TBeatClassification::getBasicTypeLabel(analysis::basicTypes::U)
                             : nullptr;
    std::vector<bool> removed(list->events.size(), false);
    std::size_t count = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (matches[i] == list->events.size()) continue;
        removed[matches[i]] = true;
        ++count;
        if (!editsBeats) continue;
        switch (category.beatEdit) {
        case ArrhythmiaBeatEdit::Ectopic: moveEctopicBeats(study, events[i], false, uLabel); break;
        case ArrhythmiaBeatEdit::Ventricular: moveEctopicBeats(study, events[i], true, uLabel); break;
        case ArrhythmiaBeatEdit::Pause: annulPauseRR(study, events[i]); break;
        case ArrhythmiaBeatEdit::None: break;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list->events.size(); ++i) {
        if (removed[i]) continue;
        if (kept != i) list->events[kept] = list->events[i];
        ++kept;
    }
    list->events.erase(list->events.begin() + static_cast<std::ptrdiff_t>(kept), list->events.end());
    if (analysis::TValue* total = ArrhythmiaCategories::countOf(study, category))
        total->value = std::max(total->value - static_cast<double>(count), 0.0);
    // The hourly counts still hold the deleted events (and, for a beat edit, the beats that moved):
    // the next results update brings every figure in line.
    study.invalidateResults();
    return count;
}

int ArrhythmiaEventDeletion::rowAfter(int lastRow, int deleted, int rowCount) {
    if (rowCount <= 0) return -1;
    const int following = lastRow - deleted + 1;
    return std::clamp(following < rowCount ? following : following - 1, 0, rowCount - 1);
}

} // namespace zazudi::views
