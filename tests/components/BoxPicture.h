#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace zazudi::test {

// The real prompts' box that ask() raises, pictured into the file and closed once it is up.
void pictureOfBox(const std::function<void()>& ask, const QString& file);

// The real prompts' boxes that ask() raises one after the other, each pictured into the next file
// and answered with its default button, as a person pressing Enter would: a road goes on past a
// question to the message after it. Boxes past the last file are answered unpictured.
void picturesOfBoxes(const std::function<void()>& ask, const std::vector<QString>& files);

} // namespace zazudi::test
