#pragma once

namespace zazudi::tools {

class SnapshotContext;

// The conclusions view with a formatted conclusion beside a phrase library of two groups, a phrase
// selected and previewed ("conclusions-view").
void renderConclusionView(SnapshotContext& context);
// The phrase dialog over a formatted phrase ("phrase-dialog").
void renderPhraseDialog(SnapshotContext& context);

} // namespace zazudi::tools
