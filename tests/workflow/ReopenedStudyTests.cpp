#include "workflow/ReopenedStudy.h"

#include <gtest/gtest.h>

#include <string>

#include "WorkflowTestSupport.h"
#include "database/StudyFiles.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "study/TZazudiStudy.h"

namespace zazudi::workflow {
namespace {

signed char flat(int, int) { return 0; }

TEST(ReopenedStudy, IsTheStoredStudyOpenedAgain) {
    test::WorkflowDatabase db;
    study::TZazudiStudy& created = db.createStudy(250, 500, flat);
    const std::int32_t id = created.studyID;
    db.database().saveStudy(created);
    db.database().closeStudy(&created);
    study::TZazudiStudy& again = reopenStudy(db.database(), id);
    EXPECT_EQ(again.studyID, id);
    db.database().closeStudy(&again);
}

// A study that left the index while it was closed (another program deleted it) is told by its study
// file and why, in the user's language: the study number alone named nothing the user could find.
TEST(ReopenedStudy, AStudyGoneFromTheIndexNamesItsFile) {
    test::WorkflowDatabase db;
    study::TZazudiStudy& created = db.createStudy(250, 500, flat);
    const std::int32_t id = created.studyID;
    db.database().closeStudy(&created);
    db.database().deleteStudy(id);
    const std::string file = database::studyFilePath(db.dataFolder(), id, ".study").string();
    for (const auto& [language, said] :
         {std::pair{"es", "No se pudo abrir el archivo " + file + ": el estudio ya no está en la lista de estudios.\n"},
          std::pair{"en", "The file " + file + " could not be opened: the study is no longer in the study list.\n"}}) {
        platform::translator().setLanguage(language);
        try {
            reopenStudy(db.database(), id);
            ADD_FAILURE() << language << ": a deleted study was opened";
        } catch (const platform::ZazudiError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(said, 0), 0U) << error.what();
        }
    }
    platform::translator().setLanguage("es");
}

} // namespace
} // namespace zazudi::workflow
