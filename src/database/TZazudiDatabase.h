#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/ArchiveProgress.h"
#include "database/HeadingData.h"
#include "database/PatientData.h"
#include "database/StudyData.h"

namespace zazudi::signal {
class TSignal;
}
namespace zazudi::beats {
class TBeatList;
class TBeatClassification;
}
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::database {

struct EcgColorData;
enum class ColorKind;

// The study database: the one door to the stored studies and patients, the settings, the report
// headings, the auxiliary lists of the study data dialog, the default report options, the study
// archives and the ECG colour table. One object exists for the whole run; it is used on the GUI
// thread only.
//
// The study cursor and the patient cursor are single and shared by every caller: a walk with
// firstStudy/nextStudy ends (its next call answers false) when anything in between saves the study
// index or hands out a study number (createStudy, addPatient, saveStudy, deleteStudy, importStudy,
// restoreStudyArchive, rebuildStudyIndex); a walk over the patients ends when anything in between
// saves the patient index. A study walk may look up each study's patient with findPatient.
//
// Not found is a result (false, null, nothing done); file errors reach the caller as ZazudiErrors.
class TZazudiDatabase {
public:
    using StudyData = database::StudyData;
    using PatientData = database::PatientData;

    TZazudiDatabase() = default;
    TZazudiDatabase(const TZazudiDatabase&) = delete;
    TZazudiDatabase& operator=(const TZazudiDatabase&) = delete;
    virtual ~TZazudiDatabase();

    // Studies. The database owns every study it returns until closeStudy of that object.
    // Gives the record the number of the patient just added for it (else the next study number)
    // as its number and its patient's, writes the study's files and its index record, and returns
    // the open study.
    virtual study::TZazudiStudy* createStudy(StudyData& data) = 0;
    // The stored study with its file objects as its state calls for; null when no record has the
    // number. Does not check whether the study is open already.
    virtual study::TZazudiStudy* openStudy(std::int32_t studyId) = 0;
    // Writes the study's properties back into its records, its study file, its recording header and
    // both indexes.
    virtual void saveStudy(study::TZazudiStudy& study) = 0;
    // Nothing unless the study is open; otherwise releases its file objects and the study itself.
    virtual void closeStudy(study::TZazudiStudy* study) = 0;
    // Nothing while the study is open; otherwise removes its files and its records.
    virtual void deleteStudy(std::int32_t studyId) = 0;
    // Releases an open study without keeping it and removes its files, then its records: for a
    // study whose creation or acquisition failed, which holds nothing to keep. Nothing for a study
    // that is not open.
    virtual void discardStudy(study::TZazudiStudy* study) = 0;
    virtual bool isStudyOpen(std::int32_t studyId) = 0;
    // The state of the stored study (StudyStatus); none when no record has the number.
    virtual std::optional<std::int32_t> studyStatus(std::int32_t studyId) = 0;
    // The seconds of whole frames in the study's recording, by its record's shape and its file's
    // size; none when the recording is missing or the record gives it no shape the program can hold
    // (its header could not be read).
    virtual std::optional<double> recordedSeconds(std::int32_t studyId) = 0;
    // Takes a study whose acquisition was interrupted (still new) as acquired with the frames its
    // recording holds, so that opening it offers processing. Throws for a study that is open or not new.
    virtual void keepIncompleteStudy(std::int32_t studyId) = 0;
    // Makes a study that cannot be opened as it stands (damaged, or a beat or class file that cannot
    // be read) ready to be processed again from its recording: the damaged file, when one is given,
    // is kept aside (DamagedFiles.h) and the study stored acquired, its study file written from its
    // record. Returns where the damaged file was kept (empty for none). Throws for an open study.
    virtual std::filesystem::path prepareReprocessing(std::int32_t studyId,
                                                      const std::filesystem::path& damagedFile) = 0;
    // Writes the study's events, classes and beats to their files.
    virtual void flushStudy(study::TZazudiStudy& study) = 0;

    // Recording files of pre-processing, numbered from 10000000 up.
    virtual std::int32_t createEcgFile(study::TZazudiStudy& study) = 0;
    virtual std::unique_ptr<signal::TSignal> openEcgFile(std::int32_t fileNumber) = 0;
    // Releases a signal of openEcgFile; nothing for null.
    virtual void releaseSignal(std::unique_ptr<signal::TSignal>& signal) = 0;
    virtual bool deleteEcgFile(std::int32_t fileNumber) = 0;
    // Puts the source recording in the place of the target one. A failure throws the file layer's
    // error naming the file that could not be written, and leaves both files as they were.
    virtual void replaceEcgFile(std::int32_t sourceNumber, std::int32_t targetNumber) = 0;

    // File objects outside any open study; the caller owns them.
    virtual std::unique_ptr<signal::TSignal> openSignal(const std::filesystem::path& ecgFile,
                                                        const StudyData& data) = 0;
    virtual std::unique_ptr<beats::TBeatList> openBeatList(signal::TSignal& signal,
                                                           const std::filesystem::path& beatsFile) = 0;
    virtual std::unique_ptr<beats::TBeatClassification> openBeatClassification(
        signal::TSignal& signal, beats::TBeatList& beatList, const std::filesystem::path& classFile) = 0;

    // Patients and the two index walks.
    // Numbers the record with the next study number (above every study and patient number), so
    // that the study created next shares it, and appends it to the patient index.
    virtual void addPatient(PatientData& data) = 0;
    // Replaces the first record with the record's number; the index is saved also when none matched.
    virtual void updatePatient(const PatientData& data) = 0;
    // Removes the first record with the number; the index is saved also when none matched.
    virtual void deletePatient(std::int32_t patientId) = 0;
    // Copies out the first record with the number and puts the patient cursor on it; false, the
    // record untouched, when no record has the number.
    virtual bool findPatient(std::int32_t patientId, PatientData& data) = 0;
    virtual bool firstStudy(StudyData& data) = 0;
    virtual bool nextStudy(StudyData& data) = 0;
    virtual bool firstPatient(PatientData& data) = 0;
    virtual bool nextPatient(PatientData& data) = 0;

    // Settings: text values under path-like keys ("filter/noise", "adquisition/ECGGain", ...).
    // The built-in default of the key; empty for a key without one.
    virtual std::string getDefaultConfigValue(std::string_view key) const = 0;
    // The stored value, whole; the built-in default when nothing or the empty text is stored.
    virtual std::string getConfigValue(std::string_view key) const = 0;
    virtual void setConfigValue(std::string_view key, std::string_view value) = 0;
    // The seven "institution/..." settings the report prints, taken from a heading in their order.
    void setInstitution(const HeadingData& heading);
    // The default report options from which every new study's report starts; kept in memory and
    // written to their file when the database ends.
    virtual void setDefaultReportOption(std::string_view key, std::string_view value) = 0;
    virtual std::string getDefaultReportOption(std::string_view key) = 0;

    // Study archives (zip files) and exported studies.
    virtual void archiveStudies(const std::vector<std::int32_t>& studyIds, const std::filesystem::path& zipFile) = 0;
    // Restores every study the archive lists under a new number; returns the last new number, 0
    // when it lists none.
    virtual std::int32_t restoreStudyArchive(const std::filesystem::path& zipFile) = 0;
    // Copies the files of an exported study (its path without extension) in under a new number.
    virtual std::int32_t importStudy(const std::filesystem::path& exportedStudy) = 0;

    // The defaults below do nothing.
    // Rebuilds the study index from the ".study" files and saves it; returns the study files that
    // could not be read, whose studies the index leaves out (their files stay where they are).
    virtual std::vector<std::filesystem::path> rebuildStudyIndex();
    // Rebuilds the patient index from the recording headers of the ".ecg" files and saves it.
    virtual void rebuildPatientIndex();
    // Replaces the default report options by the built-in ones and rewrites their file.
    virtual void resetDefaultReportOptions();
    // Writes the six auxiliary lists to their file.
    virtual void saveAuxTables();
    // Writes the report headings to their file.
    virtual void saveHeadings();
    // Called while archiveStudies writes and restoreStudyArchive restores, with the fraction done;
    // its answer false stops the operation (see ArchiveProgress.h). None until set.
    virtual void setArchiveProgress(ArchiveProgress progress);

    // Reserved operations; nothing calls them.
    virtual void reserved1();
    virtual void reserved2();
    virtual void reserved3();
    virtual void reserved4();
    virtual void reserved5();
    virtual void reserved6();

    // The ECG colour table. Groups belong to the database; callers change them only through the
    // operations below. Default: null.
    virtual const EcgColorData* getColorGroup(std::string_view name);
    // The group the ECG displays take: the one "colorGroup/name" names, else the first of the table,
    // as the colour dialog shows it; null only when the table is empty. The setting may name no
    // group (a rename the user cancelled, a hand-edited table), so every display asks here.
    const EcgColorData* selectedColorGroup();
    // The walk over the group names in the table's order; nothing past the last group (and nothing
    // by default).
    virtual std::optional<std::string> firstColorGroupName();
    virtual std::optional<std::string> nextColorGroupName();
    // Entry k of one of the group's lists takes the value (a colour in decimal); false without such
    // a group or entry, or with an empty value. Default: false.
    virtual bool setColorGroupValue(std::string_view name, ColorKind kind, std::size_t entry, std::string_view value);
    // The group takes the new name and is found, listed and saved under it; pointers to it stay
    // valid. False, changing nothing, without such a group or when the new name is empty or another
    // group's (the table keeps one group per name). Default: false.
    virtual bool renameColorGroup(std::string_view name, std::string_view newName);
    // Adds a copy of the source group under the new name; nothing without such a group. Default: true.
    virtual bool copyColorGroup(std::string_view sourceName, std::string_view newName);
    // Removes the group; nothing without such a group. Default: true.
    virtual bool deleteColorGroup(std::string_view name);
    // Writes every group to the colour table file. Default: nothing.
    virtual void saveColorTable();

    // The report letterheads, in the order of every list that shows them; the institution data
    // dialog changes them in place and then saves them.
    std::vector<HeadingData> headings;

    // The pick lists of the study data dialog, changed in place and then saved with saveAuxTables.
    std::vector<std::string> plansTable;       // "Convenio:" (the study's institutionName)
    std::vector<std::string> doctorsTable;     // "Responsable:" (doctorName)
    std::vector<std::string> refersTable;      // "Solicitante:" (referringDoctorName)
    std::vector<std::string> treatmentTable;   // "Indicaciones/motivo" (the study's indication)
    std::vector<std::string> medicationTable;  // "Medicación/tratamiento" (the study's treatment)
    std::vector<std::string> commentsTable;    // "Observaciones" (comments)
};

} // namespace zazudi::database
