#pragma once
#include "platform/core/Component.h"

namespace platform {

// The ear of the scene. While at least one listener exists and none of them is enabled on an
// active object, the mixer's output is silent; with no listener at all, sound plays as usual.
class AudioListener : public Component {
    JB_COMPONENT(AudioListener)
public:
    AudioListener() = default;
    AudioListener(const AudioListener& o) : Component(o) {}
    ~AudioListener() override;

    // Whether the mixer's output is heard under the listeners that exist now.
    static bool hearing();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool counted_ = false;
};

}  // namespace platform
