/*
 * Draws one study data dialog three times, each picture building on the state the one before left:
 * filled by hand as for a new study, then from the stored study, then with the pickers opened.
 */
#include "StudyDataSnapshots.h"

#include <QApplication>
#include <QToolButton>

#include "SnapshotContext.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/TFormStudyData.h"
#include "workflow/StudyDataExchange.h"

namespace zazudi::tools {

namespace {

void draw(SnapshotContext& context, dialogs::TFormStudyData& dialog, const std::string& name) {
    dialog.show();
    dialog.adjustSize();
    // Lets the new size and the layout take effect before the picture is taken.
    QApplication::processEvents();
    context.save(dialog, name);
    dialog.hide();
}

} // namespace

void renderStudyData(SnapshotContext& context) {
    database::TZazudiDatabase& database = context.database();
    // Pick lists as a practice fills them, unless the data folder has its own.
    const auto sample = [](std::vector<std::string>& list, std::vector<std::string> entries) {
        // Changes the lists in memory that the dialog is given below, so it has to run before the
        // dialog is made.
        if (list.empty()) list = std::move(entries);
    };
    sample(database.plansTable, {"OSDE", "Swiss Medical", "Particular"});
    sample(database.doctorsTable, {"Dra. María Fernández"});
    sample(database.refersTable, {"Dr. Juan Martínez"});
    sample(database.treatmentTable, {"Palpitaciones", "Síncope"});
    sample(database.medicationTable, {"Atenolol 50 mg"});
    sample(database.commentsTable, {"Sin síntomas durante la grabación"});

    dialogs::TFormStudyData dialog(nullptr, database);
    // An empty choice stands for a user who picks no study.
    dialog.setStudyChooser([] { return std::optional<std::int32_t>(); });
    dialog.newStudy = true;
    // Opens the study, so without a processed one this throws before the first picture.
    dialog.recordingStart = context.signalStart();
    dialog.recordingLength = "23:59:52";
    dialog.recordingSource = "Memory card";
    dialog.recordingBattery = "";
    draw(context, dialog, "study-data-new");

    workflow::takeFromStudy(context.study(), dialog);
    draw(context, dialog, "study-data-study");
    dialog.SBRecordEdit->click();
    draw(context, dialog, "study-data-pickers");
}

} // namespace zazudi::tools
