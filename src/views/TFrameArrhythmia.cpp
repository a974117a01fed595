#include "views/TFrameArrhythmia.h"

#include "platform/Translator.h"

namespace zazudi::views {

TFrameArrhythmia::TFrameArrhythmia(QWidget* parent) : StudyFrame(parent) {
    addPlaceholder(QString::fromStdString(platform::tr("Vista de arritmias")));
}

void TFrameArrhythmia::focusEvent(double startS, double endS) {
    eventStart_ = startS;
    eventEnd_ = endS;
    emit selectEvent();
}

} // namespace zazudi::views
