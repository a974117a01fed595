#include "views/TFrameDataView.h"

#include "platform/Translator.h"

namespace zazudi::views {

TFrameDataView::TFrameDataView(QWidget* parent) : StudyFrame(parent) {
    addPlaceholder(QString::fromStdString(platform::tr("Resumen de los datos del informe")));
}

void TFrameDataView::updateView() {
    ++updates_;
}

} // namespace zazudi::views
