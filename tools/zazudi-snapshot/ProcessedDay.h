#pragma once

#include <filesystem>
#include <memory>

#include "ToolEnvironment.h"
#include "database/TRawFileZazudiDatabase.h"
#include "workflow/NewStudyRoad.h"

namespace zazudi::study {
class TZazudiStudy;
}

// What the display tools and benchmarks show: a recording taken through the workstation's road to a
// processed, analysed study in a temporary data folder, kept open while the object lives.
namespace zazudi::tools {

// The day's card: ZAZUDI_DAY_CARD when set (a card folder or its ZAZUDI.ECG), otherwise the shared
// MIT-BIH records joined into one card of about 24 hours by the shared wfdb2card.py, written below
// the given folder. Throws when the conversion fails.
std::filesystem::path dayCard(const std::filesystem::path& workFolder);

// A fresh folder below $TMPDIR, removed with its content at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const noexcept { return path_; }

private:
    std::filesystem::path path_;
};

// A study database of its own in a scratch folder, with the day's card (dayCard) as the one
// removable drive: for the benchmarks that make studies of the day from the card.
class DayCardDatabase {
public:
    DayCardDatabase();
    ~DayCardDatabase();
    DayCardDatabase(const DayCardDatabase&) = delete;
    DayCardDatabase& operator=(const DayCardDatabase&) = delete;

    database::TRawFileZazudiDatabase& database() noexcept { return database_; }
    // Closes the study and deletes it with its files.
    void closeAndDelete(study::TZazudiStudy& study);

private:
    ScratchFolder scratch_;
    std::filesystem::path card_;
    ToolEnvironment environment_;
    database::TRawFileZazudiDatabase database_;
};

class ProcessedStudy {
public:
    // input: a card folder or a recording file (".ecg").
    explicit ProcessedStudy(const std::filesystem::path& input);
    ~ProcessedStudy();

    study::TZazudiStudy& study() const;
    database::TZazudiDatabase& database() noexcept { return database_; }
    // The date and time of the first sample (days since 1899-12-30), 0 when the study has none.
    double signalStart() const;

private:
    ScratchFolder data_;
    ToolEnvironment environment_;
    database::TRawFileZazudiDatabase database_;
    workflow::NewStudyRoad road_;
};

} // namespace zazudi::tools
