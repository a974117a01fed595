#include "acquisition/TFormAcquire.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "acquisition/TAcquireThread.h"
#include "components/Guarded.h"
#include "components/LinearEcgControl.h"
#include "components/TLinearEcgDisplay.h"
#include "components/Translate.h"
#include "dialogs/StripPreview.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "signal/TSignal.h"
#include "signal/TSource.h"
#include "study/TZazudiStudy.h"

namespace zazudi::acquisition {
namespace {

// The status time and the preview are redrawn at most this often while blocks arrive: a block is
// some ten seconds of signal and arrives far more often than a person can follow.
constexpr qint64 kRedrawIntervalMs = 100;

} // namespace

TFormAcquire::TFormAcquire(QWidget* parent, database::TZazudiDatabase& database) : QDialog(parent), database_(database) {
    setObjectName(QStringLiteral("FormAcquire"));
    setWindowTitle(_("Adquisición de ECG"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    lbStatus = new QLabel(_("Presione <Iniciar> para comenzar"), this);
    lbStatus->setWordWrap(true);
    gaugeProgress = new QProgressBar(this);
    gaugeProgress->setRange(0, 100);
    gaugeProgress->setFormat(QStringLiteral("%p%"));
    btStart = new QPushButton(_("Iniciar"), this);
    btCancel = new QPushButton(_("Cancelar"), this);
    btAbort = new QPushButton(_("Abortar"), this);
    for (QPushButton* button : {btStart, btCancel, btAbort}) button->setAutoDefault(false);
    btStart->setDefault(true);
    ecgDisplay = new components::TLinearEcgDisplay(this);
    ecgDisplay->setMinimumSize(560, 260);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(gaugeProgress, 1);
    buttons->addWidget(btStart);
    buttons->addWidget(btCancel);
    buttons->addWidget(btAbort);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbStatus);
    layout->addLayout(buttons);
    layout->addWidget(ecgDisplay, 1);
    resize(640, 360);

    connect(btStart, &QPushButton::clicked, this, components::guardedSlot([this] { btStartClick(); }));
    connect(btCancel, &QPushButton::clicked, this, components::guardedSlot([this] { btCancelClick(); }));
    connect(btAbort, &QPushButton::clicked, this, components::guardedSlot([this] { btAbortClick(); }));
}

TFormAcquire::~TFormAcquire() {
    abandonWorker();
    ecgDisplay->control().detach();
}

void TFormAcquire::setSource(std::shared_ptr<signal::TSource> source) { source_ = std::move(source); }

void TFormAcquire::setStudy(study::TZazudiStudy* study) {
    // The preview lets go of the old study's signal before its owner may close it.
    ecgDisplay->control().detach();
    study_ = study;
    if (!study_) return;
    dialogs::stripPreview::applySelectedColours(ecgDisplay->control(), database_);
    dialogs::stripPreview::showRecordingClock(ecgDisplay->control(), *study_);
}

void TFormAcquire::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown without a study or a source, the dialog closes after the error is shown.
    if (!components::guarded([this] { FormShow(); }))
        QMetaObject::invokeMethod(this, [this] { done(AcquireForm::kCancel); }, Qt::QueuedConnection);
}

void TFormAcquire::FormShow() {
    // Untranslated: a fault of the caller, not of the user.
    if (!study_) throw platform::ZazudiError("TFormAcquire : no se determinó el estudio a procesar");
    if (!source_) throw platform::ZazudiError("TFormAcquire : no se determinó el origen de la grabación");
    ecgDisplay->control().setSignal(study_->signal);
    form_.show();
    errorText_.clear();
    errorDetail_.clear();
    gaugeProgress->setValue(0);
    refresh();
}

void TFormAcquire::refresh() {
    btStart->setEnabled(form_.startEnabled());
    btCancel->setEnabled(form_.cancelEnabled());
    btAbort->setEnabled(form_.abortEnabled());
    const std::string status = form_.statusText();
    if (!status.empty()) lbStatus->setText(QString::fromStdString(status));
}

void TFormAcquire::btStartClick() {
    if (!study_ || !source_ || !form_.start()) return;
    refresh();
    // Attached again: the scroll bar follows the signal as it grows.
    ecgDisplay->control().setSignal(study_->signal);
    sinceRedraw_.start();
    // The wake-up runs on the worker; posting to this dialog is safe until the hand-off is cut,
    // which the destructor does first.
    handOff_ = std::make_shared<BlockHandOff>(
        [this] { QMetaObject::invokeMethod(this, [this] { serveWorker(); }, Qt::QueuedConnection); });
    auto* worker = new TAcquireThread(source_, handOff_);
    worker->start();
}

void TFormAcquire::serveWorker() {
    // A call posted before an abort finds no hand-off, or a later acquisition's, which it serves.
    const std::shared_ptr<BlockHandOff> handOff = handOff_;
    if (!handOff) return;
    components::guarded([&] {
        handOff->serve([this](const BlockHandOff::Block& block) { acquireProgress(block); },
                       [this](const BlockHandOff::End& end) { acquireTerminated(end); });
    });
}

void TFormAcquire::acquireProgress(const BlockHandOff::Block& block) {
    signal::TSignal& signal = *study_->signal;
    // A failed append reaches the worker, which ends the run with its text.
    signal.appendInterleaved(block.bytes, block.count);
    gaugeProgress->setValue(block.percent);
    form_.setAcquiredSeconds(signal.getDuration());
    // The time and the preview follow at most ten times a second: a new text for each block would
    // lay the label out again thousands of times a day's card.
    if (sinceRedraw_.elapsed() >= kRedrawIntervalMs) {
        refresh();
        ecgDisplay->control().changed();
        sinceRedraw_.start();
    }
}

void TFormAcquire::acquireTerminated(const BlockHandOff::End& end) {
    handOff_.reset();
    const bool completed = end.outcome == workflow::AcquisitionRun::Outcome::completed;
    form_.end(completed);
    errorText_ = end.errorText;
    errorDetail_ = end.errorDetail;
    ecgDisplay->control().changed();
    refresh();
    if (!completed && !errorText_.empty()) {
        platform::prompts().showError(platform::tr("Error durante la adquisición: ") + errorText_);
    }
    done(form_.result());
}

void TFormAcquire::btCancelClick() {
    if (!handOff_ || !form_.cancel()) return;
    handOff_->requestStop();
    refresh();
}

void TFormAcquire::btAbortClick() {
    if (!form_.abort()) return;
    abandonWorker();
    refresh();
    platform::prompts().showError(platform::tr("Error durante la adquisición"));
    done(form_.result());
}

void TFormAcquire::abandonWorker() {
    if (!handOff_) return;
    // From here the worker's blocks go nowhere; it ends on its own, when its read returns.
    handOff_->cut();
    handOff_.reset();
}

void TFormAcquire::reject() {
    if (!form_.canClose()) {
        platform::prompts().message(
            platform::MessageKind::Warning,
            platform::tr("Debe esperar que finalize la adquisición, o presionar <Cancelar> para detenerla.\nSi la adquisición no se detiene, presione <Abortar>."),
            platform::MessageButton::Ok, platform::MessageButton::Ok);
        return;
    }
    done(form_.result());
}

void TFormAcquire::closeEvent(QCloseEvent* event) {
    // The close box of a hidden dialog never reaches reject(); this one must, to be refused.
    event->ignore();
    reject();
}

void TFormAcquire::done(int result) {
    if (handOff_) return;
    // The study may be closed and the source freed once the caller has the result.
    ecgDisplay->control().detach();
    source_.reset();
    QDialog::done(result);
}

} // namespace zazudi::acquisition
