#pragma once
#include <string>

#include "platform/assets/AsyncOperationHandle.h"
#include "platform/core/Routine.h"

namespace HALCY::Common {

// Starts the content system (catalogs by address) with a log line.
class HCAddressablesConfig {
public:
    // A routine that forgets the settings read so far and initializes again. The address is not
    // used: where content comes from is a deployment setting.
    static platform::Routine Init(std::string cdnUrl);
    static platform::AsyncOperationHandle<bool> InitAsync();
};

}  // namespace HALCY::Common
