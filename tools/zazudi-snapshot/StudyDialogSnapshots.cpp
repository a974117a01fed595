/*
 * Fills the database up to a fixed number of studies, then draws the open-study dialog, the
 * questions it can lead to and the study organizer. The studies are made from their index alone,
 * so the same starting data gives the same list. The questions are real modal boxes: message()
 * waits inside each one while a timer pictures and closes it.
 */
#include "StudyDialogSnapshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SnapshotContext.h"
#include "components/QtPrompts.h"
#include "database/StudyFiles.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/StudyListWidget.h"
#include "dialogs/TFormOpenStudy.h"
#include "dialogs/TFormStudyOrganizer.h"
#include "platform/Folders.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "study/TZazudiStudy.h"
#include "workflow/StoredStudyRoads.h"

namespace zazudi::tools {
namespace {

constexpr std::size_t kListedStudies = 30;

// Counts by walking the records from the first to the last.
std::size_t storedStudies(database::TZazudiDatabase& database) {
    std::size_t count = 0;
    database::StudyData record;
    for (bool more = database.firstStudy(record); more; more = database.nextStudy(record)) ++count;
    return count;
}

// One more study of the fixture: the n-th patient of the table, a date n days and hours on, and
// every fifth one still acquired, every seventh still new (its acquisition interrupted), every
// eleventh damaged.
void addStudy(database::TZazudiDatabase& database, std::size_t n) {
    static const char* const kSurnames[] = {"García", "Álvarez", "Núñez", "O'Connor", "Fernández de la Vega",
                                            "López", "Martínez", "Sánchez", "Ibáñez", "Zapata"};
    static const char* const kNames[] = {"Ana", "Luis", "María José", "Íñigo", "Eva", "Juan Pablo", "Lucía"};
    database::PatientData patient;
    // Ten surnames and seven names have no common factor, so a pair first repeats at n = 70 and
    // the studies added here all get different ones.
    patient.surname = kSurnames[n % 10];
    patient.name = kNames[n % 7];
    database.addPatient(patient);
    database::StudyData record;
    // The first match wins, so the order decides when n has several of the divisors: 0 is new,
    // though 11 and 5 divide it too. Below 30, that makes 11 and 22 damaged and 5, 10, 15, 20 and
    // 25 acquired.
    record.status = n % 7 == 0    ? database::NEW_STUDY
                    : n % 11 == 0 ? database::DAMAGED_STUDY
                    : n % 5 == 0  ? database::ACQUIRED_STUDY
                                  : database::PROCESSED_STUDY;
    // The day stays within 1 to 28, valid in every month. For n = 29 this gives month 6, day 2,
    // 05:23, so "20240602052300".
    record.studyDateTime = platform::formatC("2024%02d%02d%02d%02d00", static_cast<int>(1 + n % 12),
                                             static_cast<int>(1 + n % 28), static_cast<int>(n % 24),
                                             static_cast<int>((n * 7) % 60));
    record.ECGSampleFormat = "signed char";
    record.ECGSamplingRate = "250";
    record.ECGChannels = "3";
    record.ECGChannelNames = "0=I;1=II;2=V5;";
    // Closed at once, so that no added study stays open.
    database.closeStudy(database.createStudy(record));
}

// Leaves the window shown; the caller hides it when done.
void draw(SnapshotContext& context, QWidget& window, const std::string& name) {
    window.show();
    QApplication::processEvents();
    context.save(window, name);
}

// A question put on a study the open-study dialog chose, with the buttons the road shows.
struct Question {
    // Also how the timer recognises the box, so it must be exactly the text that is asked.
    std::string text;
    std::string name;
    platform::MessageButtons buttons;
    platform::MessageButton defaultButton;
};

// The boxes of the questions, each pictured under its name and closed unanswered.
void drawQuestions(SnapshotContext& context, QWidget& parent, const std::vector<Question>& questions) {
    const platform::ScopedPrompts boxes(std::make_shared<components::QtPrompts>(&parent));
    // A box may not be up at the first turn of its event loop: look again until it is.
    std::size_t pictured = 0;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, &parent, [&context, &questions, &pictured] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The size check also guards the index below once the last question has been pictured.
        if (!box || !box->isVisible() || pictured >= questions.size()) return;
        // The box of the question before may still be up for a turn: each is pictured once.
        if (box->text() != QString::fromStdString(questions[pictured].text)) return;
        context.save(*box, questions[pictured++].name);
        // Ends the box's own event loop, so message() returns and the next question is asked.
        box->reject();
    });
    // Has to run before the first question, as message() does not return until the timer has
    // closed its box.
    answer.start();
    for (const Question& question : questions) {
        platform::prompts().message(platform::MessageKind::Warning, question.text, question.buttons,
                                    question.defaultButton);
    }
}

} // namespace

void renderStudyDialogs(SnapshotContext& context) {
    database::TZazudiDatabase& database = context.database();
    // Starting at the count keeps the studies already there: with 12 stored, n runs from 12 to 29
    // and 18 are added; with 30 or more, none.
    for (std::size_t n = storedStudies(database); n < kListedStudies; ++n) addStudy(database, n);

    dialogs::TFormStudyOrganizer organizer(nullptr, database);
    // Made after the organizer it points to, and therefore destroyed before it.
    dialogs::TFormOpenStudy openStudy(nullptr, database, &organizer);
    openStudy.adjustSize();
    draw(context, openStudy, "open-study");
    // Seven of the ten surnames above contain "ez". The row is selected after the text is typed,
    // so it is the second of the list as it then stands.
    openStudy.studies().edSearchFilter->setText(QStringLiteral("ez"));
    openStudy.studies().selectRow(1);
    draw(context, openStudy, "open-study-search");
    // Only the texts are needed: the numbers are samples, no study is opened for them and the
    // answers are dropped. The last two questions come from the same function, once with a class
    // file and once with an empty path.
    drawQuestions(context, openStudy,
                  {{workflow::StoredStudyRoads::incompleteStudyQuestion(7, 5025.0), "open-study-incomplete",
                    platform::MessageButton::Yes | platform::MessageButton::No | platform::MessageButton::Cancel,
                    platform::MessageButton::Cancel},
                   {workflow::StoredStudyRoads::reprocessingQuestion(
                        12, database::studyFilePath(platform::dataFolder(), 12, ".class"), 86399.0),
                    "open-study-reprocess-classes", platform::MessageButton::Yes | platform::MessageButton::No,
                    platform::MessageButton::No},
                   {workflow::StoredStudyRoads::reprocessingQuestion(11, {}, 86399.0), "open-study-reprocess-damaged",
                    platform::MessageButton::Yes | platform::MessageButton::No, platform::MessageButton::No}});
    openStudy.hide();

    organizer.adjustSize();
    organizer.show();
    QApplication::processEvents();
    QTreeView& list = *organizer.studies().listStudies;
    for (const int row : {1, 2, 4}) {
        // Select adds to the selection instead of replacing it, so the three rows end up selected
        // together; Rows widens the first cell to its whole row.
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    draw(context, organizer, "study-organizer");
    organizer.hide();
}

} // namespace zazudi::tools
