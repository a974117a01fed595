#include "StudyDialogSnapshots.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTreeView>
#include <cstdint>
#include <string>

#include "SnapshotContext.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/StudyListWidget.h"
#include "dialogs/TFormOpenStudy.h"
#include "dialogs/TFormStudyOrganizer.h"
#include "platform/Numbers.h"
#include "study/TZazudiStudy.h"

namespace zazudi::tools {
namespace {

constexpr std::size_t kListedStudies = 30;

std::size_t storedStudies(database::TZazudiDatabase& database) {
    std::size_t count = 0;
    database::StudyData record;
    for (bool more = database.firstStudy(record); more; more = database.nextStudy(record)) ++count;
    return count;
}

// One more study of the fixture: the n-th patient of the table, a date n days and hours on, and
// every fifth one still acquired, every seventh still new.
void addStudy(database::TZazudiDatabase& database, std::size_t n) {
    static const char* const kSurnames[] = {"García", "Álvarez", "Núñez", "O'Connor", "Fernández de la Vega",
                                            "López", "Martínez", "Sánchez", "Ibáñez", "Zapata"};
    static const char* const kNames[] = {"Ana", "Luis", "María José", "Íñigo", "Eva", "Juan Pablo", "Lucía"};
    database::PatientData patient;
    patient.surname = kSurnames[n % 10];
    patient.name = kNames[n % 7];
    database.addPatient(patient);
    database::StudyData record;
    record.status = n % 7 == 0 ? database::NEW_STUDY : n % 5 == 0 ? database::ACQUIRED_STUDY : database::PROCESSED_STUDY;
    record.studyDateTime = platform::formatC("2024%02d%02d%02d%02d00", static_cast<int>(1 + n % 12),
                                             static_cast<int>(1 + n % 28), static_cast<int>(n % 24),
                                             static_cast<int>((n * 7) % 60));
    record.ECGSampleFormat = "signed char";
    record.ECGSamplingRate = "250";
    record.ECGChannels = "3";
    record.ECGChannelNames = "0=I;1=II;2=V5;";
    database.closeStudy(database.createStudy(record));
}

void draw(SnapshotContext& context, QWidget& window, const std::string& name) {
    window.show();
    QApplication::processEvents();
    context.save(window, name);
}

} // namespace

void renderStudyDialogs(SnapshotContext& context) {
    database::TZazudiDatabase& database = context.database();
    for (std::size_t n = storedStudies(database); n < kListedStudies; ++n) addStudy(database, n);

    dialogs::TFormStudyOrganizer organizer(nullptr, database);
    dialogs::TFormOpenStudy openStudy(nullptr, database, &organizer);
    openStudy.adjustSize();
    draw(context, openStudy, "open-study");
    openStudy.studies().edSearchFilter->setText(QStringLiteral("ez"));
    openStudy.studies().selectRow(1);
    draw(context, openStudy, "open-study-search");
    openStudy.hide();

    organizer.adjustSize();
    organizer.show();
    QApplication::processEvents();
    QTreeView& list = *organizer.studies().listStudies;
    for (const int row : {1, 2, 4}) {
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    draw(context, organizer, "study-organizer");
    organizer.hide();
}

} // namespace zazudi::tools
