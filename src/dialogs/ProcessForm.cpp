/*
 * Holds the processing dialog's range choice and typed fields, and turns them into the parameters
 * of a run. show() fills them for a study; the range and selection handlers then move one pair of
 * start and end times, and field texts are parsed again whenever a value is needed.
 * firstInvalidField() must find nothing before parameters() is called, since that converts without
 * checking. writeBack() is separate: it stores the analysis fields in the study and skips invalid
 * ones.
 */
#include "dialogs/ProcessForm.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/TypedNumber.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "workflow/AnalysisParameters.h"

namespace zazudi::dialogs {
namespace {

bool wholeField(ProcessForm::Field field) {
    return field != ProcessForm::pause && field != ProcessForm::stDepression && field != ProcessForm::stElevation;
}

// The field's number in the user's format; nothing for a text that reads as none, or as two.
std::optional<double> typedValue(const std::string& text) { return platform::readTypedNumber(text).value; }

bool isValid(ProcessForm::Field field, const std::string& text) {
    const std::optional<double> value = typedValue(text);
    // Written as !(x > 0) so that NaN is refused along with zero and negatives. The upper bound on
    // whole fields keeps the cast to int in parameters() defined: 3000000000 is refused there, as
    // is 72.5, which pause would accept.
    if (!value || !(*value > 0.0)) return false;
    return !wholeField(field) || (*value == std::trunc(*value) && *value <= std::numeric_limits<int>::max());
}

} // namespace

void ProcessForm::show(const study::TZazudiStudy& study, const database::TZazudiDatabase& database) {
    showRecording(study.getSignalHourCount(), study.signal ? study.signal->getDuration() : 0.0);
    // Keys and fields are paired by position: key 2, the pause interval, lands in field 6 + 2 = 8,
    // pause. Reordering either list alone breaks this and writeBack().
    for (std::size_t i = 0; i < kAnalysisKeys.size(); ++i) {
        texts_[tachycardia + i] = platform::shownNumber(workflow::analysisParameters::text(study, database, kAnalysisKeys[i]));
    }
}

void ProcessForm::showRecording(int signalHourCount, double durationS) {
    hours_ = signalHourCount;
    durationS_ = durationS;
    // hours_ has to be set first, because chooseHours() consults offers48(): with 24 hours a
    // request for 48 becomes 24, with 25 it stands.
    chooseHours(workflow::ProcessingParameters::openingRange(hours_));
    disableV = false;
    disableS = false;
    const workflow::ProcessingParameters defaults;
    const std::array<std::pair<Field, int>, 6> thresholds{{{normalRRRatio, defaults.normalRRRatio},
                                                           {prematureRRRatio, defaults.prematureRRRatio},
                                                           {normalQRSInterval, defaults.normalQRSInterval},
                                                           {wideQRSInterval, defaults.wideQRSInterval},
                                                           {normalMorphFactor, defaults.normalMorphFactor},
                                                           {abnormalMorphFactor, defaults.abnormalMorphFactor}}};
    for (const auto& [field, value] : thresholds) texts_[field] = platform::formatInt(value);
}

std::pair<double, double> ProcessForm::highlight() const noexcept {
    if (range_ != Range::selection) return {0.0, 0.0};
    return {startTime_, endTime_};
}

void ProcessForm::chooseHours(Range range) {
    range_ = range == Range::hours48 && offers48() ? Range::hours48 : Range::hours24;
    startTime_ = 0.0;
    endTime_ = 0.0;
}

void ProcessForm::chooseSelection() {
    range_ = Range::selection;
    startTime_ = 1.0;
    endTime_ = durationS_ - 1.0;
}

void ProcessForm::selectStart(const Window& window) {
    // One second inside the window's left edge: a window from 20 s gives 21. An end at or before
    // that, such as an unset 0, moves to the end of the signal.
    startTime_ = window.startS + 1.0;
    if (endTime_ <= startTime_) endTime_ = durationS_;
}

void ProcessForm::selectEnd(const Window& window) {
    // One second inside the right edge: a 10 s window from 20 s gives 29. A start not before it
    // falls back to 0.
    endTime_ = window.startS + window.visibleS - 1.0;
    if (startTime_ >= endTime_) startTime_ = 0.0;
}

double ProcessForm::seekStart() const noexcept { return startTime_ <= 1.0 ? 0.0 : startTime_ - 1.0; }

double ProcessForm::seekEnd(const Window& window) const noexcept {
    // Undoes selectEnd(): an end at 29 with 10 s visible seeks to 20. Without an end, or with one
    // in the last second, the final window is used, 3590 for a 3600 s signal.
    if (endTime_ > 0.0 && endTime_ < durationS_ - 1.0) return endTime_ - window.visibleS + 1.0;
    return durationS_ - window.visibleS;
}

std::optional<ProcessForm::Field> ProcessForm::firstInvalidField() const {
    for (int i = 0; i < fieldCount; ++i) {
        const auto field = static_cast<Field>(i);
        if (!isValid(field, texts_[static_cast<std::size_t>(i)])) return field;
    }
    return std::nullopt;
}

const char* ProcessForm::invalidMessage(Field field) {
    switch (field) {
    case normalRRRatio:
    case prematureRRRatio:
    case normalMorphFactor:
    case abnormalMorphFactor: return "Debe ingresar un porcentaje válido";
    case normalQRSInterval:
    case wideQRSInterval: return "Debe ingresar un intervalo válido en milisegundos";
    case tachycardia:
    case bradycardia: return "Debe ingresar un valor entero positivo.";
    case pause:
    case stDepression:
    case stElevation:
    case fieldCount: break;
    }
    return "Debe ingresar un valor numérico positivo.";
}

std::string ProcessForm::refusal(Field field) const {
    const std::string& typed = texts_.at(field);
    const platform::TypedNumber read = platform::readTypedNumber(typed);
    // A text such as "abc" gets the reader's own reason, whereas "0" is a readable number and gets
    // the field's message.
    if (!read.value) return platform::typedNumberMessage(typed, read.problem);
    return platform::tr(invalidMessage(field));
}

workflow::ProcessingParameters ProcessForm::parameters() const {
    const auto whole = [this](Field field) { return static_cast<int>(typedValue(texts_[field]).value_or(0.0)); };
    workflow::ProcessingParameters parameters;
    parameters.range = range_;
    parameters.startTime = startTime_;
    parameters.endTime = endTime_;
    parameters.disableV = disableV;
    parameters.disableS = disableS;
    parameters.normalRRRatio = whole(normalRRRatio);
    parameters.prematureRRRatio = whole(prematureRRRatio);
    parameters.normalQRSInterval = whole(normalQRSInterval);
    parameters.wideQRSInterval = whole(wideQRSInterval);
    parameters.normalMorphFactor = whole(normalMorphFactor);
    parameters.abnormalMorphFactor = whole(abnormalMorphFactor);
    return parameters;
}

void ProcessForm::writeBack(study::TZazudiStudy& study) const {
    for (std::size_t i = 0; i < kAnalysisKeys.size(); ++i) {
        const auto field = static_cast<Field>(tachycardia + i);
        // A text that is no valid value leaves the study's own: what it is analysed with stays readable.
        if (!isValid(field, texts_[field])) continue;
        // This also adds a key the study lacked, so a limit that show() took from the settings
        // becomes the study's own.
        study.analysisParams.insert_or_assign(kAnalysisKeys[i], platform::formatShortest(*typedValue(texts_[field])));
    }
}

std::string ProcessForm::tipText(std::string_view status, int percent) {
    // A long translation loses the end of its status text, never the percentage.
    const std::string suffix = " (" + platform::formatInt(percent) + "%)";
    std::size_t keep = status.size();
    if (keep + suffix.size() > kTipBytes) {
        // For 100% the suffix takes 7 bytes, leaving 120 for the status. The loop then steps back
        // while the first byte cut off is a UTF-8 continuation byte (10xxxxxx), so a character
        // straddling the limit is dropped whole.
        keep = kTipBytes - suffix.size();
        while (keep > 0 && (static_cast<unsigned char>(status[keep]) & 0xC0) == 0x80) --keep;
    }
    return std::string(status.substr(0, keep)) + suffix;
}

} // namespace zazudi::dialogs
