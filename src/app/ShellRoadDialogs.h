#pragma once

#include "workflow/IRoadDialogs.h"

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::app {

// The workstation's dialogs behind the roads, each shown modally through the modal runner. Where a
// dialog does not exist yet, its mapping answers as the user who stops there would: the study
// data dialog is not accepted, pre-processing and processing are cancelled, no manual ST pass is
// started. Until the open-study dialog comes, the newest processed study is the one chosen; until
// the acquisition dialog comes, the card is copied without one, under the busy cursor; the event
// download and the card clearing show nothing.
class ShellRoadDialogs : public workflow::IRoadDialogs {
public:
    explicit ShellRoadDialogs(database::TZazudiDatabase& database) : database_(database) {}

    std::optional<std::int32_t> chooseStudy() override;
    std::optional<workflow::StudyDataAnswer> newStudyData(const workflow::NewStudyDataRequest& request) override;
    workflow::DialogResult acquire(study::TZazudiStudy& study, signal::TSource& source) override;
    void downloadEvents(study::TZazudiStudy& study) override;
    void clearRecorder() override;
    workflow::DialogResult preProcess(study::TZazudiStudy& study, signal::TSignal& output) override;
    workflow::DialogResult process(study::TZazudiStudy& study) override;
    bool measureST(study::TZazudiStudy& study) override;

private:
    database::TZazudiDatabase& database_;
};

} // namespace zazudi::app
