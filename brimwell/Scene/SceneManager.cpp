/*
 * Switches to "loading" first, then loads the target beside it with activation held back. Each
 * frame moves the fill towards the load's progress, and activation is allowed only once the fill
 * reaches 1.
 */
#include "brimwell/Scene/SceneManager.h"

#include <algorithm>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"

namespace Brimwell {

void SceneManager::LoadScene(const std::string& sceneName) { StartRoutine(LoadSceneAsync(sceneName)); }

void SceneManager::SetFill(float f) {
    fill_ = std::clamp(f, 0.f, 1.f);
    if (progressBar) progressBar->fillAmount = fill_;
}

// The name is taken by value because the coroutine uses it after its first suspension, when the
// caller's string may be gone.
platform::Routine SceneManager::LoadSceneAsync(std::string sceneName) {
    auto loading = platform::SceneLoader::LoadAsync("loading", platform::LoadSceneMode::Single);
    // A named predicate: the compiler this builds with destroys a lambda made inside a co_await
    // operand twice.
    std::function<bool()> built = [loading] { return loading->isDone; };
    co_await platform::WaitUntil(built);
    SetFill(progressBar ? progressBar->fillAmount : 0.f);

    float timer = 0;
    auto load = platform::SceneLoader::LoadAsync(sceneName, platform::LoadSceneMode::Additive);
    load->allowSceneActivation = false;
    while (!load->isDone) {
        timer += platform::Engine::Get().deltaTime();
        const float t = std::clamp(timer, 0.f, 1.f);
        const float f = fill_;
        if (load->progress >= 0.9f) {
            SetFill(t >= 1 ? 1.f : f + (1 - f) * t);
            if (fill_ >= 1) load->allowSceneActivation = true;
        } else {
            // With fill 0.2, progress 0.6 and t 0.5, the fill becomes 0.4. Catching up restarts
            // the timer, so the next stretch eases in again.
            SetFill(f + (load->progress - f) * t);
            if (fill_ >= load->progress) timer = 0;
        }
        co_await platform::NextFrame();
    }
    if (!load->failed) co_await platform::WaitSeconds(1);
}

}  // namespace Brimwell
