/*
 * Keeps the state behind the pre-processing dialog and passes choices to a PreProcessPipeline,
 * which holds the options and the filter chain. The order is setStudy(), setOutputSignal(),
 * show(), then changes, write() and close(). The option setters edit a copy of the pipeline's
 * options and hand it back, whereas gains bypass the options and become channel ranges on the
 * signals. write() takes the state from ready through writing to written, or back to ready when
 * the copy stops early, and the result methods turn that into the dialog's answer.
 */
#include "dialogs/PreProcessForm.h"

#include <algorithm>

#include "database/ChannelLists.h"
#include "platform/FormatFloat.h"
#include "platform/Numbers.h"
#include "platform/TypedNumber.h"
#include "platform/ZazudiError.h"
#include "signal/TChannel.h"
#include "signal/TPacemakerFinder.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "workflow/PreProcessChain.h"
#include "workflow/RecorderVersion.h"

namespace zazudi::dialogs {

using Mains = workflow::PreProcessOptions::Mains;

namespace {

// Whether a copy made with the options differs from the recording in a sample: a channel inverted
// or blanked, or the mains filter. The gains change the scale the copy is shown at, not its samples.
bool changesSamples(const workflow::PreProcessOptions& options) {
    // The mains frequency is not tested: chosen without denoise it changes no sample, so
    // statusText() still reports an unchanged ECG.
    const auto on = [](bool option) { return option; };
    return options.denoise || std::any_of(options.invert.begin(), options.invert.end(), on) ||
           std::any_of(options.clear.begin(), options.clear.end(), on);
}

} // namespace

// Constructor and destructor are defined here, where TPacemakerFinder is complete; the header only
// declares it, and the unique_ptr needs the full type to delete it.
PreProcessForm::PreProcessForm() = default;

PreProcessForm::~PreProcessForm() { close(); }

Mains PreProcessForm::mainsFromSetting(std::string_view text) {
    if (text == "50hz") return Mains::hz50;
    if (text == "60hz") return Mains::hz60;
    return Mains::unset;
}

std::string PreProcessForm::settingOfMains(Mains mains) {
    switch (mains) {
    case Mains::hz50: return "50hz";
    case Mains::hz60: return "60hz";
    case Mains::unset: break;
    }
    return {};
}

std::string PreProcessForm::gainText(double millivolts) { return platform::formatFloat("0.00", millivolts); }

std::optional<double> PreProcessForm::gainValue(std::string_view text) {
    const std::optional<double> value = platform::readTypedNumber(text).value;
    if (value && database::isStorableGain(*value)) return value;
    return std::nullopt;
}

void PreProcessForm::setStudy(study::TZazudiStudy* study) {
    // The finder was built over the previous study's signal, so it goes before the pipeline
    // changes study.
    finder_.reset();
    pipeline_.setStudy(study);
    initialGain_.fill(0.0);
    if (!study || !study->signal) return;
    for (int c = 0; c < channelCount(); ++c) {
        // Taken before setGainText() can put new ranges on these same channels; resetGains()
        // relies on this copy.
        initialGain_[static_cast<std::size_t>(c)] = study->signal->getChannel(c)->getMaximum();
    }
    finder_ = std::make_unique<signal::TPacemakerFinder>(study->signal, signal::TSignal::kPacemakerMark);
}

void PreProcessForm::setOutputSignal(signal::TSignal* output) {
    output_ = output;
    // Letting go of the output after a close builds no chain again.
    if (output_) setPacemaker(pacemaker_);
}

int PreProcessForm::channelCount() const {
    const study::TZazudiStudy* study = getStudy();
    if (!study || !study->signal) return 0;
    // A signal with 12 channels yields 3 and one with 2 yields 2, so an index below this fits both
    // the signal and the kChannels arrays.
    return std::min(study->signal->getChannelCount(), kChannels);
}

void PreProcessForm::show() {
    if (!getStudy()) throw platform::ZazudiError("TFormPreProcess : no se determinó el estudio a procesar");
    if (!output_) throw platform::ZazudiError("TFormPreProcess : no se determinó la señal de salida");
    state_ = State::ready;
    ecgSaved_ = false;
    stopped_ = false;
    workflow::PreProcessOptions options;
    options.mains = pipeline_.getOptions().mains;
    pipeline_.setOptions(options);
    pacemaker_ = false;
    setPacemaker(false);
    // Gains come after setPacemaker(), whose rebuild makes the chain: applyRange() also writes to
    // the chain's output and skips it while null.
    resetGains();
}

// The destructor runs this too, so it can run twice on one object. The finder is made in
// setStudy(), which a later showing needs again before previewFinder() can return one.
void PreProcessForm::close() noexcept {
    pipeline_.clearFilterPipeline();
    finder_.reset();
}

void PreProcessForm::setInvert(int channel, bool on) {
    workflow::PreProcessOptions options = pipeline_.getOptions();
    // at() throws on a channel out of range, a negative one included since the cast makes it huge;
    // the pipeline's own options are still untouched then.
    options.invert.at(static_cast<std::size_t>(channel)) = on;
    pipeline_.changeOptions(options);
}

void PreProcessForm::setClear(int channel, bool on) {
    workflow::PreProcessOptions options = pipeline_.getOptions();
    options.clear.at(static_cast<std::size_t>(channel)) = on;
    pipeline_.changeOptions(options);
}

void PreProcessForm::setDenoise(bool on) {
    workflow::PreProcessOptions options = pipeline_.getOptions();
    options.denoise = on;
    pipeline_.changeOptions(options);
}

void PreProcessForm::setMains(Mains mains) {
    workflow::PreProcessOptions options = pipeline_.getOptions();
    options.mains = mains;
    pipeline_.changeOptions(options);
}

bool PreProcessForm::denoiseAvailable() const {
    const study::TZazudiStudy* study = getStudy();
    return study && study->signal && workflow::filtersMainsAt(study->signal->getSamplingRate());
}

bool PreProcessForm::pacemakerAllowed() const {
    const study::TZazudiStudy* study = getStudy();
    return study && workflow::handlesPacemaker(workflow::recorderVersion(*study));
}

void PreProcessForm::setPacemaker(bool on) {
    pacemaker_ = on;
    study::TZazudiStudy* study = getStudy();
    if (study && study->signal) {
        const int mark = on ? signal::TSignal::kPacemakerMark : signal::TSignal::kNoPacemakerMark;
        study->signal->setPacemaker(on);
        study->signal->setPacemakerMark(mark);
        if (output_) output_->setPacemakerMark(mark);
    }
    // The rebuild sets the study signal's mark again from the recorder's version.
    rebuild();
}

void PreProcessForm::setGainText(int channel, std::string_view text) {
    const auto index = static_cast<std::size_t>(channel);
    gainTexts_.at(index) = std::string(text);
    const std::optional<double> value = gainValue(text);
    // An unusable text is kept for the field and marked invalid, while the channels keep the range
    // they had.
    gainValid_.at(index) = value.has_value();
    if (value) applyRange(channel, *value);
}

void PreProcessForm::resetGains() {
    for (int c = 0; c < kChannels; ++c) {
        if (c < channelCount()) {
            setGainText(c, gainText(initialGain_[static_cast<std::size_t>(c)]));
        } else {
            // Channels the study lacks count as valid, so gainFieldValid() does not report their
            // empty fields.
            gainTexts_[static_cast<std::size_t>(c)].clear();
            gainValid_[static_cast<std::size_t>(c)] = true;
        }
    }
}

void PreProcessForm::applyRange(int channel, double millivolts) {
    study::TZazudiStudy* study = getStudy();
    // A gain of 1.5 becomes -1.5 to 1.5 on each target; null targets and those with too few
    // channels are skipped, so a gain can be set before a chain exists.
    for (signal::TSignal* target : {study ? study->signal : nullptr, output_, pipeline_.getOutput()}) {
        if (target && channel < target->getChannelCount()) target->getChannel(channel)->setRange(-millivolts, millivolts);
    }
}

void PreProcessForm::rebuild() { pipeline_.rebuildFilterPipeline(); }

const char* PreProcessForm::statusText() const noexcept {
    switch (state_) {
    case State::ready:
        // A refused option (the filter at a rate without one) leaves the recording as it was.
        if (!changesSamples(options())) {
            return "Ninguna opción cambia el ECG: presione <Continuar> para seguir adelante con el ECG tal como se "
                   "grabó.";
        }
        return "Presione <Guardar> si desea guardar el ECG modificado, o <Continuar> para seguir adelante.";
    case State::writing: return "Procesando...  (presione <Cancelar> para detener)";
    case State::written:
        return "Presione <Continuar> para seguir adelante con el ECG modificado. Presione <Cancelar> para finalizar "
               "sin realizar cambios.";
    }
    return "";
}

bool PreProcessForm::write(workflow::IProgressObserver* observer) {
    state_ = State::writing;
    stopped_ = false;
    ecgSaved_ = false;
    // The destructor of Ending runs on a normal return and on an exception alike, so the state
    // does not stay at writing. With ecgSaved_ still false, after a cancel or a throw, it goes
    // back to ready and sets stopped_, which makes finishResult() answer cancel.
    struct Ending {
        PreProcessForm& form;
        ~Ending() {
            if (form.state_ == State::writing) {
                form.state_ = form.ecgSaved_ ? State::written : State::ready;
                form.stopped_ = !form.ecgSaved_;
            }
        }
    } ending{*this};
    ecgSaved_ = pipeline_.applyPipeline(*output_, observer);
    return ecgSaved_;
}

PreProcessForm::Result PreProcessForm::finishResult() const noexcept { return stopped_ ? Result::cancel : Result::none; }

PreProcessForm::Result PreProcessForm::cancelRequested() {
    if (state_ == State::writing) {
        // Reached while write() is still running; answering cancel here would close the dialog and
        // drop the chain the copy is reading through.
        pipeline_.requestCancel();
        return Result::none;
    }
    return Result::cancel;
}

} // namespace zazudi::dialogs
