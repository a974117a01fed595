#pragma once

#include <string>

// Qt's own dialogs (file and folder choosers, print and colour dialogs, a text field's context
// menu) speak the interface language too: Qt ships their texts apart from the program's
// catalogues, in Debian's qt6-translations-l10n.
namespace zazudi::app {

// Replaces the Qt texts in use by those of the language code ("es", "pt"...); English needs none.
// False when the language has no Qt catalogue on this machine: the dialogs then stay in English.
bool useQtStandardTexts(const std::string& language);

} // namespace zazudi::app
