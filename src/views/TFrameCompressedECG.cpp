#include "views/TFrameCompressedECG.h"

#include "platform/Translator.h"

namespace zazudi::views {

TFrameCompressedECG::TFrameCompressedECG(QWidget* parent) : BeatPickingFrame(parent) {
    addPlaceholder(QString::fromStdString(platform::tr("Vista de ECG comprimido")));
}

} // namespace zazudi::views
