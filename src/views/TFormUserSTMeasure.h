#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <memory>

#include "views/ManualStPass.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::views {

class AverageBeatWidget;

// "Medición manual de parámetros ST": made once and reused. The caller sets the study and calls
// execute(), which checks the study before anything is shown, prepares the calipers and the first
// minute's average, and shows the dialog through the modal runner. "Iniciar" starts a ManualStPass
// driven by a timer, a slice of beats per turn of the event loop, so that "Pausa", "Finalizar", the
// reference and the calipers act between two beats without a nested loop. While the pass runs,
// Esc and the close box do nothing; the pass's end closes the dialog: Accepted when it reached the
// end of the beats, Rejected after "Finalizar", an error, or a close before "Iniciar". `started`
// tells the caller, after any close, whether a pass was started; such a pass marks the study's
// results out of date and tells its observers once the dialog has closed.
class TFormUserSTMeasure : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kSection = "FormUserSTMeasure";
    static constexpr const char* kRelativeToJValue = "STLevelRelativeToJ";
    // At most this many redraws of the averages a second while the pass runs.
    static constexpr int kRedrawIntervalMs = 100;

    // Reads "STLevelRelativeToJ" from the window preferences.
    explicit TFormUserSTMeasure(QWidget* parent = nullptr);
    // Writes "STLevelRelativeToJ" back (a failure is logged).
    ~TFormUserSTMeasure() override;

    void setStudy(study::TZazudiStudy* study);
    // Throws "TFormUserSTMeasure : no se determinó el estudio a procesar" without a study, before
    // showing; otherwise prepares and shows the dialog modally and returns its result.
    int execute();
    // Runs what is left of a started pass at once, without the timer, and closes as the pass's end
    // does; a paused pass is left paused. For tests and tools.
    void runToEnd();

    bool started = false;
    bool stLevelRelativeToJ() const noexcept { return relativeToJ_; }
    bool isRunning() const noexcept { return running_; }
    ManualStPass* pass() const noexcept { return pass_.get(); }
    // The picture of every channel's average, as the dialog paints it.
    QImage renderAverages(QSize size) const;

    void btStartClick();
    void btPauseClick();
    void btStopClick();
    void btCancelClick();
    void caliperClick(int channel, ManualStPass::Point point, int delta);
    void setRelativeToJ(bool relativeToJ);

    void reject() override;

    QLabel* lbStatus;
    QProgressBar* gaugeProgress;
    QPushButton* btStart;
    QPushButton* btPause;
    QPushButton* btStop;
    QPushButton* btCancel;
    QRadioButton* rbSTLevelRelativeToST;
    QRadioButton* rbSTLevelRelativeToJ;
    AverageBeatWidget* pbAverageBeatGrid;
    // Per channel shown (three), ISO, J and ST: the earlier and the later arrow.
    std::array<std::array<std::array<QToolButton*, 2>, 3>, 3> caliperArrows{};

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void prepare();
    // One turn of the timer: beats until the slice's time is used, then the gauge and the picture.
    void runSlice(int sliceMs);
    // A turn that throws: logged and shown; the pass ends.
    bool guardedTurn();
    void endPass();
    void setGauge(int percent);
    void redraw();
    void paintAverages(QPainter& painter, const QRectF& target) const;
    void enableControls();

    study::TZazudiStudy* study_ = nullptr;
    std::unique_ptr<ManualStPass> pass_;
    bool relativeToJ_ = false;
    bool running_ = false;
    bool failed_ = false;
    int shownPercent_ = -1;
    QTimer timer_;
    QElapsedTimer sinceRedraw_;
};

} // namespace zazudi::views
