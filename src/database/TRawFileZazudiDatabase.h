#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "database/AuxTablesXml.h"
#include "database/ColorTableXml.h"
#include "database/CrashLeftovers.h"
#include "database/StudyArchive.h"
#include "database/RecordIndex.h"
#include "database/TZazudiDatabase.h"
#include "platform/Registry.h"
#include "signal/TRawFileSignal.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiReportData.h"
#include "study/TZazudiStudy.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"

namespace zazudi::database {

// The study database kept in the data folder ("Tobris/QuenaltZazudi" below the common application
// data folder): the index files "STUDIES" and "PATIENTS", one "%08d.*" set of files per study, the
// report headings "HEADINGS", the auxiliary tables "AUXTABLES" and the ECG colour table "COLORS"; its settings live in the registry
// emulation under "Software\Tobris\Quenalt Zazudi 3\DB", section "Config". Every file is rewritten
// whole through a temporary file and a rename, so a crash never leaves a half-written one. The
// default report options ("DefaultReportOptions") live in memory for the whole run.
class TRawFileZazudiDatabase : public TZazudiDatabase {
public:
    // Creates the data folder (owner only) when it is missing and loads the study index, the
    // patient index, the headings, the auxiliary tables and the default report options. A data
    // folder of another user, or one that others can write, is refused (the ZazudiError of
    // platform::createPrivateFolder). What a crash left behind is settled first, each logged: the
    // temporary files of interrupted saves, half-extracted files and unowned pre-processing work
    // recordings are removed, a restore or import cut short is taken back, a study still new is
    // listed as an interrupted acquisition when its recording holds frames and removed (its patient
    // record staying) when it holds none, and a recording without its study file is listed as a
    // damaged study (settleInterruptedWork). A missing
    // index is rebuilt from the study files; an index, heading, table or options file that cannot
    // be read is kept aside under a new name and the user told (through platform::userMessages()),
    // so that nothing it held is lost. Throws the file layer's ZazudiError when the folder cannot
    // be created or an index cannot be written.
    TRawFileZazudiDatabase();
    // Writes the default report options as saveDefaultReportOptions does; a failure can only be
    // logged here.
    ~TRawFileZazudiDatabase() override;

    // Every file of the database is this folder followed by the file's name.
    const std::filesystem::path& dataFolder() const noexcept { return dataFolder_; }

    // The number the next new study gets: one above every number of the study index, every
    // number that already names a file of the data folder and every patient number, so a new study
    // never takes over the files of another, even when the index has lost it, nor the patient of
    // another (findPatient gives the first record of a number, and a patient entered on its own
    // in the patient list has no study yet). Ends a study walk in progress. A damaged index or file
    // name holding the largest number there is leaves none to give: the error says so in the
    // user's language and names the index or the data folder that holds it.
    std::int32_t nextStudyID();

    // Writes the default report options to their file; the application calls it before it ends,
    // so that a failure reaches the user.
    void saveDefaultReportOptions();



    // The study takes the number of the patient added for it (the highest patient number, when
    // no study or file has reached it yet), else nextStudyID. A creation that fails removes the
    // files it made and the patient record of the new number, so no orphan is left to take the
    // number's place later.
    study::TZazudiStudy* createStudy(StudyData& data) override;
    // A stored study opens without the small files it can do without: a missing event file, or a
    // damaged event, report or edited-values file, is made anew, the damaged one kept beside it,
    // and each noted in the study's setAsideFiles for the road that shows the study to tell
    // (SmallStudyFiles.h). A file it cannot open without throws UnreadableStudyFile, naming it.
    study::TZazudiStudy* openStudy(std::int32_t studyId) override;
    // The header that does not fit its area fails the save before the header is touched. Whatever the
    // study's state needs is durable before the index names it: the recording (synced, and a new one
    // put in place when new) always, the beats and classes once processed.
    void saveStudy(study::TZazudiStudy& study) override;
    // Writes the events and the classes (each file replaced atomically) and the beats before it
    // releases anything: a failure reaches the caller and leaves the study open, nothing lost.
    void closeStudy(study::TZazudiStudy* study) override;
    // A file that cannot be removed is reported ("error writing file") after the records are gone;
    // a deletion cut short is finished when the data folder next opens.
    void deleteStudy(std::int32_t studyId) override;
    // The files go before the records: on a full disk the recording is what makes room for the
    // indexes.
    void discardStudy(study::TZazudiStudy* study) override;
    bool isStudyOpen(std::int32_t studyId) override;
    std::optional<std::int32_t> studyStatus(std::int32_t studyId) override;
    std::optional<double> recordedSeconds(std::int32_t studyId) override;
    void keepIncompleteStudy(std::int32_t studyId) override;
    std::filesystem::path prepareReprocessing(std::int32_t studyId, const std::filesystem::path& damagedFile) override;
    void flushStudy(study::TZazudiStudy& study) override;

