#pragma once

#include <string>
#include <vector>

// The signal tests run with every product folder below a temporary root and the application log
// written there (a global test environment set up before the first test).
namespace zazudi::test {

// The texts of the lines logged so far (after the module name and the time).
std::vector<std::string> loggedTexts();
// How many logged lines have exactly this text.
int countLogged(const std::string& text);

} // namespace zazudi::test
