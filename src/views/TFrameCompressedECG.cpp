#include "views/TFrameCompressedECG.h"

#include "components/Translate.h"


namespace zazudi::views {

TFrameCompressedECG::TFrameCompressedECG(QWidget* parent) : BeatPickingFrame(parent) {
    addPlaceholder(_("Vista de ECG comprimido"));
}

} // namespace zazudi::views
