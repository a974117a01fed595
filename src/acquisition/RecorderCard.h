#pragma once

#include <string>
#include <string_view>

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::platform {
class IPrompts;
}
namespace zazudi::signal {
class TMemoryCardZazudiDevice;
}
namespace zazudi::study {
class TZazudiStudy;
}

// What the patient event download and the card clearing do with the recorder's memory card, apart
// from their windows. Messages go through the prompts given; the card is found among the removable
// drives of the platform.
namespace zazudi::acquisition {

// The setting that names how the recorder is connected.
inline constexpr const char* kConnectionKey = "adquisition/source";

// The memory-card connection, whatever the case of its letters ("Memory card" is the default).
bool isMemoryCardConnection(std::string_view connection);

// The connection the event download shows after "Conexión: ": the setting, else "---" after telling
// the user that it is not set.
std::string eventConnectionText(const database::TZazudiDatabase& database, platform::IPrompts& prompts);

// Adds one event per patient mark of the card to the study's event list, in the card's order, and
// saves the list, also when the card holds none. Returns the number of marks, -1 when the card's event
// table cannot be read (then nothing is added or saved).
int addPatientEvents(study::TZazudiStudy& study, const signal::TMemoryCardZazudiDevice& card);

// addPatientEvents from the card found. Throws the card's ZazudiError when no card with a recording
// is found.
int downloadPatientEvents(study::TZazudiStudy& study);

// "Sí" in the event download: downloads and tells the outcome. False when the connection is not the
// memory card: nothing is read and the dialog stays open. Tests hand in a download of their own to
// reach a card that goes away after it was found.
using EventDownload = int (*)(study::TZazudiStudy& study);
bool answerDownloadEvents(const database::TZazudiDatabase& database, study::TZazudiStudy& study,
                          platform::IPrompts& prompts, EventDownload download = downloadPatientEvents);

// Deletes the card's recording file; true when it was deleted. Throws the card's ZazudiError when no
// card with a recording is found.
bool eraseCard();

// "Sí" in the card clearing: erases the card, whatever connection the settings name, and tells the
// outcome.
void answerClearCard(platform::IPrompts& prompts);

} // namespace zazudi::acquisition
