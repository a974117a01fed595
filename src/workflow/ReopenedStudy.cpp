/*
 * Turns the null that openStudy gives for a study it does not find into an exception, so that
 * callers hold a reference and need no check.
 */
#include "workflow/ReopenedStudy.h"

#include "database/StudyFileRefusal.h"
#include "database/TZazudiDatabase.h"
#include "platform/Folders.h"

namespace zazudi::workflow {

study::TZazudiStudy& reopenStudy(database::TZazudiDatabase& database, std::int32_t studyId) {
    study::TZazudiStudy* study = database.openStudy(studyId);
    if (!study) {
        throw database::studyFileRefusal(platform::dataFolder(), studyId, database::StudyFileStep::open,
                                         database::StudyRefusal::notListed);
    }
    return *study;
}

} // namespace zazudi::workflow