    // The file is created exclusively: a number that names a file already is drawn again.
    std::int32_t createEcgFile(study::TZazudiStudy& study) override;
    // A recording whose header is not well-formed XML, or gives a channel count outside 1 to 4 or
    // no rate above 0, throws "error opening file".
    std::unique_ptr<signal::TSignal> openEcgFile(std::int32_t fileNumber) override;
    void releaseSignal(std::unique_ptr<signal::TSignal>& signal) override;
    bool deleteEcgFile(std::int32_t fileNumber) override;
    // The source synced, then one atomic rename: false, with both files as they were, when it fails.
    void replaceEcgFile(std::int32_t sourceNumber, std::int32_t targetNumber) override;

    std::unique_ptr<signal::TSignal> openSignal(const std::filesystem::path& ecgFile, const StudyData& data) override;
    std::unique_ptr<beats::TBeatList> openBeatList(signal::TSignal& signal,
                                                   const std::filesystem::path& beatsFile) override;
    std::unique_ptr<beats::TBeatClassification> openBeatClassification(
        signal::TSignal& signal, beats::TBeatList& beatList, const std::filesystem::path& classFile) override;

    void addPatient(PatientData& data) override;
    void updatePatient(const PatientData& data) override;
    void deletePatient(std::int32_t patientId) override;
    bool findPatient(std::int32_t patientId, PatientData& data) override;
    bool firstStudy(StudyData& data) override;
    bool nextStudy(StudyData& data) override;
    bool firstPatient(PatientData& data) override;
    bool nextPatient(PatientData& data) override;

    std::string getDefaultConfigValue(std::string_view key) const override;
    std::string getConfigValue(std::string_view key) const override;
    void setConfigValue(std::string_view key, std::string_view value) override;
    void setDefaultReportOption(std::string_view key, std::string_view value) override;
    std::string getDefaultReportOption(std::string_view key) override;

    // Any failure throws and leaves no partial archive.
    void archiveStudies(const std::vector<std::int32_t>& studyIds, const std::filesystem::path& zipFile) override;
    // Every study file the archive holds comes back, the report data included. Each study's files
    // lie beside a marker until it is listed, so that a restore cut short is taken back when the
    // data folder next opens. A study that cannot
    // be restored (its study file unreadable, an entry damaged) is left out whole, with every file
    // made for it removed, and the user told which; the others are restored. An archive that lists
    // a study twice, declares a file larger than a study file can be, or needs more room than the
    // disk has is refused whole before anything is written, with the reason as the error's text.
    std::int32_t restoreStudyArchive(const std::filesystem::path& zipFile) override;
    // Copies "<exportedStudy>.<extension>" for every study file extension found, each to a new
    // owner-only file made durable before the index lists the study. A study that cannot be taken in
    // leaves no file and no record behind and throws.
    std::int32_t importStudy(const std::filesystem::path& exportedStudy) override;

    // A recording whose study file is missing is listed as a damaged study.
    std::vector<std::filesystem::path> rebuildStudyIndex() override;
    void rebuildPatientIndex() override;
    void resetDefaultReportOptions() override;
    void saveAuxTables() override;
    // Writes the headings to "HEADINGS".
    void saveHeadings() override;
    // The restore reports once before each file it extracts and stops only between studies, so
    // that no study is left half restored.
    void setArchiveProgress(ArchiveProgress progress) override { archiveProgress_ = std::move(progress); }

