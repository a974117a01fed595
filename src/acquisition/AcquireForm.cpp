/*
 * Keeps the acquisition dialog's state and turns it into the line the user reads. Each step checks
 * the current state first, so a refused call leaves state and result as they were. Progress
 * arrives separately, as seconds that the status line uses only while running.
 */
#include "acquisition/AcquireForm.h"

#include <string_view>

#include "platform/Numbers.h"
#include "platform/Translator.h"

namespace zazudi::acquisition {

void AcquireForm::show() {
    state_ = State::ready;
    completed_ = false;
    acquiredSeconds_ = -1.0;
}

bool AcquireForm::start() {
    if (state_ != State::ready) return false;
    state_ = State::running;
    return true;
}

bool AcquireForm::cancel() {
    // Still true while stopping, so a second cancel succeeds and changes nothing.
    if (!cancelEnabled()) return false;
    state_ = State::stopping;
    return true;
}

bool AcquireForm::abort() {
    if (!abortEnabled()) return false;
    state_ = State::aborted;
    completed_ = false;
    return true;
}

bool AcquireForm::end(bool completed) {
    // After an abort this refuses a late end, so the result stays kCancel; a completed end while
    // stopping still gives kOk.
    if (state_ != State::running && state_ != State::stopping) return false;
    state_ = State::ended;
    completed_ = completed;
    return true;
}

std::string AcquireForm::statusText() const {
    switch (state_) {
    case State::ready: return platform::tr("Presione <Iniciar> para comenzar");
    case State::running:
        if (acquiredSeconds_ < 0.0) return platform::tr("Adquiriendo...  (presione <Cancelar> para detener)");
        return acquiringText(acquiredSeconds_);
    // While stopping the line keeps saying so, though the block in hand is still appended.
    case State::stopping: return platform::tr("Deteniendo...  (presione <Abortar> si la adquisición no finaliza)");
    case State::ended:
    case State::aborted: break;
    }
    return {};
}

std::string AcquireForm::acquiringText(double seconds) {
    // Fractions are cut off and a negative length counts as zero: 3725.9 becomes 3725, shown as
    // 01:02:05.
    const long long whole = seconds > 0.0 ? static_cast<long long>(seconds) : 0;
    const std::string time =
        platform::formatC("%02lld:%02lld:%02lld", (whole / 3600) % 24, (whole / 60) % 60, whole % 60);
    // The catalogue's text keeps the printf form; the time takes the place of its three fields.
    std::string text = platform::tr("Adquiriendo...  %2.2i:%2.2i:%2.2i  (presione <Cancelar> para detener)");
    constexpr std::string_view kFields = "%2.2i:%2.2i:%2.2i";
    const std::size_t marker = text.find(kFields);
    // A translation without these exact fields is shown as it stands, without the time.
    if (marker != std::string::npos) text.replace(marker, kFields.size(), time);
    return text;
}

} // namespace zazudi::acquisition
