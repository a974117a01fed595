#include "views/TFrameDataView.h"

#include "components/Translate.h"


namespace zazudi::views {

TFrameDataView::TFrameDataView(QWidget* parent) : StudyFrame(parent) {
    addPlaceholder(_("Resumen de los datos del informe"));
}

void TFrameDataView::updateView() {
    ++updates_;
}

} // namespace zazudi::views
