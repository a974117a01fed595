/*
 * Finds the recorder's version text in a study's device properties and judges from its first byte
 * whether pacemaker marks are handled.
 */
#include "workflow/RecorderVersion.h"

#include "study/TZazudiStudy.h"

namespace zazudi::workflow {

std::string_view recorderVersion(const study::TZazudiStudy& study) {
    const auto found = study.deviceProperties.find("version");
    // The view points into the study's map, so it must not outlive that entry.
    return found == study.deviceProperties.end() ? std::string_view{} : std::string_view{found->second};
}

bool handlesPacemaker(std::string_view version) {
    return !version.empty() && static_cast<signed char>(version.front()) >= '3';
}

} // namespace zazudi::workflow
