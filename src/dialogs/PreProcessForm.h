#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "workflow/PreProcessPipeline.h"

namespace zazudi::signal {
class TPacemakerFinder;
class TSignal;
}
namespace zazudi::study {
class TZazudiStudy;
}
namespace zazudi::workflow {
class IProgressObserver;
}

namespace zazudi::dialogs {

// The rules of the pre-processing dialog without a widget: which options are set, what each state
// allows, what the gain fields read and where a gain goes, what "Continuar", "Cancelar" and the
// close box answer. The dialog maps this state onto its controls; tests drive it directly.
//
// States: ready (at each showing) → writing ("Guardar") → written (the copy ran to its end); a
// cancelled copy closes the dialog. The mains choice lasts across showings; every other option is
// reset at each showing.
class PreProcessForm {
public:
    enum class State { ready, writing, written };
    // What the caller branches on (the values of the modal results: OK, Cancel, Ignore).
    enum class Result { none = 0, ok = 1, cancel = 2, ignore = 5 };

    static constexpr int kChannels = 3;
    // The stored "NotchFilter" of section "FormPreProcess".
    static constexpr const char* kSection = "FormPreProcess";
    static constexpr const char* kNotchFilterValue = "NotchFilter";

    PreProcessForm();
    ~PreProcessForm();
    PreProcessForm(const PreProcessForm&) = delete;
    PreProcessForm& operator=(const PreProcessForm&) = delete;

    // "50hz" and "60hz" choose their frequency; any other text chooses none (filtered as 60 Hz).
    static workflow::PreProcessOptions::Mains mainsFromSetting(std::string_view text);
    static std::string settingOfMains(workflow::PreProcessOptions::Mains mains);
    // A channel's full scale as its field shows it: two decimals in the user's number format.
    static std::string gainText(double millivolts);
    // What a gain field holds, read in the user's number format; nothing for a text that is no number,
    // reads as two, or is no gain the study files keep as typed (database::isStorableGain).
    static std::optional<double> gainValue(std::string_view text);

    // The study to pre-process; its channels' full scales become the gains "Revertir cambios"
    // brings back. Makes the pacemaker finder over its signal. Reads the recording's trailing
    // frames (PreProcessPipeline::setStudy throws its read errors).
    void setStudy(study::TZazudiStudy* study);
    study::TZazudiStudy* getStudy() const noexcept { return pipeline_.getStudy(); }
    // The signal of the new recording file that receives the copy; applies the pacemaker choice to
    // it and rebuilds the chain; null lets go of it.
    void setOutputSignal(signal::TSignal* output);
    signal::TSignal* getOutputSignal() const noexcept { return output_; }

    // A showing: throws "TFormPreProcess : no se determinó el estudio a procesar" without a study
    // and "TFormPreProcess : no se determinó la señal de salida" without an output signal. Options
    // other than the mains choice cleared, gains back to the study's, state ready, chain rebuilt.
    void show();
    // The dialog closes: the chain and the finder go (the preview must have let go of them).
    void close() noexcept;

    const workflow::PreProcessOptions& options() const noexcept { return pipeline_.getOptions(); }
    void setInvert(int channel, bool on);
    void setClear(int channel, bool on);
    // Throws, translated, when the study's rate has no mains filter; the options stay as they were.
    void setDenoise(bool on);
    // "Filtrar señal" can be ticked: the study's rate has a mains filter.
    bool denoiseAvailable() const;
    void setMains(workflow::PreProcessOptions::Mains mains);

    // The recorder's version allows pacemaker analysis (and so the box).
    bool pacemakerAllowed() const;
    bool pacemaker() const noexcept { return pacemaker_; }
    // The study signal's pacemaker flag and mark follow the box, the output signal's mark too.
    void setPacemaker(bool on);
    // What the preview marks pulses with: the finder while the box is ticked, else null.
    signal::TPacemakerFinder* previewFinder() const noexcept { return pacemaker_ ? finder_.get() : nullptr; }

    // The channels the study has, at most three: the dialog offers controls for these only.
    int channelCount() const;
    const std::string& gainFieldText(int channel) const { return gainTexts_.at(static_cast<std::size_t>(channel)); }
    bool gainFieldValid(int channel) const { return gainValid_.at(static_cast<std::size_t>(channel)); }
    // A typed gain: a positive value becomes the channel's range (-v, +v) on the study signal, the
    // output signal and the chain's output; any other text only marks the field invalid.
    void setGainText(int channel, std::string_view text);
    // "Revertir cambios": every field back to the study's full scale, applied.
    void resetGains();

    // What the preview shows: the chain's output, null before a chain exists.
    signal::TSignal* previewSignal() const noexcept { return pipeline_.getOutput(); }

    State state() const noexcept { return state_; }
    bool ecgSaved() const noexcept { return ecgSaved_; }
    // The untranslated status line of the state.
    const char* statusText() const noexcept;
    // The controls that change the samples are usable in the ready state only.
    bool optionsEnabled() const noexcept { return state_ == State::ready; }

    // "Guardar": the copy into the output signal, telling the observer after every block (where the
    // dialog lets the message queue run). True when it ran to its end; a cancelled copy answers
    // cancel() / closeRequested() with Result::cancel through finishResult().
    bool write(workflow::IProgressObserver* observer);
    // After write(): cancel when the copy was stopped, else none (the dialog stays, written).
    Result finishResult() const noexcept;
    // "Continuar": OK after a completed copy, Ignore otherwise.
    Result continueResult() const noexcept { return ecgSaved_ ? Result::ok : Result::ignore; }
    // "Cancelar", Esc and the close box: while writing they request the cancel and the dialog stays
    // open until the block in hand is written (none); otherwise cancel.
    Result cancelRequested();

private:
    void applyRange(int channel, double millivolts);
    void rebuild();

    workflow::PreProcessPipeline pipeline_;
    signal::TSignal* output_ = nullptr;
    std::unique_ptr<signal::TPacemakerFinder> finder_;
    std::array<double, kChannels> initialGain_{};
    std::array<std::string, kChannels> gainTexts_;
    std::array<bool, kChannels> gainValid_{true, true, true};
    bool pacemaker_ = false;
    State state_ = State::ready;
    bool ecgSaved_ = false;
    bool stopped_ = false;
};

} // namespace zazudi::dialogs
