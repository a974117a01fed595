#include "views/TFrameQT.h"

#include "components/Translate.h"


namespace zazudi::views {

TFrameQT::TFrameQT(QWidget* parent) : TimePickingFrame(parent) {
    addPlaceholder(_("Vista de análisis QT"));
}

} // namespace zazudi::views
