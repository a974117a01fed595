/*
 * Turns the stored Spanish and English words of the recorder into interface text, passing through
 * unchanged whatever does not match the expected form.
 */
#include "workflow/RecorderWords.h"

#include <cctype>

#include "platform/AsciiText.h"
#include "platform/Translator.h"

namespace zazudi::workflow {

std::string recorderSourceText(std::string_view stored) {
    if (platform::equalIgnoringCase(stored, "Memory card")) return platform::tr("Tarjeta de memoria");
    return std::string(stored);
}

std::string recordingLengthText(std::string_view stored) {
    constexpr std::string_view kHours = " horas";
    if (!stored.ends_with(kHours)) return std::string(stored);
    const std::string_view clock = stored.substr(0, stored.size() - kHours.size());
    const std::size_t colon = clock.find(':');
    const auto digits = [](std::string_view text) {
        if (text.empty()) return false;
        // The cast matters: isdigit is undefined for negative char values, which accented letters
        // can have.
        for (const char c : text)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return true;
    };
    // The minutes must be two digits: in "1:05" the colon is at 1 and the size 4, so 4 - 1 = 3,
    // the colon and two digits. "1:5 horas" and ":05 horas" come back as written.
    if (colon == std::string_view::npos || !digits(clock.substr(0, colon)) || clock.size() - colon != 3 ||
        !digits(clock.substr(colon + 1))) {
        return std::string(stored);
    }
    return platform::trWith("%s horas", {std::string(clock)});
}

} // namespace zazudi::workflow
