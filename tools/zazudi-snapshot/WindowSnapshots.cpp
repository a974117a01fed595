#include "WindowSnapshots.h"

#include <QApplication>
#include <QListWidget>
#include <QTreeWidget>
#include <QTabWidget>
#include <QWidget>
#include <exception>
#include <string>
#include <vector>

#include "SnapshotContext.h"
#include "app/StudyViews.h"
#include "app/TFormColorCodeConfig.h"
#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/WindowTable.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "database/PhraseLibrary.h"
#include "platform/Folders.h"
#include "study/TZazudiStudy.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/TFormPatientList.h"
#include "workflow/StudyAnalyses.h"
#include "platform/OfflineUpdateChecker.h"
#include "platform/ZazudiError.h"
#include "study/TZazudiStudy.h"
#include "views/ArrhythmiaCategories.h"
#include "views/TFrameArrhythmia.h"
#include "views/TFrameECG.h"

namespace zazudi::tools {
namespace {

// The main window and the study window as maximised windows on a common screen.
constexpr int kWindowWidth = 1400;
constexpr int kWindowHeight = 900;

// Shows the window, lets it lay itself out and paint, and saves it.
void draw(SnapshotContext& context, QWidget& window, const std::string& name) {
    window.show();
    QApplication::processEvents();
    context.save(window, name);
}

// The checker keeps its state in the snapshot's own settings, below its work folder.
struct SnapshotUpdateChecker {
    SnapshotUpdateChecker() { platform::setUpUpdateChecker(checker); }
    platform::OfflineUpdateChecker checker;
};

} // namespace

void renderMainWindow(SnapshotContext& context) {
    SnapshotUpdateChecker updates;
    app::TMainForm window(context.database(), &updates.checker);
    window.resize(kWindowWidth, kWindowHeight);
    draw(context, window, "main-window");
    window.showStudy(context.study(), context.computedAnalyses());
    draw(context, window, "main-window-study");
    // Closing the main window closes its study windows, each ending its study.
    window.close();
    if (!window.activeStudy()) context.studyEnded();
}

void renderStudyWindow(SnapshotContext& context) {
    app::TMDIChild window(context.database(), std::make_shared<database::PhraseLibrary>(platform::dataFolder(), "ES"));
    window.resize(kWindowWidth, kWindowHeight);
    window.setStudy(context.study(), context.computedAnalyses());
    window.show();
    // A beat early in the recording, selected and centred, as after a click on it.
    if (context.study().beatList) window.frameECG().showBeat(context.study().beatList->getCount() / 60);
    for (std::size_t view = 0; view < app::kViewCount; ++view) {
        const std::string text(app::viewKey(static_cast<app::View>(view)));
        window.showView(text);
        draw(context, window, "study-window-" + text);
    }
    // The close hands the study back to the database, as the user's close does.
    if (window.closeStudy()) context.studyEnded();
}

void renderReviewEdits(SnapshotContext& context) {
    app::TMDIChild window(context.database(), std::make_shared<database::PhraseLibrary>(platform::dataFolder(), "ES"));
    window.resize(kWindowWidth, kWindowHeight);
    study::TZazudiStudy& study = context.study();
    window.setStudy(study, context.computedAnalyses());
    window.show();
    // The first beat of the usual label a tenth into the recording becomes the strip's beat and is
    // relabelled V, as the strip's menu does; the main window then brings the results up to date.
    beats::TBeatClassification& classification = *study.beatClassification;
    for (std::int32_t id = study.beatList->getCount() / 10; id < study.beatList->getCount(); ++id) {
        beats::TBeat beat;
        const beats::TBeatClass* beatClass =
            study.beatList->getBeat(id, beat) && beat.classId > 0 ? classification.getClass(beat.classId) : nullptr;
        if (beatClass == nullptr || beatClass->getLabel() != "N") continue;
        window.frameECG().showBeat(id);
        study.moveBeatToNewClass(id, "V", true);
        break;
    }
    study.updateResults(nullptr);
    window.showView("conclusion");
    draw(context, window, "review-relabelled");

    // The second and third rows of the busiest category deleted, then the results brought up to date.
    window.showView("arrhythmia");
    views::TFrameArrhythmia& arrhythmia = window.frameArrhythmia();
    int busiest = 0;
    int most = 0;
    for (int node = 0; node < static_cast<int>(views::ArrhythmiaCategories::kNodeCount); ++node) {
        arrhythmia.selectNode(node);
        if (views::ArrhythmiaCategories::find(arrhythmia.selectedCode()) && arrhythmia.listArrhythmia().count() > most) {
            most = arrhythmia.listArrhythmia().count();
            busiest = node;
        }
    }
    arrhythmia.selectNode(busiest);
    QListWidget& list = arrhythmia.listArrhythmia();
    if (list.count() > 3) {
        list.setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
        list.item(2)->setSelected(true);
        arrhythmia.actionDelete().trigger();
        study.updateResults(nullptr);
    }
    draw(context, window, "review-events-deleted");
    if (window.closeStudy()) context.studyEnded();
}

void renderStartDialogs(SnapshotContext& context) {
    SnapshotUpdateChecker updates;
    app::StartContext start{context.database(), updates.checker, nullptr};
    app::StartWindows windows;
    std::string failed;
    const std::vector<app::WindowRow> rows = app::windowTable();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const app::WindowRow& row = rows[i];
        if (!row.make) continue;
        try {
            windows.make({row}, start);
            if (QWidget* window = windows.find(row.name)) {
                window->adjustSize();
                draw(context, *window, row.name);
                window->hide();
            }
        } catch (const std::exception& error) {
            failed += std::string(failed.empty() ? "" : "; ") + row.name + ": " + error.what();
        }
    }
    windows.destroy();
    if (!failed.empty()) throw platform::ZazudiError("windows not drawn", failed);
}

void renderPatientDialogs(SnapshotContext& context) {
    dialogs::TFormPatientList list(nullptr, context.database());
    list.show();  // fills the list
    if (list.listPatients->topLevelItemCount() > 0) list.listPatients->setCurrentItem(list.listPatients->topLevelItem(0));
    draw(context, list, "patient-list");
    dialogs::TFormPatientData& data = list.patientDataDialog();
    data.newPatient = list.rows().empty();
    if (!data.newPatient) context.database().findPatient(list.rows().front().id, data.patientData);
    draw(context, data, "patient-data");
    data.hide();
    list.hide();
}

void renderColorCodeConfig(SnapshotContext& context) {
    app::TFormColorCodeConfig dialog(nullptr, context.database());
    for (int page = 0; page < dialog.PageControl1->count(); ++page) {
        dialog.PageControl1->setCurrentIndex(page);
        draw(context, dialog, "color-code-config-" + std::to_string(page));
    }
    dialog.hide();
}

} // namespace zazudi::tools
