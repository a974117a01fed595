#pragma once

#include <functional>

namespace zazudi::report::engine {

// The rows of a band, told by its owner: first() goes to the first row, next() to the one after,
// eof() says there is none (left). The report never reads a row itself; the handlers set the state
// that the variables and before-print handler read.
struct UserDataSet {
    std::function<void()> first;
    std::function<void()> next;
    std::function<bool()> eof;
};

} // namespace zazudi::report::engine
