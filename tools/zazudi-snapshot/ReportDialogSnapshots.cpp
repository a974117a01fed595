/*
 * Shows the report data editor and the report options over the same report data and saves a
 * picture of each. The typed heart rate is put in before the editor reads the data and is taken
 * back after both dialogs are hidden, so the steps must keep their order.
 */
#include "ReportDialogSnapshots.h"

#include <QApplication>
#include <QCheckBox>

#include "SnapshotContext.h"
#include "platform/Folders.h"
#include "report/TFormReportDataEditor.h"
#include "report/TFormReportOptions.h"
#include "study/TZazudiReportData.h"
#include "study/TZazudiStudy.h"

namespace zazudi::tools {
namespace {

constexpr const char* kTypedKey = "HEART_RATE/avgBPMvalue";

} // namespace

void renderReportDialogs(SnapshotContext& context) {
    study::TZazudiReportData* data = context.study().reportData;
    if (data == nullptr) return;
    // Whether a value existed is kept apart from its text: a missing entry has to be removed again
    // at the end, not set to an empty string.
    const bool hadValue = data->hasUserData(kTypedKey);
    const std::string before = hadValue ? data->getUserData(kTypedKey) : std::string();
    data->setUserData(kTypedKey, "72 lpm");
    report::TFormReportDataEditor editor(nullptr, platform::dataFolder());
    editor.setReportData(data);
    editor.loadRowOrder();
    editor.show();
    QApplication::processEvents();
    context.save(editor, "report-data-editor");
    editor.hide();
    // The options with the full disclosure on, as the user sees them to choose its range.
    report::TFormReportOptions options(nullptr, context.database());
    options.setReportData(data, context.signalStart());
    options.formShow();
    options.checkPrintFullDisclosure->click();
    options.adjustSize();
    options.show();
    QApplication::processEvents();
    context.save(options, "report-options");
    options.hide();
    if (hadValue) {
        data->setUserData(kTypedKey, before);
    } else {
        data->removeUserData(kTypedKey);
    }
}

} // namespace zazudi::tools
