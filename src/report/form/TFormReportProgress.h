#pragma once

#include <QDialog>

#include "report/form/IReportProgress.h"

class QLabel;
class QPushButton;

namespace zazudi::report::form {

// The page counter shown while a report prepares: "Procesando página: n" and a Cancel button that
// stops the preparation. Made once at start-up and reused by every preparation. It is shown without
// exec(), but blocks input to the other windows while it is up, so that the events it lets through
// after each sheet (its own repaint, its Cancel button) cannot start a second command.
class TFormReportProgress : public QDialog, public IReportProgress {
    Q_OBJECT

public:
    explicit TFormReportProgress(QWidget* parent = nullptr);

    void start(int sheet) override;
    bool progress(int sheet) override;
    void stop() override;
    void reject() override;

    QLabel& lbPage() const noexcept { return *lbPage_; }
    QPushButton& cancelButton() const noexcept { return *cancel_; }
    bool cancelled() const noexcept { return cancelled_; }

private:
    void showSheet(int sheet);

    QLabel* lbProcesando_;
    QLabel* lbPage_;
    QPushButton* cancel_;
    bool cancelled_ = false;
};

} // namespace zazudi::report::form
