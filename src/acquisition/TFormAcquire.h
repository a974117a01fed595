#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <memory>
#include <string>

#include "acquisition/AcquireForm.h"
#include "acquisition/BlockHandOff.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace zazudi::components {
class TLinearEcgDisplay;
}
namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::signal {
class TSource;
}
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::acquisition {

// "Adquisición de ECG": copies a recording source into the signal of a study its caller has just
// made. Made once and reused: the caller sets the source and the study, shows it with runModal and
// branches on the result, AcquireForm::kOk when the source was read to its end, kCancel when it was
// cancelled, abandoned or failed (what was appended stays in the study's file; the dialog neither
// logs nor changes the study's state).
//
// The reads run on a worker (TAcquireThread); each block is appended here, on the GUI thread, from
// the dialog's own event loop, with the gauge, the time acquired and (at most ten times a second)
// the preview following. "Abortar" abandons a worker that does not stop: nothing it reads later is
// appended, and it frees its share of the source when its read returns. The dialog keeps the
// source only until it closes.
class TFormAcquire : public QDialog {
    Q_OBJECT

public:
    TFormAcquire(QWidget* parent, database::TZazudiDatabase& database);
    // A worker still running is abandoned.
    ~TFormAcquire() override;
    TFormAcquire(const TFormAcquire&) = delete;
    TFormAcquire& operator=(const TFormAcquire&) = delete;

    void setSource(std::shared_ptr<signal::TSource> source);
    // Also gives the preview the colours the settings select. Null lets go of the study.
    void setStudy(study::TZazudiStudy* study);

    const AcquireForm& form() const noexcept { return form_; }
    // Why the last acquisition failed: the text shown, and what its error says besides (the file,
    // the system's reason); empty after a success or a cancel.
    const std::string& getErrorText() const noexcept { return errorText_; }
    const std::string& getErrorDetail() const noexcept { return errorDetail_; }

    void btStartClick();
    void btCancelClick();
    void btAbortClick();

    // Esc and the close box: refused with a message until the acquisition has ended.
    void reject() override;
    // Never closes under a running worker.
    void done(int result) override;

    QLabel* lbStatus;
    QProgressBar* gaugeProgress;
    QPushButton* btStart;
    QPushButton* btCancel;
    QPushButton* btAbort;
    components::TLinearEcgDisplay* ecgDisplay;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void refresh();
    // Posted to this thread by the worker's hand-off.
    void serveWorker();
    void acquireProgress(const BlockHandOff::Block& block);
    void acquireTerminated(const BlockHandOff::End& end);
    void abandonWorker();

    database::TZazudiDatabase& database_;
    AcquireForm form_;
    std::shared_ptr<signal::TSource> source_;
    study::TZazudiStudy* study_ = nullptr;
    // The running acquisition's hand-off; null before the start and after the end or the abort.
    std::shared_ptr<BlockHandOff> handOff_;
    // Since the preview was last redrawn during the acquisition.
    QElapsedTimer sinceRedraw_;
    std::string errorText_;
    std::string errorDetail_;
};

} // namespace zazudi::acquisition
