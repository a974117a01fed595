#pragma once

#include <memory>

#include "report/engine/PreparedReport.h"

namespace zazudi::report::form {
class IReportProgress;
}

// A report prepared by the engine from a small template: `sheets` A4 sheets, each with a black bar
// across its top (so that a drawn sheet can be told from a blank one) and "Hoja n" below it. The
// page counter, when given, hears of each sheet and may stop the preparation (null then).
namespace zazudi::report::test {

std::unique_ptr<engine::PreparedReport> smallReport(int sheets, form::IReportProgress* progress = nullptr);

// A graphic object that counts the live copies of itself, so that a test sees how many prepared
// reports are alive; smallReport puts one on every sheet.
int liveCountedGraphics();

} // namespace zazudi::report::test
