#pragma once

#include "workflow/IRoadDialogs.h"

class QWidget;

namespace zazudi::acquisition {
class TFormAcquire;
class TFormClearRecorder;
class TFormDumpRecorderEvents;
} // namespace zazudi::acquisition
namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::dialogs {
class TFormOpenStudy;
class TFormPreProcess;
class TFormProcess;
class TFormStudyData;
} // namespace zazudi::dialogs
namespace zazudi::views {
class TFormUserSTMeasure;
}

namespace zazudi::app {

// The workstation's dialogs behind the roads, shown modally through the modal runner: those that
// start-up made as children of the owner, else made on first use and kept.
class ShellRoadDialogs : public workflow::IRoadDialogs {
public:
    // The owner parents the dialogs and must outlive this object's use.
    ShellRoadDialogs(QWidget& owner, database::TZazudiDatabase& database) : owner_(owner), database_(database) {}

    std::optional<std::int32_t> chooseStudy() override;
    std::optional<workflow::StudyDataAnswer> newStudyData(const workflow::NewStudyDataRequest& request) override;
    workflow::DialogResult acquire(study::TZazudiStudy& study, std::shared_ptr<signal::TSource> source) override;
    bool downloadEvents(study::TZazudiStudy& study) override;
    void clearRecorder() override;
    workflow::DialogResult preProcess(study::TZazudiStudy& study, signal::TSignal& output) override;
    workflow::DialogResult process(study::TZazudiStudy& study) override;
    bool measureST(study::TZazudiStudy& study) override;

private:
    dialogs::TFormStudyData& studyDataDialog();
    dialogs::TFormPreProcess& preProcessDialog();
    dialogs::TFormProcess& processDialog();
    views::TFormUserSTMeasure& userSTMeasureDialog();

    QWidget& owner_;
    database::TZazudiDatabase& database_;
    dialogs::TFormOpenStudy* openStudy_ = nullptr;
    dialogs::TFormStudyData* studyData_ = nullptr;
    // The patient and study data accepted for a new study that was not made (the card pulled out
    // after OK, a write that failed): shown again at the next try instead of empty fields. Let go
    // once a study was made from it (its acquisition starts) or the user cancels the dialog.
    std::optional<workflow::StudyDataAnswer> unfinished_;
    dialogs::TFormPreProcess* preProcess_ = nullptr;
    dialogs::TFormProcess* process_ = nullptr;
    acquisition::TFormAcquire* acquire_ = nullptr;
    acquisition::TFormDumpRecorderEvents* dumpEvents_ = nullptr;
    acquisition::TFormClearRecorder* clearRecorder_ = nullptr;
    views::TFormUserSTMeasure* userSTMeasure_ = nullptr;
};

} // namespace zazudi::app
