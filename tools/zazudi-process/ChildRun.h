#pragma once

#include <functional>

namespace zazudi::tools {

// Runs the work in a child process and waits for it, so that whatever ends the child (its own
// end, an error, a crash, Ctrl-C, a termination request) the caller is still there to clean up.
// The calling process ignores Ctrl-C and Ctrl-\ (the terminal sends them to the child too) and
// hands a termination or hang-up request on to the child. Returns the child's exit status, or
// 128 plus the number of the signal that ended it. The caller must have no other thread.
int runInChild(const std::function<int()>& work);

} // namespace zazudi::tools
