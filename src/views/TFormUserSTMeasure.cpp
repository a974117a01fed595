/*
 * Lets the user measure ST parameters over a study's beats with adjustable calipers, without
 * blocking the window. execute() builds a fresh ManualStPass for each showing, and a zero-interval
 * timer then calls runSlice(), which takes turns of the pass until a time limit, a pause or its
 * end. The button handlers change only the state of the pass and the timer, and take effect
 * between two turns. running_ stays true through a pause and decides which controls work and
 * whether the dialog may close. endPass() is the single way out of a started pass.
 */
#include "views/TFormUserSTMeasure.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/Guarded.h"
#include "components/Translate.h"
#include "dialogs/ModalRunner.h"
#include "log/Traza.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "platform/UserErrorText.h"
#include "platform/WindowPreferences.h"
#include "platform/ZazudiError.h"
#include "signal/TChannel.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "views/AverageBeatRenderer.h"
#include "views/AverageBeatWidget.h"

namespace zazudi::views {

namespace {

constexpr int kShownChannels = 3;
// Beats measured per turn of the event loop at most this long, so that the buttons answer at once.
constexpr int kSliceMs = 20;

platform::WindowPreferences preferences() { return platform::WindowPreferences(TFormUserSTMeasure::kSection); }

} // namespace

TFormUserSTMeasure::TFormUserSTMeasure(QWidget* parent)
    : QDialog(parent),
      lbStatus(new QLabel(this)),
      gaugeProgress(new QProgressBar(this)),
      btStart(new QPushButton(_("Iniciar"), this)),
      btPause(new QPushButton(_("Pausa"), this)),
      btStop(new QPushButton(_("Finalizar"), this)),
      btCancel(new QPushButton(_("Cancelar"), this)),
      rbSTLevelRelativeToST(new QRadioButton(_("Punto ST"), this)),
      rbSTLevelRelativeToJ(new QRadioButton(_("Punto J"), this)),
      pbAverageBeatGrid(new AverageBeatWidget(
          [this](QPainter& painter, const QRectF& target) { paintAverages(painter, target); }, this)) {
    setObjectName(QStringLiteral("FormUserSTMeasure"));
    setWindowTitle(_("Medición manual de parámetros ST"));
    // "<Iniciar>" is no markup.
    lbStatus->setTextFormat(Qt::PlainText);
    gaugeProgress->setRange(0, 100);
    gaugeProgress->setFormat(QStringLiteral("%p%"));

    auto* top = new QHBoxLayout;
    auto* status = new QVBoxLayout;
    status->addWidget(lbStatus);
    status->addWidget(gaugeProgress);
    top->addLayout(status, 1);
    top->addWidget(btStart);
    top->addWidget(btPause);
    top->addWidget(btStop);

    auto* reference = new QHBoxLayout;
    reference->addWidget(new QLabel(_("Referencia de desnivel ST:"), this));
    reference->addWidget(rbSTLevelRelativeToST);
    reference->addWidget(rbSTLevelRelativeToJ);
    reference->addStretch(1);

    QFont bold = font();
    bold.setBold(true);
    auto* columns = new QGridLayout;
    const char* const channelNames[] = {"Canal 1", "Canal 2", "Canal 3"};
    const char* const pointNames[] = {"ISO", "J", "ST"};
    // Same order as pointNames: the index p picks both the label and the point its arrows move.
    const ManualStPass::Point points[] = {ManualStPass::Point::Iso, ManualStPass::Point::J, ManualStPass::Point::ST};
    for (int channel = 0; channel < kShownChannels; ++channel) {
        auto* name = new QLabel(_(channelNames[channel]), this);
        name->setFont(bold);
        name->setAlignment(Qt::AlignCenter);
        columns->addWidget(name, 0, channel);
        auto* arrows = new QHBoxLayout;
        arrows->addStretch(1);
        for (int p = 0; p < 3; ++p) {
            arrows->addWidget(new QLabel(_(pointNames[p]), this));
            for (int side = 0; side < 2; ++side) {
                auto* arrow = new QToolButton(this);
                arrow->setArrowType(side == 0 ? Qt::LeftArrow : Qt::RightArrow);
                arrow->setAutoRaise(true);
                // Indexed by channel, point and side. The right arrow of J in the second channel
                // is caliperArrows[1][1][1], and a click on it calls caliperClick(1, J, 1).
                caliperArrows[static_cast<std::size_t>(channel)][static_cast<std::size_t>(p)][static_cast<std::size_t>(side)] =
                    arrow;
                arrows->addWidget(arrow);
                const int delta = side == 0 ? -1 : 1;
                // Copied out of the array because the lambda outlives this constructor, while
                // points does not.
                const ManualStPass::Point point = points[p];
                connect(arrow, &QToolButton::clicked, this,
                        components::guardedSlot([this, channel, point, delta] { caliperClick(channel, point, delta); }));
            }
            arrows->addSpacing(6);
        }
        arrows->addStretch(1);
        columns->addLayout(arrows, 2, channel);
    }
    pbAverageBeatGrid->setMinimumSize(593, 249);
    columns->addWidget(pbAverageBeatGrid, 1, 0, 1, kShownChannels);
    columns->setRowStretch(1, 1);

    // clang-format off
    auto* note = new QLabel(_("NOTA: Puede ajustar los cursores de medición y cambiar el punto de referencia para el desnivel durante el procesamiento. Esto afectará a todos los latidos procesados a partir de la modificación."), this);
    // clang-format on
    note->setWordWrap(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addWidget(btCancel, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(reference);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);

    connect(btStart, &QPushButton::clicked, this, components::guardedSlot([this] { btStartClick(); }));
    connect(btPause, &QPushButton::clicked, this, components::guardedSlot([this] { btPauseClick(); }));
    connect(btStop, &QPushButton::clicked, this, components::guardedSlot([this] { btStopClick(); }));
    connect(btCancel, &QPushButton::clicked, this, components::guardedSlot([this] { btCancelClick(); }));
    // clicked is emitted for the user's clicks and not for setChecked(), so setRelativeToJ() can
    // set both buttons without calling itself again.
    connect(rbSTLevelRelativeToST, &QRadioButton::clicked, this, components::guardedSlot([this] { setRelativeToJ(false); }));
    connect(rbSTLevelRelativeToJ, &QRadioButton::clicked, this, components::guardedSlot([this] { setRelativeToJ(true); }));
    connect(&timer_, &QTimer::timeout, this, components::guardedSlot([this] { runSlice(kSliceMs); }));

    // Starts as false, so a preference that cannot be read leaves the ST point as the reference.
    // No pass exists yet; prepare() hands the value to each new one.
    bool relativeToJ = false;
    components::guarded([&] { relativeToJ = preferences().readFlag(kRelativeToJValue, false); });
    setRelativeToJ(relativeToJ);
    enableControls();
}

// No exception may leave a destructor, since that would end the program. A standard exception is
// logged, anything else is dropped.
TFormUserSTMeasure::~TFormUserSTMeasure() {
    try {
        preferences().writeFlag(kRelativeToJValue, relativeToJ_);
    } catch (const std::exception& error) {
        log::Traza::getInstance().print(log::modules::GUI, "Medicion manual ST.No se guardó la referencia: %s",
                                        error.what());
    } catch (...) {
    }
}

void TFormUserSTMeasure::setStudy(study::TZazudiStudy* study) {
    study_ = study;
}

int TFormUserSTMeasure::execute() {
    // The signal and the beat list are checked along with the study, because the pass and the
    // painting dereference them without asking again.
    if (!study_ || !study_->signal || !study_->beatList)
        throw platform::ZazudiError("TFormUserSTMeasure : no se determinó el estudio a procesar");
    prepare();
    const int result = dialogs::runModal(*this);
    // As the closing of the form did: the next showing makes its own.
    timer_.stop();
    running_ = false;
    // The pass lives for one showing. With pass_ null, the start and caliper handlers return at
    // once and paintAverages() leaves only the background.
    pass_.reset();
    // A started pass rewrote ST measures, however it ended: the views that show beats read them
    // again, and the results stay marked out of date until they are computed anew, even when the
    // caller's recomputation fails. Told after the dialog has gone, so that nothing reacting to
    // the notice runs under it.
    if (started) study_->invalidateResults();
    return result;
}

void TFormUserSTMeasure::prepare() {
    started = false;
    failed_ = false;
    running_ = false;
    // No percentage equals -1, so the setGauge(0) below always reaches the bar, whatever the last
    // showing left there.
    shownPercent_ = -1;
    setGauge(0);
    btPause->setText(_("Pausa"));
    lbStatus->setText(_("Presione <Iniciar> para comenzar"));
    pass_ = std::make_unique<ManualStPass>(*study_);
    // Set before prepare(), so that the pass prepares itself with the reference the user chose
    // last.
    pass_->stLevelRelativeToJ = relativeToJ_;
    pass_->prepare();
    enableControls();
    btCancel->setFocus();
    redraw();
}

// Idle with a pass: start and cancel. Running, paused included: pause and stop. Before the first
// prepare() there is no pass, and only cancel is enabled.
void TFormUserSTMeasure::enableControls() {
    const bool ready = pass_ && !running_;
    btStart->setEnabled(ready);
    btPause->setEnabled(running_);
    btStop->setEnabled(running_);
    btCancel->setEnabled(!running_);
}

void TFormUserSTMeasure::btStartClick() {
    if (!pass_ || running_) return;
    // Stays true until the next prepare(), because execute() reads it after the dialog has closed
    // to decide whether the study's results are out of date.
    started = true;
    running_ = true;
    pass_->start();
    btPause->setText(_("Pausa"));
    lbStatus->setText(_("Procesando..."));
    enableControls();
    sinceRedraw_.start();
    // An interval of zero fires whenever the event loop has handled its pending events, so clicks
    // and repaints get their turn between two slices.
    timer_.start(0);
}

// Toggles between pause and resume. running_ is left alone, so cancel, Esc and the close box
// remain blocked during a pause.
void TFormUserSTMeasure::btPauseClick() {
    if (!running_) return;
    pass_->setPaused(!pass_->paused());
    btPause->setText(pass_->paused() ? _("Continuar") : _("Pausa"));
    // Paused, the pass waits for a click; nothing turns meanwhile.
    if (pass_->paused()) {
        timer_.stop();
    } else {
        timer_.start(0);
    }
}

// Only asks the pass to stop. The dialog closes later, when a turn reports the end and runSlice()
// calls endPass(), so the beats measured so far are finished in the usual way.
void TFormUserSTMeasure::btStopClick() {
    if (!running_) return;
    pass_->requestStop();
    // A paused pass ends too: its next turn sees the request before it measures anything.
    if (pass_->paused()) {
        pass_->setPaused(false);
        timer_.start(0);
    }
}

void TFormUserSTMeasure::btCancelClick() {
    if (!running_) done(QDialog::Rejected);
}

void TFormUserSTMeasure::reject() {
    // Esc: nothing while the pass runs; its own end closes the dialog.
    if (!running_) QDialog::reject();
}

// An idle dialog goes on to QDialog, which closes it through reject() and so gives the Rejected
// result.
void TFormUserSTMeasure::closeEvent(QCloseEvent* event) {
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Works before the start, during the run and in a pause. The picture is redrawn at once, without
// waiting for the next timed redraw.
void TFormUserSTMeasure::caliperClick(int channel, ManualStPass::Point point, int delta) {
    if (!pass_) return;
    pass_->moveCaliper(channel, point, delta);
    redraw();
}

// The one place that changes the reference: it keeps the field, both radio buttons and the pass in
// step. The pass may be absent, as in the constructor, and the field then carries the value to the
// next one.
void TFormUserSTMeasure::setRelativeToJ(bool relativeToJ) {
    relativeToJ_ = relativeToJ;
    rbSTLevelRelativeToJ->setChecked(relativeToJ);
    rbSTLevelRelativeToST->setChecked(!relativeToJ);
    if (pass_) pass_->stLevelRelativeToJ = relativeToJ;
}

// Returns whether the pass goes on. False means either its normal end or an exception; failed_
// tells the two apart for endPass().
bool TFormUserSTMeasure::guardedTurn() {
    try {
        return pass_->turn();
    } catch (const platform::ZazudiError& error) {
        log::Traza::getInstance().printText(log::modules::GUI,
                                            std::string("Medicion manual ST.Error durante el procesamiento: ") +
                                                error.what());
        failed_ = true;
        platform::prompts().showError(platform::tr("Error durante el procesamiento: ") + platform::userErrorText(error));
    } catch (...) {
        log::Traza::getInstance().print(log::modules::GUI,
                                        "Medicion manual ST.Error no especificado durante el procesamiento");
        failed_ = true;
        platform::prompts().showError(platform::tr("Error no especificado durante el procesamiento"));
    }
    return false;
}

// The time is checked before each turn, so a slice may overrun by one turn. With turns of 8 ms and
// a limit of 20, turns begin at 0, 8 and 16 ms and the slice ends at 24. A negative limit means no
// limit, which is how runToEnd() takes all the remaining turns in one call.
void TFormUserSTMeasure::runSlice(int sliceMs) {
    if (!running_) return;
    QElapsedTimer slice;
    slice.start();
    bool goesOn = true;
    while (goesOn && !pass_->paused() && (sliceMs < 0 || slice.elapsed() < sliceMs)) goesOn = guardedTurn();
    setGauge(pass_->percent());
    // Tested apart from the pause: a paused pass leaves the loop with goesOn still true and must
    // not be ended.
    if (!goesOn) {
        endPass();
        return;
    }
    // Redrawing the averages on every slice would take time from the measuring. With slices of
    // about 20 ms, roughly every fifth one redraws.
    if (sinceRedraw_.elapsed() >= kRedrawIntervalMs) redraw();
}

void TFormUserSTMeasure::runToEnd() { runSlice(-1); }

void TFormUserSTMeasure::endPass() {
    // The timer stops first, so no further slice is started for a pass that is being closed.
    // finish() runs under a guard so that an exception from it cannot keep the dialog from
    // reaching done().
    timer_.stop();
    running_ = false;
    // The beats written so far stay, whatever ended the pass.
    components::guarded([this] { pass_->finish(); });
    // After an error the status keeps "Procesando...".
    if (!failed_) lbStatus->setText(_("Procesamiento finalizado."));
    redraw();
    enableControls();
    // Accepted needs both a pass that reached its end and no error in any turn.
    done(pass_->completed() && !failed_ ? QDialog::Accepted : QDialog::Rejected);
}

void TFormUserSTMeasure::setGauge(int percent) {
    // Called after every slice, while the percentage often stays the same; the bar is then left
    // alone.
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    gaugeProgress->setValue(percent);
}

void TFormUserSTMeasure::redraw() {
    // Any redraw restarts the interval, so one caused by a caliper also puts off the next timed
    // one. update() only schedules the painting, which comes back through the widget's callback to
    // paintAverages().
    sinceRedraw_.restart();
    pbAverageBeatGrid->update();
}

QImage TFormUserSTMeasure::renderAverages(QSize size) const { return pbAverageBeatGrid->renderImage(size); }

// One column per channel of the recording (four when it has four, though the arrows serve three),
// each at 1 mV/cm with the three calipers in grey and the J-to-ST distance in its corner.
void TFormUserSTMeasure::paintAverages(QPainter& painter, const QRectF& target) const {
    // Filled before the checks, so that the area has the window's colour even when there is
    // nothing to draw.
    painter.fillRect(target, palette().window());
    if (!pass_ || !study_) return;
    const signal::TSignal& recording = *study_->signal;
    const int channels = pass_->channelCount();
    if (channels <= 0) return;
    // Whole pixels per column, with the remainder left as background on the right: 593 pixels over
    // three channels give columns of 197 and 2 pixels over.
    const int width = static_cast<int>(target.width()) / channels;
    const AverageBeatRenderer renderer;
    for (int channel = 0; channel < channels; ++channel) {
        AverageBeatPicture picture;
        picture.viewStyle = false;
        picture.average = pass_->average(channel).elements();
        picture.windowS = recording.samplesToSeconds(pass_->averager().windowLength);
        picture.resolutionBits = recording.getResolution();
        if (const signal::TChannel* shown = recording.getChannel(channel))
            picture.rangePerCm = shown->getMaximum() - shown->getMinimum();
        const STCaliper& caliper = pass_->caliper(channel);
        // The calipers hold offsets. indexOf() turns each into a sample index within the average,
        // and the conversion to seconds puts the marks on the same scale as windowS.
        for (const int offset : {caliper.iso, caliper.j, caliper.st})
            picture.marks.push_back({recording.samplesToSeconds(pass_->indexOf(offset)), Qt::gray, QString(), false});
        picture.cornerLabel = QString::fromStdString(pass_->stLabel(channel));
        renderer.draw(painter, QRectF(target.left() + channel * width, target.top(), width, target.height()), picture);
    }
    // Drawn after all the pictures so that the lines lie on top of them. Starting at 1 leaves the
    // outer edges free: three columns of 197 pixels get lines at 197 and 394 from the left.
    painter.setPen(QPen(palette().window().color(), 2));
    for (int channel = 1; channel < channels; ++channel) {
        const double x = target.left() + channel * width;
        painter.drawLine(QPointF(x, target.top()), QPointF(x, target.bottom()));
    }
}

} // namespace zazudi::views
