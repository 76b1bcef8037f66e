#include "game/panels/UVMover.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RawImage.h"

using namespace platform;

void UVMover::Awake() { rawImage = gameObject()->GetComponent<RawImage>(); }

void UVMover::Update() {
    RawImage* image = rawImage.get();
    if (!image) return;
    uvRect = image->uvRect;
    float step = Time::deltaTime() * speed;
    // Whole texture widths are dropped: the picture repeats, and the offset keeps its precision
    // however long the screen stays up.
    uvRect.x = std::fmod(uvRect.x - step, 1.f);
    uvRect.y = std::fmod(uvRect.y - step, 1.f);
    image->uvRect = uvRect;
}
