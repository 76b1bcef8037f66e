/*
 * Helpers that tolerate missing targets: text for a vanished label is dropped, and JellyOf gives
 * null for an empty reference or an object without ObjectMerge.
 */
#pragma once
// Small steps the in-game panel's definition files share.
#include <string>

#include "game/play/ObjectMerge.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace InGamePopupSteps {

inline void SetText(const platform::Ref<platform::Text>& t, const std::string& s) {
    if (platform::Text* raw = t.get()) raw->SetText(s);
}

inline ObjectMerge* JellyOf(const platform::Ref<platform::SceneObject>& o) {
    return o ? o->GetComponent<ObjectMerge>() : nullptr;
}

}  // namespace InGamePopupSteps
