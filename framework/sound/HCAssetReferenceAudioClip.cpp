/*
 * Starts an addressed clip's load when no valid operation is held, and answers with an empty name
 * until that load has given a clip.
 */
#include "framework/sound/HCAssetReferenceAudioClip.h"

namespace HALCY::Common {

HCAssetReferenceAudioClip::Handle HCAssetReferenceAudioClip::LoadAssetAsync() {
    if (!handle_.IsValid() && RuntimeKeyIsValid())
        handle_ =
            platform::Addressables::LoadAssetAsync<std::shared_ptr<const platform::AudioClip>>(address_);
    return handle_;
}

std::string HCAssetReferenceAudioClip::ClipName() const {
    return IsLoaded() ? handle_.Result()->name() : std::string();
}

}  // namespace HALCY::Common
