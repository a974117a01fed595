#include "components/Translate.h"

#include "platform/Translator.h"

namespace zazudi {

QString _(const char* msgid) { return QString::fromStdString(platform::tr(msgid)); }

QString fillText(const QString& pattern, std::initializer_list<QString> values) {
    QString text;
    text.reserve(pattern.size());
    auto next = values.begin();
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c != u'%' || i + 1 == pattern.size()) {
            text += c;
            continue;
        }
        const QChar kind = pattern[i + 1];
        if (kind == u'%') {
            text += u'%';
            ++i;
        } else if (kind == u's' || kind == u'd' || kind == u'i') {
            if (next != values.end()) text += *next++;
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace zazudi
