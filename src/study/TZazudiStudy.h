#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "study/SetAsideFile.h"

namespace zazudi::signal {
class TSignal;
}
namespace zazudi::beats {
class TBeat;
class TBeatList;
class TBeatClassification;
} // namespace zazudi::beats
namespace zazudi::analysis {
class TZazudiAnalysis;
class IZazudiAnalyzerObserver;
} // namespace zazudi::analysis

namespace zazudi::study {

class BeatReclassifier;
class IZazudiStudyObserver;
class TZazudiEditedResults;
class TZazudiEventList;
class TZazudiReportData;

// One open study: its numbers and state, its data maps, the objects of its six files, the analyses
// registered on it, and the beat and class edits of the review. Only the study database makes,
// fills and destroys studies; everyone else reads and writes the public members directly.
//
// The study owns its maps and its observer list as containers and nothing their pointers reach:
// the database owns the file objects (and deletes them before the study), the code that
// registered the analyses deletes them, and each view frees its observer once the study is closed.
//
// The edits rewrite beat records through the beat list at once; classes change only in memory.
// Neither flushes the beat list nor saves the classification: the database does, after a results
// update and when the study closes. Beat indices are positions in the beat list (the beat's id);
// an index outside the list changes nothing, as does every edit of a study without beat list or
// classification. GUI thread only.
class TZazudiStudy {
public:
    // UTF-8 keys and values; keys compare byte by byte, so walks go in byte order of the keys.
    using TextMap = std::map<std::string, std::string, std::less<>>;

    static constexpr const char* kUnsetDateTime = "00000000000000";

    TZazudiStudy();
    ~TZazudiStudy();
    TZazudiStudy(const TZazudiStudy&) = delete;
    TZazudiStudy& operator=(const TZazudiStudy&) = delete;

    // Registers an analysis under its name ("HEART_RATE", "PVC", ...) without taking ownership.
    // A name that is taken throws "TZazudiStudy::addAnalysis : ya existe un análisis registrado
    // con el mismo nombre" and keeps the analysis registered first.
    void addAnalysis(std::string_view name, analysis::TZazudiAnalysis* analysis);
    // Null when nothing is registered under exactly that name.
    analysis::TZazudiAnalysis* getAnalysis(std::string_view name) const;
    // Runs every registered analysis over the classified beats, in name order, then marks the
    // results valid and tells the observers. The progress observer may be null and is not owned.
    // An exception of an analysis reaches the caller with the flag unchanged and nobody told.
    void updateResults(analysis::IZazudiAnalyzerObserver* progress);
    // Marks the results out of date and tells the observers that the study changed.
    void invalidateResults();
    // Appended without a test for duplicates: an observer added twice hears everything twice.
    void addObserver(IZazudiStudyObserver* observer);
    // Takes every registration of the observer off the list; one that was not registered changes
    // nothing. An observer may take itself off while it is being told.
    void removeObserver(IZazudiStudyObserver* observer);
    // Tells the observers that the study changed, after edits made with notify = false.
    void notifyObservers();

    // Length of the recording in whole hours, rounded up in single precision: from the signal
    // (0 without one), and from the last beat (0 without a beat list), which sizes the hourly bins.
    int getSignalHourCount() const;
    int getHourCount() const;

    // Beat edits. A single-beat edit with notify = false leaves the observers (and, but for
    // deleteRR, the results flag) to the caller's invalidateResults or notifyObservers; an edit
    // that does not apply changes nothing and tells nobody. The batch forms tell the observers once.
    //
    // Deleting a beat makes it a false beat: the next valid beat's RR spans the gap, the class it
    // leaves is deleted when left empty, and the beats that follow are reclassified.
    void deleteBeat(std::int32_t index, bool notify);
    void deleteBeats(std::span<const std::int32_t> indices);
    // A deleted beat becomes unclassified with a fresh RR and is then reclassified.
    void restoreBeat(std::int32_t index, bool notify);
    // Moves valid beats with a usable RR into one new class with the label. A label the
    // classification refuses throws its text before any beat or class changes.
    void moveBeatToNewClass(std::int32_t index, std::string_view label, bool notify);
    void moveBeatsToNewClass(std::span<const std::int32_t> indices, std::string_view label);
    // Relabels classes (nothing for an id that no class has) and always invalidates; a refused
    // label throws, the classes before it in the batch keeping their new label.
    void labelClass(std::int32_t classId, std::string_view label);
    void labelClasses(std::span<const std::int32_t> classIds, std::string_view label);
    // Declares the beat's RR invalid (0); a classified beat becomes unclassified. Always marks the
    // results out of date; tells the observers only with notify.
    void deleteRR(std::int32_t index, bool notify);
    // Recomputes the RR from the previous valid beat; nothing when there is none.
    void restoreRR(std::int32_t index);

    std::int32_t studyID = 0;    // names the study's files
    std::int32_t patientID = 0;  // the study's patient record
    std::int32_t status = 0;     // 0 new, 1 acquired, 2 processed; set by the workflow
    TextMap properties;          // study and patient data ("patient/name", "conclusion", ...)
    TextMap deviceProperties;    // the recorder's data ("version", "sampling_rate", ...)
    TextMap analysisParams;      // the study's own analysis parameters ("ST/depressionLimit", ...)
    std::map<std::string, analysis::TZazudiAnalysis*, std::less<>> analyses;
    signal::TSignal* signal = nullptr;
    beats::TBeatList* beatList = nullptr;
    beats::TBeatClassification* beatClassification = nullptr;
    TZazudiEventList* eventList = nullptr;
    TZazudiReportData* reportData = nullptr;
    TZazudiEditedResults* editedResults = nullptr;
    std::string studyDateTime = kUnsetDateTime;      // "yyyymmddhhnnss"
    std::string recordingDateTime = kUnsetDateTime;  // time origin of every time in the recording
    bool resultsValid = true;
    std::vector<IZazudiStudyObserver*> observers;
    // The files the database made anew when it opened the study, in the order it opened them;
    // whoever tells the user empties the list, so that nobody tells twice.
    std::vector<SetAsideFile> setAsideFiles;

private:
    void notifyStudyChanged();
    void notifyResultsUpdated();
    void invalidate(bool notify);

    // One reclassifier serves every beat of a batch.
    BeatReclassifier makeReclassifier() const;
    bool removeBeat(const beats::TBeat& beat, BeatReclassifier& reclassifier);
    bool moveBeat(const beats::TBeat& beat, std::int32_t& newClassId, std::string_view label);
    void takeOutOfClass(const beats::TBeat& beat);
    double computeRR(const beats::TBeat& earlier, const beats::TBeat& later) const;
    // Writes the new average RR and heart rate of the valid beats that follow the edited one within
    // reach, and returns them as written.
    std::vector<beats::TBeat> updateRRReference(const beats::TBeat& edited, int reach);
    // The RR reference of the beats around the edited one, then their reclassification.
    void updateAfterEdit(std::int32_t index);
    void updateAfterEdit(std::int32_t index, BeatReclassifier& reclassifier);
    // Edits need both the beat list and the classification; without them every index is outside.
    bool hasBeats() const;
    int channelCount() const;
};

} // namespace zazudi::study
