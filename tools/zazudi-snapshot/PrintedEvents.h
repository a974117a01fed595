#pragma once

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::tools {

// Gives the study what the report's event and full-disclosure pages need, so that they can be looked
// at: two events printed in the report (20 s from minute 5 and 6 s from minute 12, whole events) and
// full disclosure over the first hour on the first two channels. Saved at once: a window that ends
// the study must find them when the study opens again. Throws a ZazudiError when a save fails.
void addPrintedEvents(study::TZazudiStudy& study);

} // namespace zazudi::tools
