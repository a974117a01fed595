#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class QImage;
class QWidget;

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiStudy;
}
namespace zazudi::workflow {
class StudyAnalyses;
}

namespace zazudi::tools {

// What every renderer of the snapshot works on: the database opened on the copy of the data folder,
// the study to show, and the folder that receives the pictures and "texts.txt", the texts that each
// window drawn holds (one line each: the picture's name, a tab, the text), so that a run can be
// checked for the language it was asked for.
class SnapshotContext {
public:
    // userDataFolder is the folder the user gave, which messages name instead of the copy's;
    // messageLanguage the language they are told in, whatever language the windows show.
    SnapshotContext(database::TZazudiDatabase& database, std::int32_t studyId, std::filesystem::path outputFolder,
                    std::filesystem::path userDataFolder, std::string messageLanguage);
    // Closes the study when it is still open; never throws.
    ~SnapshotContext();
    SnapshotContext(const SnapshotContext&) = delete;
    SnapshotContext& operator=(const SnapshotContext&) = delete;

    database::TZazudiDatabase& database() const noexcept { return database_; }
    std::int32_t studyId() const noexcept { return studyId_; }
    // The study, opened on first use (and again after a window ended it). Throws a ZazudiError, its
    // text translated and naming the user's folder, when the database has no processed study of
    // that number.
    study::TZazudiStudy& study();
    // The study's analyses, made and computed now, for a window that owns them as the study window
    // does. They must go before the study is closed.
    std::unique_ptr<workflow::StudyAnalyses> computedAnalyses();
    // A window has ended the study (the database closed it): the next study() opens it again.
    void studyEnded() noexcept { study_ = nullptr; }
    // The date and time of the study's first sample (days since 1899-12-30), 0 when it has none.
    double signalStart();

    const std::filesystem::path& outputFolder() const noexcept { return outputFolder_; }
    // Writes "<name>.png" into the output folder and prints its path; throws "error creating file".
    void save(const QImage& image, const std::string& name) const;
    // The widget as it is drawn now, and its texts into "texts.txt".
    void save(QWidget& widget, const std::string& name) const;

private:
    database::TZazudiDatabase& database_;
    std::int32_t studyId_;
    std::filesystem::path outputFolder_;
    std::filesystem::path userDataFolder_;
    std::string messageLanguage_;
    study::TZazudiStudy* study_ = nullptr;
};

} // namespace zazudi::tools
