#pragma once

#include <QString>
#include <functional>

namespace zazudi::test {

// The real prompts' box that ask() raises, pictured into the file and closed once it is up.
void pictureOfBox(const std::function<void()>& ask, const QString& file);

} // namespace zazudi::test
