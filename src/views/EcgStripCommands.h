#pragma once

#include <set>
#include <string>
#include <vector>

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::views {

struct EventEditorFields;

// What the strip's popup menu enables when it opens, from the selection and the current beat.
struct EcgPopupState {
    bool reclassifyClass = false;
    bool reclassifyBeat = false;
    bool deleteBeat = false;
    bool restoreBeat = false;
    bool plural = false;  // several beats: the captions speak of beats
};

// The beat, class and RR edits of the ECG strip, on the study's own operations: each command tells
// the study's observers once (the beat and reclassify commands always, the class and RR commands
// when they changed something) and writes its log lines. The selection is walked in ascending id
// order; the current beat is -1 for none. GUI thread; no widget.
class EcgStripCommands {
public:
    explicit EcgStripCommands(study::TZazudiStudy& study) : study_(study) {}

    // Each selected beat becomes a false beat (resp. a beat again); the walk stops at the first beat
    // that cannot be read. The results are marked out of date once, even for an empty selection.
    void deleteBeats(const std::set<int>& selected);
    void restoreBeats(const std::set<int>& selected);
    // The current beat's whole class takes the label at that index of the label list; nothing
    // unless the beat is valid and in a class.
    void reclassifyClass(int currentBeat, int labelIndex);
    // Each selected beat goes alone into a new class with the label, a false one restored first;
    // the walk stops at the first beat that cannot be read or has no RR, the beats before it keeping
    // their new class. The results are marked out of date once, however the walk ended.
    void reclassifyBeats(const std::set<int>& selected, int labelIndex);

    bool canDeleteRR(int currentBeat) const;
    bool canRestoreRR(int currentBeat) const;
    void deleteRR(int currentBeat);
    void restoreRR(int currentBeat);

    // What the event editor proposes for the stretch the strip shows: its left edge and its whole
    // seconds across, shown in the report; the recording's whole seconds as the limit. A strip that
    // shows past the end proposes the seconds up to the end, which the editor accepts.
    static EventEditorFields eventProposal(double signalStart, double stripStartS, double visibleS, double recordingS);
    // Adds the event the editor gave back to the study's list, at its start in seconds from the
    // signal's start (to the millisecond, so that a whole second of the editor stays whole), and
    // writes the list at once; a failure of the write reaches the caller with the event in memory.
    // Tells no observer. Nothing without an event list.
    void saveEvent(const EventEditorFields& fields, double signalStart);

    EcgPopupState popupState(const std::set<int>& selected, int currentBeat) const;
    // The classification's labels in list order: the six basic types, then the subtype labels.
    std::vector<std::string> labels() const;

private:
    std::string labelAt(int labelIndex) const;

    study::TZazudiStudy& study_;
};

} // namespace zazudi::views
