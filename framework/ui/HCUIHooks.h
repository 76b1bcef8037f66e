#pragma once
#include <functional>
#include <string>

namespace platform {
class SceneObject;
}

namespace HALCY::Common {

// What the popup stack needs from services that come later: templates by address (the content
// loader) and interface sounds (the framework sound manager). Each hook is set by the service
// that provides it; until then loads by address yield none and sounds are not played.
class HCUIHooks {
public:
    // The template for an address, or nullptr; the caller copies it.
    using AddressLoader = std::function<platform::SceneObject*(const std::string& address)>;
    // Told about a copy made from an address when it is destroyed.
    using InstanceReleaser = std::function<void(platform::SceneObject* instance)>;
    // Plays an interface sound by name, with at most `maxCount` copies at once.
    using SoundPlayer = std::function<void(const std::string& name, int maxCount, bool loop)>;

    static void SetAddressLoader(AddressLoader loader) { addressLoader() = std::move(loader); }
    static void SetInstanceReleaser(InstanceReleaser releaser) { instanceReleaser() = std::move(releaser); }
    static void SetSoundPlayer(SoundPlayer player) { soundPlayer() = std::move(player); }

    static platform::SceneObject* LoadAddress(const std::string& address) {
        return addressLoader() ? addressLoader()(address) : nullptr;
    }
    static void ReleaseInstance(platform::SceneObject* instance) {
        if (instanceReleaser()) instanceReleaser()(instance);
    }
    static void PlayFX(const std::string& name, int maxCount, bool loop) {
        if (soundPlayer()) soundPlayer()(name, maxCount, loop);
    }

private:
    static AddressLoader& addressLoader() {
        static AddressLoader f;
        return f;
    }
    static InstanceReleaser& instanceReleaser() {
        static InstanceReleaser f;
        return f;
    }
    static SoundPlayer& soundPlayer() {
        static SoundPlayer f;
        return f;
    }
};

}  // namespace HALCY::Common
