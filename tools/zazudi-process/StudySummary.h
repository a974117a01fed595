#pragma once

#include <string>

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::tools {

// A few lines on a processed study whose results are computed: its beats, its classes by basic
// type, the lowest, average and highest heart rate, the ventricular and supraventricular ectopic
// beats and the pauses.
std::string summarizeStudy(study::TZazudiStudy& study);

} // namespace zazudi::tools
