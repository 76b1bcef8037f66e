/*
 * Hooks each engine once: the engine's stored closure keeps the token alive, so expiry exposes a
 * new engine at a reused address.
 */
#include "platform/core/EndOfFrameHook.h"

#include "platform/core/Engine.h"

namespace platform {

void EndOfFrameHook::Ensure() {
    if (!Engine::Exists()) return;
    Engine& e = Engine::Get();
    if (hooked_ == &e && !token_.expired()) return;
    auto token = std::make_shared<int>(0);
    token_ = token;
    hooked_ = &e;
    e.AddEndOfFrameHook([token, fn = fn_] { fn(); });
}

}  // namespace platform
