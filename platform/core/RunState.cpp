#include "platform/core/RunState.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {

struct Resets {
    std::mutex mutex;
    std::vector<std::function<void()>> list;
};

Resets& resets() {
    static Resets r;
    return r;
}

}  // namespace

bool ResetWhenEngineEnds(std::function<void()> reset) {
    Resets& r = resets();
    std::lock_guard lock(r.mutex);
    r.list.push_back(std::move(reset));
    return true;
}

void detail::RunEngineEndResets() {
    std::vector<std::function<void()>> list;
    {
        // A reset may make a module register its own: run a copy.
        Resets& r = resets();
        std::lock_guard lock(r.mutex);
        list = r.list;
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}

}  // namespace platform
