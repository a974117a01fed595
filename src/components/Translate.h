#pragma once

#include <QString>
#include <initializer_list>

// The translation function of every visible text: the Spanish source text in, the text of the
// interface language out (domain "default", through platform::tr). It lives in the project's
// namespace so that code inside a QObject reaches it unqualified as `_()`; a bare `tr()` there
// would be QObject::tr, Qt's own catalogues, which the workstation does not use.
namespace zazudi {

QString _(const char* msgid);

// A translated printf-style text filled in order: each "%s", "%d" or "%i" takes the next value, "%%" is
// a percent sign; a value missing for a placeholder fills it with nothing. Values are never read
// as patterns, so a name holding "%s" is shown as it is.
QString fillText(const QString& pattern, std::initializer_list<QString> values);

} // namespace zazudi
