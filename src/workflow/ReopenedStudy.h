#pragma once

#include <cstdint>

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::workflow {

// The stored study opened again after a step that closed it (pre-processing, the ST pass, a save
// before reprocessing). A study that left the index meanwhile (another program on the data folder)
// throws the database's refusal naming its study file, in the user's language.
study::TZazudiStudy& reopenStudy(database::TZazudiDatabase& database, std::int32_t studyId);

} // namespace zazudi::workflow
