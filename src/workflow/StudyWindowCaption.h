#pragma once

#include <string>

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::workflow {

// The caption of a study's window: "Estudio: " (translated), the patient's name, one blank, the
// surname, " - " and the date of the study (the day it was made, not the day it was recorded) in
// the short date format of the user. A property the study lacks reads as empty; a study date that
// names no real day (or is the unset one) leaves the date out, caption and dash kept.
std::string studyWindowCaption(const study::TZazudiStudy& study);

} // namespace zazudi::workflow
