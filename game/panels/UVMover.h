#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/RawImage.h"

// Scrolls the texture of the raw image on its object: every frame the texture rectangle moves
// by -(frame time x speed) in x and in y, so the picture drifts diagonally at `speed` texture
// widths a second.
class UVMover : public platform::Behaviour {
    JB_COMPONENT(UVMover)
public:
    platform::Ref<platform::RawImage> rawImage;  // taken from the same object when created
    platform::Rect uvRect;
    float speed = 1;

    void Awake() override;
    void Update() override;
};
