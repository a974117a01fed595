#pragma once

#include "acquisition/RecorderQuestionDialog.h"

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::acquisition {

// Asks whether the recorder's memory card is to be erased, and deletes its recording on "Sí".
class TFormClearRecorder : public RecorderQuestionDialog {
    Q_OBJECT

public:
    TFormClearRecorder(QWidget* parent, database::TZazudiDatabase& database);

    void btYesClick() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    database::TZazudiDatabase& database_;
};

} // namespace zazudi::acquisition
