/*
 * Adds two marked events to a study's event list, sets the report options for whole events and
 * full disclosure, and saves both. Events are placed in seconds, but the disclosure range is
 * written as dates, which is why the recording's start date must be readable. A second call would
 * add the events again.
 */
#include "PrintedEvents.h"

#include <algorithm>
#include <optional>

#include "platform/TDateTime.h"
#include "platform/ZazudiError.h"
#include "report/form/ReportOptions.h"
#include "signal/TSignal.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiReportData.h"
#include "study/TZazudiStudy.h"

namespace zazudi::tools {

void addPrintedEvents(study::TZazudiStudy& study) {
    // This check and the date check come before the first change, so either throw leaves the study
    // as it was.
    if (!study.eventList || !study.reportData || !study.signal) {
        throw platform::ZazudiError("the study has no event list, report data or signal");
    }
    const std::optional<double> start = platform::parseStudyDate(study.recordingDateTime);
    if (!start) throw platform::ZazudiError("the study's recording date is not valid", study.recordingDateTime);
    struct Marked {
        double time;
        double duration;
        const char* text;
    };
    for (const Marked& marked : {Marked{300.0, 20.0, "Palpitaciones"}, Marked{720.0, 6.0, "Mareo"}}) {
        study::TZazudiEvent* event = study.eventList->addEvent();
        event->time = marked.time;
        event->duration = marked.duration;
        event->setText(marked.text);
        event->inReport = true;
    }
    study.eventList->save();

    namespace keys = report::form::reportOptionKeys;
    using report::form::PrintFlag;
    study::TZazudiReportData& data = *study.reportData;
    data.setOption(report::form::printFlagKey(PrintFlag::CompleteEvent), "TRUE");
    data.setOption(report::form::printFlagKey(PrintFlag::FullDisclosure), "TRUE");
    // A recording shorter than an hour ends the range at its own end: 1800 s adds 1800 / 86400 =
    // 0.0208 days to the start.
    const double hour = std::min(3600.0, study.signal->getDuration());
    data.setOption(keys::kFullDisclosureStartDateTime, report::form::formatRangeDateTime(*start));
    data.setOption(keys::kFullDisclosureEndDateTime, report::form::formatRangeDateTime(*start + hour / 86400.0));
    // Channels 2 and 3 are written as FALSE rather than left out, so that an earlier TRUE does not
    // stay.
    for (int channel = 0; channel < 4; ++channel) {
        data.setOption(report::form::fullDisclosurePrintChannelKey(channel), channel < 2 ? "TRUE" : "FALSE");
    }
    data.save();
}

} // namespace zazudi::tools
