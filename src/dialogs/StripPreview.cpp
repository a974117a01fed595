/*
 * Passes the selected colour group and a study's recording start to an ECG strip; the two
 * functions share no state and can be called in either order.
 */
#include "dialogs/StripPreview.h"

#include "components/LinearEcgControl.h"
#include "database/TZazudiDatabase.h"
#include "platform/TDateTime.h"
#include "study/TZazudiStudy.h"

namespace zazudi::dialogs::stripPreview {

void applySelectedColours(components::LinearEcgControl& strip, database::TZazudiDatabase& database) {
    if (const database::EcgColorData* group = database.selectedColorGroup()) {
        strip.setColorGroup(*group);
    }
}

void showRecordingClock(components::LinearEcgControl& strip, const study::TZazudiStudy& study) {
    // A date that does not parse becomes 0.0.
    strip.setSignalStart(platform::parseStudyDate(study.recordingDateTime).value_or(0.0));
}

} // namespace zazudi::dialogs::stripPreview
