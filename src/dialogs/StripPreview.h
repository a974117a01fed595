#pragma once

namespace zazudi::components {
class LinearEcgControl;
}
namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiStudy;
}

// What the pre-processing and processing dialogs set on their ECG preview at each showing.
namespace zazudi::dialogs::stripPreview {

// The colours of the colour group the settings select (else the first, as the colour dialog shows);
// a database without groups leaves the strip's colours as they are.
void applySelectedColours(components::LinearEcgControl& strip, database::TZazudiDatabase& database);
// The strip's clock starts at the study's recording start (none for an unset or unreadable date).
void showRecordingClock(components::LinearEcgControl& strip, const study::TZazudiStudy& study);

} // namespace zazudi::dialogs::stripPreview