    const EcgColorData* getColorGroup(std::string_view name) override;
    bool copyColorGroup(std::string_view sourceName, std::string_view newName) override;
    bool deleteColorGroup(std::string_view name) override;
    void saveColorTable() override;
    // The walk over the colour group names, in the table's order (byte order of the names); nothing
    // past the last group. Copying, renaming and deleting groups during the walk is safe; a renamed
    // group is listed where its new name falls, so the walk may meet it once more or not at all.
    std::optional<std::string> firstColorGroupName() override;
    std::optional<std::string> nextColorGroupName() override;
    bool setColorGroupValue(std::string_view name, ColorKind kind, std::size_t entry, std::string_view value) override;
    bool renameColorGroup(std::string_view name, std::string_view newName) override;

private:
    // An open study with the objects of its files; the members go in the order the study closes
    // them: edited results first, the study last.
    struct OpenStudy {
        std::unique_ptr<study::TZazudiStudy> study;
        std::unique_ptr<signal::TRawFileSignal<signed char>> signal;
        std::unique_ptr<beats::TBeatList> beatList;
        std::unique_ptr<beats::TBeatClassification> beatClassification;
        std::unique_ptr<study::TZazudiEventList> eventList;
        std::unique_ptr<study::TZazudiReportData> reportData;
        std::unique_ptr<study::TZazudiEditedResults> editedResults;
        // The ".study" bytes last made durable while the study is open: a save that changes nothing
        // in them leaves the file as it is.
        std::optional<std::string> storedStudyFile;
    };

    // The six file objects of the study's files, made or opened as its state calls for.
    // The largest number of the study index and of the files of the data folder.
    std::int32_t highestStudyNumber() const;
    std::unique_ptr<OpenStudy> buildStudy(const StudyData& record, bool createAll);
    study::TZazudiStudy* registerStudy(std::unique_ptr<OpenStudy> open);
    OpenStudy* findOpen(const study::TZazudiStudy* study);
    // The files that could not be removed, with the reasons; empty when all are gone.
    std::string deleteStudyFiles(std::int32_t studyId);
    // What an interrupted step left, judged from the files no index record lists: a restore or an
    // import cut short (its marker, or a half-extracted file) is taken back whole, files and
    // records; a study still new whose recording holds no frame (a creation cut short, or one whose
    // recording's folder entry never reached the disk) loses its files and its study record, its
    // patient record staying; one whose recording holds frames (an acquisition cut short) is listed,
    // for the user to process what was copied or delete it; a recording without its study file is
    // listed damaged. Each is logged; an index that cannot be saved is logged too, and this run's
    // list is as told.
    void settleInterruptedWork(const UnlistedStudyFiles& unlisted);
    // Lists as damaged the study of a recording whose study file is missing, its record (and its
    // patient's, when the patient index lacks it) read from the recording's header; a header that
    // cannot be read gives a record of the number alone, which can only be deleted. False when the
    // number is a work recording's.
    bool listDamagedStudy(std::int32_t studyId);
    // The study file of the number is missing while its recording is there.
    bool lacksStudyFile(std::int32_t studyId) const;
    std::optional<std::uint64_t> recordedFrames(const StudyData& record) const;
    // Registers the study of the files under the new number, then opens, saves and closes it so
    // that every file carries the number; on any failure removes the study's records and files
    // and throws. A small file made anew on the way is told through platform::userMessages().
    void takeInStudy(std::int32_t studyId);
    // The marker beside the files of a study being restored or imported (kIncomingStudyExtension),
    // durable before the first file is written.
    void markIncoming(std::int32_t studyId);
    std::string unmarkIncoming(std::int32_t studyId) noexcept;
    // Removes the marker of the extension beside the study's files; a failure is logged and
    // returned (the file and the reason), empty when it is gone.
    std::string removeMarker(std::int32_t studyId, std::string_view extension) noexcept;
    void loadHeadings();
    void loadAuxTables();
    // A missing "COLORS" gets the built-in table; one that cannot be read is kept aside, replaced
    // by the built-in table (groups read before the damage stay) and "colorGroup/name" set to
    // "default", and the user told.
    void loadColorTable();
    void loadDefaultReportOptions();
    AuxTableLists auxTableLists();

    std::filesystem::path dataFolder_;
    platform::RegistryIniFile registry_;
    RecordIndex<StudyData> studies_;
    RecordIndex<PatientData> patients_;
    std::unique_ptr<study::TZazudiReportData> defaultReportOptions_;
    ColorTable colorTable_;
    ColorTable::iterator colorGroupCursor_;
    std::mt19937 numberGenerator_;  // numbers of pre-processing files
    std::vector<std::unique_ptr<OpenStudy>> openStudies_;
    ArchiveProgress archiveProgress_;
};

} // namespace zazudi::database
