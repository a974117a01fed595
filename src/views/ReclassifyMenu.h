#pragma once

#include <QString>
#include <QKeySequence>

// What the reclassify menus of the strip and of the morphology view share.
namespace zazudi::views {

// The reclassify-beat shortcut of the label at that index of the label list: Ctrl+B, Ctrl+V, Ctrl+F,
// Ctrl+S, Ctrl+W and Ctrl+E for the six basic types (N, V, F, S, P, U); none for a subtype label.
QKeySequence reclassifyKey(int labelIndex);

// The caption with a key in the menu's shortcut column, for items whose key the study window
// dispatches (an item that held the shortcut itself would make the key ambiguous).
QString withKeyText(const QString& caption, const char* key);

} // namespace zazudi::views
