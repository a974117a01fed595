#pragma once

// The event editor of the study's views.
namespace zazudi::tools {

class SnapshotContext;

// The event editor for a new event at the study's start, its description list holding three
// remembered descriptions ("event-editor").
void renderEventEditor(SnapshotContext& context);

} // namespace zazudi::tools
