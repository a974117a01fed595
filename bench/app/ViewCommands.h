#pragma once

#include "app/MainCommands.h"

namespace zazudi::bench {

// Each view of the study window once, in the order of the View menu; the report last of the view
// area, as it is the slowest to build.
inline constexpr app::Command kViewCommands[] = {
    app::Command::ShowCompressedECG, app::Command::ShowClassification, app::Command::ShowArrhythmia,
    app::Command::ShowAverage,       app::Command::ShowGraphics,       app::Command::ShowTables,
    app::Command::ShowEvents,        app::Command::ShowConclusion,     app::Command::ShowPR,
    app::Command::ShowHRV,           app::Command::ShowQT,             app::Command::ShowReport,
    app::Command::ShowECG,           app::Command::ShowData};

} // namespace zazudi::bench
