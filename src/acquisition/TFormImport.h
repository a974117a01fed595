#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::acquisition {

// "Importar grabaciones de Quenalt Zazudi 3": lists the recording files of a folder (name, patient,
// recording start) and imports the selected ones: each as a new study by the recording import the
// shell hands over (copied, pre-processed and processed through the road's dialogs; recording mode), or each as the exported study its files
// make up, copied in under a new number (exported-study mode). A failing row is reported and the
// next one imported. The folder last chosen is remembered ("FormImport", "LastLocation"; the home
// folder until one is chosen). Created once and reused; show it with runModal().
class TFormImport : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kSection = "FormImport";
    static constexpr const char* kLastLocationValue = "LastLocation";

    // Imports one recording file as a new study, reporting its own failures.
    // True when a study of the recording was made and kept.
    using RecordingImport = std::function<bool(const std::filesystem::path& ecgFile)>;

    TFormImport(QWidget* parent, database::TZazudiDatabase& database, RecordingImport recordingImport);

    // False: recording mode; true: exported-study mode. The main window sets it before each showing.
    bool importExportedStudies = false;

    // The handlers, public so that tests drive them without showing the dialog.
    void FormShow();
    void btSearchClick();
    void scanFolder(const std::filesystem::path& folder);
    void btImportClick();
    // Each true when the study was imported.
    bool importExportedStudy(const std::filesystem::path& ecgFile);
    bool importRecording(const std::filesystem::path& ecgFile);

    QPushButton* btSearch;
    QLabel* labelImportDir;
    QTreeWidget* fileList;
    QPushButton* btImport;
    QPushButton* btClose;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::filesystem::path folder() const;

    database::TZazudiDatabase& database_;
    RecordingImport recordingImport_;
};

} // namespace zazudi::acquisition
