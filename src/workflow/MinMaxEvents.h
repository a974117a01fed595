#pragma once

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::workflow {

// Marks the moments of the lowest and the highest heart rate of the recording as two events of
// ten seconds, "FC Mínima" then "FC Máxima" (stored in Spanish, as the report prints them), each
// shown in the report and saved as soon as it is added: the starts of the "HEART_RATE" results
// "MIN_BPM" and "MAX_BPM". Every call adds both again, whatever events the study holds. A study
// without that analysis, or an extreme of 0 bpm (no beats were analysed), gets no event for it;
// that is logged. Failures of the event file reach the caller.
void createMinMaxEvent(study::TZazudiStudy& study);

// The same for a study whose event file was made anew: only the extremes of which the list holds
// no event of that text, so that the events read whole from a damaged file are not doubled.
void createMissingMinMaxEvents(study::TZazudiStudy& study);

} // namespace zazudi::workflow
