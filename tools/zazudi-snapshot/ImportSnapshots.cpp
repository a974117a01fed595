/*
 * Builds a temporary folder with two small files cut from the study's recording, lets the import
 * dialog scan it and saves the picture. Only a database that keeps its studies as files can supply
 * the recording, so another kind ends in an error.
 */
#include "ImportSnapshots.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SnapshotContext.h"
#include "acquisition/TFormImport.h"
#include "database/StudyFiles.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/ZazudiError.h"

namespace zazudi::tools {

void renderImportDialogs(SnapshotContext& context) {
    const auto* database = dynamic_cast<const database::TRawFileZazudiDatabase*>(&context.database());
    if (!database) throw platform::ZazudiError("error opening file", "the snapshot's database keeps no files");
    // Deletes the folder and its files when the function returns; the dialog, declared later, is
    // destroyed before that.
    const QTemporaryDir folder;
    const std::filesystem::path listed = folder.path().toStdString();
    // The listing reads the headers alone: the samples are left behind.
    std::ifstream in(database::studyFilePath(database->dataFolder(), context.studyId(), ".ecg"), std::ios::binary);
    // The buffer starts as zero bytes, so a recording shorter than 4096 bytes leaves zeros at the
    // end.
    std::string header(4096, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the scan.
    for (const char* name : {"holter-101.ecg", "REC00002.ECG"}) std::ofstream(listed / name, std::ios::binary) << header;

    acquisition::TFormImport dialog(nullptr, context.database(), {});
    dialog.show();
    // The label is set by hand, since scanFolder is given the path separately.
    dialog.labelImportDir->setText(folder.path());
    dialog.scanFolder(listed);
    QApplication::processEvents();
    context.save(dialog, "import-recordings");
    dialog.hide();
}

} // namespace zazudi::tools
