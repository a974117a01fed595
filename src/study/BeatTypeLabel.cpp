/*
 * Looks up the catalogue key for a beat type and translates it; the null test comes first because
 * a null key marks a type without a label.
 */
#include "study/BeatTypeLabel.h"

#include "beats/BasicTypeLabels.h"
#include "platform/Translator.h"

namespace zazudi::study {

std::string getBeatTypeLabel(int type) {
    const char* key = beats::BasicTypeLabels::key(type);
    return key == nullptr ? std::string() : platform::dtr("TypeLabels", key);
}

std::string getBeatTypeLabel(int type, std::string_view language) {
    const char* key = beats::BasicTypeLabels::key(type);
    return key == nullptr ? std::string() : platform::translator().translateIn(language, "TypeLabels", key);
}

} // namespace zazudi::study
