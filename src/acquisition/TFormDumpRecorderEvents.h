#pragma once

#include "acquisition/RecorderQuestionDialog.h"

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::acquisition {

// Asks whether the events the patient marked on the recorder are to be added to a study, and adds
// them on "Sí".
class TFormDumpRecorderEvents : public RecorderQuestionDialog {
    Q_OBJECT

public:
    TFormDumpRecorderEvents(QWidget* parent, database::TZazudiDatabase& database);

    // The study that receives the events; not owned. Showing the dialog without one fails.
    void setStudy(study::TZazudiStudy* study) { study_ = study; }

    void btYesClick() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    study::TZazudiStudy& requireStudy() const;

    database::TZazudiDatabase& database_;
    study::TZazudiStudy* study_ = nullptr;
};

} // namespace zazudi::acquisition
