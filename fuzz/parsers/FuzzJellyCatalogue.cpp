#include "fuzz/parsers/FuzzAssets.h"
#include "fuzz/parsers/FuzzTarget.h"
#include "game/scenes/JellyCatalogue.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Debug::SetStderrEnabled(false);
    // What loads keeps the sizes the scene builds bodies from positive.
    if (auto c = JellyCatalogue::Load(WriteFuzzAsset(AsText(data, size))))
        for (const JellySpec& j : c->jellies)
            if (!(j.radius > 0)) __builtin_trap();
    return 0;
}
