#pragma once

// The event editor and the events view.
namespace zazudi::tools {

class SnapshotContext;

// The event editor for a new event at the study's start, its description list holding three
// remembered descriptions ("event-editor").
void renderEventEditor(SnapshotContext& context);
// The events view over three events of the study's list, sorted by duration, a row selected
// ("events-view"); the events are taken out again.
void renderEventsView(SnapshotContext& context);

} // namespace zazudi::tools
