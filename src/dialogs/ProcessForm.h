#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "workflow/ProcessingParameters.h"

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::dialogs {

// The rules of the processing dialog without a widget: the range choices and their handlers, the
// eleven parameter fields with their validation, the five analysis parameters read at a showing and
// written back at every close, and the tip of the background icon. The dialog maps this state onto
// its controls; tests drive it directly.
class ProcessForm {
public:
    using Range = workflow::ProcessingParameters::Range;

    // The fields in the order they are validated.
    enum Field {
        normalRRRatio, prematureRRRatio, normalQRSInterval, wideQRSInterval, normalMorphFactor, abnormalMorphFactor,
        tachycardia, bradycardia, pause, stDepression, stElevation, fieldCount
    };
    // The five that are the study's analysis parameters, in the order of their fields.
    static constexpr std::array<const char*, 5> kAnalysisKeys = {
        "arrhythmia/tachycardiaBPMLimit", "arrhythmia/bradycardiaBPMLimit", "arrhythmia/pauseInterval",
        "ST/depressionLimit", "ST/elevationLimit"};
    // At most what the background icon's tip holds, in bytes.
    static constexpr std::size_t kTipBytes = 127;

    // The strip's window: its first second and how many seconds it shows.
    struct Window {
        double startS = 0.0;
        double visibleS = 10.0;
    };

    // A showing of the dialog on the study (hours: the study's started hours of signal; durationS:
    // its signal's duration): the range chosen by the length, the range cleared, the thresholds at
    // their defaults, the five analysis parameters as the study (else the settings) have them.
    void show(const study::TZazudiStudy& study, const database::TZazudiDatabase& database);
    // The same without a study, for the rules alone.
    void showRecording(int signalHourCount, double durationS);

    Range range() const noexcept { return range_; }
    // "48 hs." is offered for more than 24 started hours only.
    bool offers48() const noexcept { return hours_ > 24; }
    // The selection and seek controls work with "Selección" only.
    bool selectionControlsEnabled() const noexcept { return range_ == Range::selection; }
    double startTime() const noexcept { return startTime_; }
    double endTime() const noexcept { return endTime_; }
    // The strip's highlight: [start, end] while a selection is chosen, none (0, 0) otherwise.
    std::pair<double, double> highlight() const noexcept;

    // "24 hs." / "48 hs.": the whole recording, the range cleared.
    void chooseHours(Range range);
    // "Selección": 1 s to duration - 1 s.
    void chooseSelection();
    // Seleccionar "Inicio" / "Final" from the strip's window.
    void selectStart(const Window& window);
    void selectEnd(const Window& window);
    // Ir a "Inicio" / "Final": where the strip's window starts.
    double seekStart() const noexcept;
    double seekEnd(const Window& window) const noexcept;

    const std::string& text(Field field) const { return texts_.at(field); }
    void setText(Field field, std::string text) { texts_.at(field) = std::move(text); }
    bool disableV = false;
    bool disableS = false;

    // The first field whose text is not a value above 0 (the six thresholds and the two rates must
    // be whole numbers, the pause and the ST limits numbers), read in the user's number format.
    std::optional<Field> firstInvalidField() const;
    // The untranslated message of an invalid field.
    static const char* invalidMessage(Field field);
    // What the user is told about an invalid field, translated: why its text is no number, or else
    // the field's own message.
    std::string refusal(Field field) const;
    // What "Iniciar" hands the run; call after firstInvalidField() found none.
    workflow::ProcessingParameters parameters() const;

    // Every close: the five analysis parameters into the study's, each that is valid as its number in
    // the analyses' form (a point before the decimals); the study keeps its own for any other.
    void writeBack(study::TZazudiStudy& study) const;

    // "%s (%i%%)" of the status text and the gauge, at most kTipBytes: a longer status text is cut,
    // never inside a character.
    static std::string tipText(std::string_view status, int percent);

private:
    Range range_ = Range::hours24;
    int hours_ = 0;
    double durationS_ = 0.0;
    double startTime_ = 0.0;
    double endTime_ = 0.0;
    std::array<std::string, fieldCount> texts_;
};

} // namespace zazudi::dialogs
