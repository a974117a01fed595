#include "views/TFramePR.h"

#include "components/Translate.h"


namespace zazudi::views {

TFramePR::TFramePR(QWidget* parent) : TimePickingFrame(parent) {
    addPlaceholder(_("Vista de análisis PR"));
}

} // namespace zazudi::views
