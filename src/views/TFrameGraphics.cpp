#include "views/TFrameGraphics.h"

#include "components/Translate.h"


namespace zazudi::views {

TFrameGraphics::TFrameGraphics(QWidget* parent) : TimePickingFrame(parent) {
    addPlaceholder(_("Vista de gráficos"));
}

} // namespace zazudi::views
