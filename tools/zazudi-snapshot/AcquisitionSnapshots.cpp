#include "AcquisitionSnapshots.h"

#include <QApplication>

#include "SnapshotContext.h"
#include "acquisition/TFormClearRecorder.h"
#include "acquisition/TFormDumpRecorderEvents.h"

namespace zazudi::tools {

void renderRecorderCardDialogs(SnapshotContext& context) {
    acquisition::TFormDumpRecorderEvents events(nullptr, context.database());
    events.setStudy(&context.study());
    events.adjustSize();
    events.show();
    QApplication::processEvents();
    context.save(events, "dump-recorder-events");
    events.hide();
    events.setStudy(nullptr);

    acquisition::TFormClearRecorder clear(nullptr, context.database());
    clear.adjustSize();
    clear.show();
    QApplication::processEvents();
    context.save(clear, "clear-recorder");
    clear.hide();
}

} // namespace zazudi::tools
