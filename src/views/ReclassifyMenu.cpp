/*
 * Looks up a label's shortcut in a fixed table and puts a key's text after a caption; both
 * functions only build values and bind no key.
 */
#include "views/ReclassifyMenu.h"

#include <array>

namespace zazudi::views {
namespace {

// In label order (N, V, F, S, P, U).
constexpr std::array<const char*, 6> kReclassifyKeys = {"Ctrl+B", "Ctrl+V", "Ctrl+F", "Ctrl+S", "Ctrl+W", "Ctrl+E"};

} // namespace

QKeySequence reclassifyKey(int labelIndex) {
    // An index outside 0 to 5 gives an empty sequence.
    if (labelIndex < 0 || labelIndex >= static_cast<int>(kReclassifyKeys.size())) return {};
    return QKeySequence(QString::fromLatin1(kReclassifyKeys[static_cast<std::size_t>(labelIndex)]));
}

QString withKeyText(const QString& caption, const char* key) {
    return caption + QLatin1Char('\t') + QKeySequence(QString::fromLatin1(key)).toString(QKeySequence::NativeText);
}

} // namespace zazudi::views
