#pragma once

// The study list dialogs over a data folder of 30 studies.
namespace zazudi::tools {

class SnapshotContext;

// Adds studies with varied patients, dates and states to the copy of the data folder until it
// holds 30, then draws the open-study dialog with a search typed ("open-study",
// "open-study-search") and the study organizer with three rows selected ("study-organizer").
void renderStudyDialogs(SnapshotContext& context);

} // namespace zazudi::tools
