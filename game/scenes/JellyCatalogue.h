#pragma once
#include <optional>
#include <string>
#include <vector>

// The authored catalogue (assets/json/JellyCatalogue.json): jelly sizes, points and skins, and
// the field art the scene set-up turns into templates.
struct JellySpec {
    int level = 0;
    std::string name;
    float radius = 0.5f;  // visible radius, world units
    float MoveAreaWidth = 0;
    int AddPoint = 0;
    int MergePoint = 0;
    std::string NormalSprite, HardSprite, HappySprite, GoalSprite;
};

struct BurstSpec {
    std::string sprite;
    float size = 2;
    std::vector<std::string> particles;
};

struct JellyCatalogue {
    std::vector<JellySpec> jellies, jelliesPastel;
    std::vector<std::string> failSprites, failSpritesPastel, backgrounds;
    std::string bonusBackground, endLine, dropGuide;
    std::string barrelSprite;
    float barrelRadius = 0.55f;
    std::string pokeSprite;
    float pokeWidth = 1.3f, pokeHeight = 1.9f, pokeTriggerRadius = 0.5f, pokeTriggerOffsetY = -0.55f;
    BurstSpec barrelBurst, bubbleBurst, mergeBurst;
    std::string bounceSprite;
    float bounceSizeInRadii = 2.6f;
    std::string bubbleSprite;
    float bubbleScaleToJelly = 1.16f;
    std::string resultGlowSprite;
    float resultGlowSize = 3;

    // Reads and checks the catalogue; nullopt (logged) when it is missing or malformed.
    static std::optional<JellyCatalogue> Load(const std::string& resourcePath = "json/JellyCatalogue");
};
