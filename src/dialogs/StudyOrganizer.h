#pragma once

#include <QString>
#include <vector>

#include "database/ArchiveProgress.h"
#include "dialogs/StudyList.h"

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::dialogs {

// What the study organizer does with the selected rows: deleting, archiving and restoring, with the
// questions and messages through the installed prompts and the log lines of "fStudyOrganizer.".
// The rows come in list order.
class StudyOrganizer {
public:
    explicit StudyOrganizer(database::TZazudiDatabase& database) : database_(database) {}

    // The translated "Archivo Zazudi", then "_[name surname]" for each of the first five rows and
    // "_[etc]" when there are more, every "/" made "_", and ".zip".
    static QString proposedArchiveName(const std::vector<StudyRow>& rows);

    // Refuses the whole deletion when any of the studies is open, else asks once and deletes them
    // all. True when the list must be read again (something may have been deleted).
    bool deleteStudies(const std::vector<StudyRow>& rows);
    // Refuses when any of the studies is open, else asks for the file under the proposed name and
    // writes the archive, reporting to the progress (which may stop it: nothing is written then).
    void archiveStudies(const std::vector<StudyRow>& rows, const database::ArchiveProgress& progress);
    // Asks for an archive and restores its studies. True when the list must be read again.
    bool restoreArchive(const database::ArchiveProgress& progress);

private:
    bool anyOpen(const std::vector<StudyRow>& rows) const;

    database::TZazudiDatabase& database_;
};

} // namespace zazudi::dialogs
