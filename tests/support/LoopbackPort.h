#pragma once

namespace testing_support {

// A loopback port that was free a moment ago: bound, read and closed again, so nothing listens
// there for a test's short while.
int FreeLoopbackPort();

}  // namespace testing_support
