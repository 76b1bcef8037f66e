#pragma once
#include <memory>
#include <string>

#include "platform/assets/Addressables.h"
#include "platform/audio/AudioClip.h"

namespace HALCY::Common {

// A reference to a sound by address, set in a template; loaded on first use.
class HCAssetReferenceAudioClip {
public:
    using Handle = platform::AsyncOperationHandle<std::shared_ptr<const platform::AudioClip>>;

    HCAssetReferenceAudioClip() = default;
    explicit HCAssetReferenceAudioClip(std::string address) : address_(std::move(address)) {}

    const std::string& address() const { return address_; }
    bool RuntimeKeyIsValid() const { return !address_.empty(); }
    // Starts the load once; later calls give the same operation.
    Handle LoadAssetAsync();
    const Handle& OperationHandle() const { return handle_; }
    bool IsLoaded() const { return handle_.Succeeded() && handle_.Result(); }
    // The loaded clip's name; empty until it has loaded.
    std::string ClipName() const;

private:
    std::string address_;
    Handle handle_;
};

}  // namespace HALCY::Common
