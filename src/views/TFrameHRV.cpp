#include "views/TFrameHRV.h"

#include "components/Translate.h"


namespace zazudi::views {

TFrameHRV::TFrameHRV(QWidget* parent) : TimePickingFrame(parent) {
    addPlaceholder(_("Vista de análisis HRV"));
}

} // namespace zazudi::views
