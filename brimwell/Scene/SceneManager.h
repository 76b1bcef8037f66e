#pragma once
#include <string>

#include "brimwell/Utility/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace Brimwell {

// Loads a scene behind the intermediate scene "loading", filling a progress bar as it goes; the
// new scene is added beside "loading", which stays.
class SceneManager : public Utility::Singleton<SceneManager> {
    JB_COMPONENT(SceneManager)
public:
    platform::Ref<platform::Image> progressBar;  // fill 0..1

    void SetLoadingProgressBar(platform::Image* bar) { progressBar = bar; }
    void LoadScene(const std::string& sceneName);
    platform::Routine LoadSceneAsync(std::string sceneName);

    // The fill shown, also without a bar.
    float fill() const { return fill_; }

private:
    void SetFill(float f);
    float fill_ = 0;
};

}  // namespace Brimwell
