#include "views/TFrameArrhythmia.h"

#include "components/Translate.h"


namespace zazudi::views {

TFrameArrhythmia::TFrameArrhythmia(QWidget* parent) : StudyFrame(parent) {
    addPlaceholder(_("Vista de arritmias"));
}

void TFrameArrhythmia::focusEvent(double startS, double endS) {
    eventStart_ = startS;
    eventEnd_ = endS;
    emit selectEvent();
}

} // namespace zazudi::views
