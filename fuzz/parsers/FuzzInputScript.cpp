#include "fuzz/parsers/FuzzTarget.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::InputScript script;
    if (!script.Parse(AsText(data, size))) return 0;
    // A script that parses replays: every event comes due once, in order.
    for (unsigned long long frame = 0; frame < 200 && !script.finished(); ++frame)
        (void)script.Due(frame, frame / 60.0);
    return 0;
}
