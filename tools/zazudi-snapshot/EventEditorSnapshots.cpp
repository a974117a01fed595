#include "EventEditorSnapshots.h"

#include <QApplication>
#include <cmath>

#include "SnapshotContext.h"
#include "platform/Folders.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "views/EventDescriptionHistory.h"
#include "views/TFormEventEditor.h"

namespace zazudi::tools {

void renderEventEditor(SnapshotContext& context) {
    views::EventDescriptionHistory history(platform::dataFolder());
    history.reload();
    for (const char* description : {"Dolor precordial", "Mareo", "palpitaciones"}) history.remember(description);
    views::EventEditorFields fields;
    fields.recordingStart = context.signalStart();
    const signal::TSignal* recording = context.study().signal;
    fields.recordingLength = recording ? static_cast<int>(std::trunc(recording->getDuration())) : 0;
    fields.startTime = fields.recordingStart + 3600.0 / 86400.0;
    fields.duration = 10;
    fields.description = "Mareo";
    views::TFormEventEditor editor(platform::dataFolder());
    editor.setFields(fields);
    editor.adjustSize();
    editor.show();
    QApplication::processEvents();
    context.save(editor, "event-editor");
    editor.hide();
}

} // namespace zazudi::tools
