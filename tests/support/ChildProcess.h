#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// Starts `argv` (found on the PATH) with its standard output to the file `stdoutPath`; gives its
// process id. The parent's buffered output is flushed first, so the child never prints it again.
// Needs no gtest: the benchmarks use it too.
pid_t StartChild(std::vector<std::string> argv, const std::string& stdoutPath);

// Ends a child started so (SIGTERM), waits for it and sets `pid` to -1; nothing when it is not set.
void StopChild(pid_t& pid);

}  // namespace testing_support
