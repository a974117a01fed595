/*
 * Converts between Qt's strings and the UTF-8 strings that the platform's translation functions
 * work on.
 */
#include "components/Translate.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/Translator.h"

namespace zazudi {

QString _(const char* msgid) { return QString::fromStdString(platform::tr(msgid)); }

QString fillText(const QString& pattern, std::initializer_list<QString> values) {
    std::vector<std::string> utf8;
    utf8.reserve(values.size());
    for (const QString& value : values) utf8.push_back(value.toStdString());
    // The views point into the strings of utf8, which must stay unchanged until the call below
    // returns.
    const std::vector<std::string_view> views(utf8.begin(), utf8.end());
    return QString::fromStdString(platform::fillText(pattern.toStdString(), views));
}

} // namespace zazudi
