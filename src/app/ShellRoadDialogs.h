#pragma once

#include "workflow/IRoadDialogs.h"

class QWidget;

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::dialogs {
class TFormPreProcess;
class TFormProcess;
class TFormStudyData;
} // namespace zazudi::dialogs

namespace zazudi::app {

// The workstation's dialogs behind the roads, each made once, on first use, as a child of the
// owner, and shown modally through the modal runner. Where a dialog does not exist yet, its mapping
// answers as the user who stops there would: no manual ST pass is started. Until the open-study dialog comes, the newest processed study is the one chosen; until
// the acquisition dialog comes, the card is copied without one, under the busy cursor; the event
// download and the card clearing show nothing.
class ShellRoadDialogs : public workflow::IRoadDialogs {
public:
    // The owner parents the dialogs and must outlive this object's use.
    ShellRoadDialogs(QWidget& owner, database::TZazudiDatabase& database) : owner_(owner), database_(database) {}

    std::optional<std::int32_t> chooseStudy() override;
    std::optional<workflow::StudyDataAnswer> newStudyData(const workflow::NewStudyDataRequest& request) override;
    workflow::DialogResult acquire(study::TZazudiStudy& study, signal::TSource& source) override;
    void downloadEvents(study::TZazudiStudy& study) override;
    void clearRecorder() override;
    workflow::DialogResult preProcess(study::TZazudiStudy& study, signal::TSignal& output) override;
    workflow::DialogResult process(study::TZazudiStudy& study) override;
    bool measureST(study::TZazudiStudy& study) override;

private:
    dialogs::TFormStudyData& studyDataDialog();
    dialogs::TFormPreProcess& preProcessDialog();
    dialogs::TFormProcess& processDialog();

    QWidget& owner_;
    database::TZazudiDatabase& database_;
    dialogs::TFormStudyData* studyData_ = nullptr;
    dialogs::TFormPreProcess* preProcess_ = nullptr;
    dialogs::TFormProcess* process_ = nullptr;
};

} // namespace zazudi::app
