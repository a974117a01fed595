#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/ZazudiError.h"

namespace zazudi::database {

// Why the database would not open or write a study's file though the disk would have let it.
enum class StudyRefusal {
    notListed,      // no record of the study number in the study index
    openInWindow,   // the study is open, and the step needs it closed
    notIncomplete,  // the step is for a study whose acquisition was interrupted, and this one was not
};
enum class StudyFileStep { open, save };

// The error for such a refusal, told as the file layer's failures are: the study's file (its
// ".study" in the data folder) and the reason, in the interface language, then what to do. The
// study number and the untranslated reason go to the detail, for the log.
platform::ZazudiError studyFileRefusal(const std::filesystem::path& dataFolder, std::int32_t studyId,
                                       StudyFileStep step, StudyRefusal reason);

} // namespace zazudi::database
