#pragma once

#include <functional>

namespace zazudi::tools {

// How the child's run ended.
struct ChildEnd {
    int status = 0;  // the child's exit status, or 128 plus the signal's number
    int signal = 0;  // the signal that ended the child; 0 when it exited
};

// Runs the work in a child process and waits for it, so that whatever ends the child (its own
// end, an error, a crash, a stop request) the caller is still there to clean up. Ctrl-C, Ctrl-\, a
// termination or hang-up request sent to the calling process alone is handed on to the child (the
// terminal sends Ctrl-C to both; the child's default action ends it either way); from then on none
// of them ends the caller, which is left to clean up and end. The child ends when the caller is
// killed, so that no run goes on writing with no one to answer for it. The caller must have no
// other thread.
ChildEnd runInChild(const std::function<int()>& work);

} // namespace zazudi::tools
