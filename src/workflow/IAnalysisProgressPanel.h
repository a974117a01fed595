#pragma once

#include "workflow/IProgressBar.h"

namespace zazudi::workflow {

// The main window's "Analizando..." panel with its progress bar. A results update does not let the
// message queue run, so the panel paints itself when it is shown and when it is hidden.
class IAnalysisProgressPanel : public IProgressBar {
public:
    // Before the analyses run: the busy cursor, the home page hidden, the panel centred, shown on
    // top and painted at once.
    virtual void showPanel() = 0;
    // After they ran, also when they failed: the panel hidden, the home page shown and painted at
    // once, the default cursor.
    virtual void hidePanel() = 0;

protected:
    ~IAnalysisProgressPanel() = default;
};

} // namespace zazudi::workflow
