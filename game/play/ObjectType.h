#pragma once
#include <memory>

#include "platform/render/Sprite.h"

using SpriteRef = std::shared_ptr<const platform::Sprite>;

// The per-level jelly record, authored per template.
struct ObjectType {
    int level = 0;
    SpriteRef NormalSprite;
    SpriteRef HardSprite;
    SpriteRef HappySprite;
    SpriteRef m_GoalSprite;
    int AddPoint = 0;
    int MergePoint = 0;
    float MoveAreaWidth = 0;  // jelly width in pixels of the 750-pixel reference screen

    SpriteRef GetGoalSprite() const { return m_GoalSprite; }
};

struct ObjectMergeSpriteData {
    SpriteRef NormalSprite;
    SpriteRef HardSprite;
    SpriteRef HappySprite;
    SpriteRef GoalSprite;
};
