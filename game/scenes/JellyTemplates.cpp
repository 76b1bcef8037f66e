#include "game/scenes/internal/JellyTemplates.h"

#include "game/play/ObjectMerge.h"
#include "game/play/Obstacle.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/SoftBodySprite.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SoftBodyRenderer.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;

namespace {

constexpr int kJellyOrder = 10;

// A piece trigger only has to find a twin (the jelly's area hears every other neighbour), so each
// level's piece triggers have a category of their own and meet only their twins': in a full box
// this removes two thirds of the trigger pairs.
constexpr uint16_t kTwinCategories = 0x0FFE;  // levels 1-11
uint16_t TwinCategory(int level) {
    return level >= 1 && level <= 11 ? static_cast<uint16_t>(0x0002u << (level - 1))
                                     : SoftBodySprite::kPieceTriggerCategory;
}

// A sprite scaled so that its larger side measures `size` world units.
SpriteRenderer* AddSprite(SceneObject& o, const std::string& path, float size, int order) {
    auto* r = o.AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Load(path);
    r->sortingOrder = order;
    if (r->sprite && size > 0) {
        Vec2 b = r->sprite->bounds();
        float s = size / std::max(b.x, b.y);
        o.localScale = {s, s, 1};
    }
    return r;
}

}  // namespace

namespace JellyTemplates {

std::unique_ptr<SceneObject> Jelly(const JellySpec& entry, const JellyCatalogue& catalogue,
                                   SceneObject* mergeBurst) {
    char name[32];
    std::snprintf(name, sizeof name, "Jelly_%02d", entry.level);
    auto root = SceneObject::CreateTemplate(name);
    auto* body = root->AddComponent<Body2D>(BodyType::Dynamic);
    body->SetLinearDamping(0.1f);
    auto* soft = root->AddComponent<SoftBodySprite>();
    // The ring runs through the piece centres; the pieces' solid circles make the visible rim.
    soft->radius = entry.radius / (1 + soft->pieceRadius);
    // A core that fills the ring keeps small jellies from slipping in between a big one's pieces.
    soft->coreRadius = 0.85f;
    soft->triggerCategory = soft->triggerMask = TwinCategory(entry.level);
    // Level 6 comes without piece triggers: ObjectMerge gives it its own when it wakes.
    if (entry.level == 6) soft->triggerRadius = 0;
    soft->SetSprite(Sprite::Load(entry.NormalSprite));
    root->AddComponent<SoftBodyRenderer>()->sortingOrder = kJellyOrder;
    // The jelly's own trigger area hears the box, the barrels and other jellies' areas; jelly
    // pieces meet through the pieces' own triggers, which keeps a pile cheap.
    auto* area = root->AddComponent<CircleCollider>(entry.radius * 1.02f, true);
    area->SetCollisionFilter(1, 0xFFFF & ~(SoftBodySprite::kSolidCategory |
                                           SoftBodySprite::kPieceTriggerCategory | kTwinCategories));

    auto* merge = root->AddComponent<ObjectMerge>();
    ObjectType& t = merge->m_objectType;
    t.level = entry.level;
    t.NormalSprite = Sprite::Load(entry.NormalSprite);
    t.HardSprite = Sprite::Load(entry.HardSprite);
    t.HappySprite = Sprite::Load(entry.HappySprite);
    t.m_GoalSprite = Sprite::Load(entry.GoalSprite);
    t.AddPoint = entry.AddPoint;
    t.MergePoint = entry.MergePoint;
    t.MoveAreaWidth = entry.MoveAreaWidth;
    merge->m_goMergeEffectPrefab = mergeBurst;

    // Consumed (merged away, smashed, spent on a bubble): the jelly shrinks away. Created by a
    // merge: its landing lines flash once; the growth routine does the rest.
    auto* anim = root->AddComponent<Animation>();
    anim->playAutomatically = false;
    AnimationClip consumed(merge->m_aniMergeEffect);
    consumed.Scale("", 0, {1, 1, 1}).Scale("", 0.8f, {0.3f, 0.3f, 1});
    anim->AddClip(std::move(consumed));
    AnimationClip created(merge->m_aniUpgradeEffect);
    created.Active("Bounce", 0, true).Active("Bounce", 0.3f, false);
    anim->AddClip(std::move(created));

    SceneObject* bounce = root->CreateChild("Bounce");
    AddSprite(*bounce, catalogue.bounceSprite, entry.radius * catalogue.bounceSizeInRadii, kJellyOrder - 1);
    bounce->localPosition = {0, -entry.radius * 0.6f, 0};

    SceneObject* bubble = root->CreateChild("bubble_ball_ef");
    AddSprite(*bubble, catalogue.bubbleSprite, 2 * entry.radius * catalogue.bubbleScaleToJelly,
              kJellyOrder + 1);
    // The bubble's own trigger, in the bubble's scaled units: a little larger than the jelly.
    float bubbleScale = bubble->localScale.x > 0 ? bubble->localScale.x : 1;
    bubble->AddComponent<CircleCollider>(entry.radius * 1.08f / bubbleScale, true);
    bubble->SetActive(false);
    return root;
}

std::unique_ptr<SceneObject> Barrel(const JellyCatalogue& catalogue) {
    auto root = SceneObject::CreateTemplate("Barrel");
    root->tag = "Barrel";
    root->AddComponent<Body2D>(BodyType::Static);
    float size = catalogue.barrelRadius * 2;
    AddSprite(*root, catalogue.barrelSprite, size, 5);
    float scale = root->localScale.x > 0 ? root->localScale.x : 1;
    root->AddComponent<CircleCollider>(catalogue.barrelRadius / scale, false);
    root->AddComponent<CircleCollider>(catalogue.barrelRadius * 1.1f / scale, true);
    root->AddComponent<Obstacle>()->m_E_ObtacleType = Obstacle::E_ObstacleType::BARREL;
    return root;
}

std::unique_ptr<SceneObject> Poke(const JellyCatalogue& catalogue) {
    auto root = SceneObject::CreateTemplate("Poke");
    auto* body = root->AddComponent<Body2D>(BodyType::Static);
    body->SetFreezeRotation(true);
    SceneObject* art = root->CreateChild("Art");
    AddSprite(*art, catalogue.pokeSprite, std::max(catalogue.pokeWidth, catalogue.pokeHeight), 30);
    auto* head = root->AddComponent<CircleCollider>(catalogue.pokeTriggerRadius, true);
    head->SetOffset({0, catalogue.pokeTriggerOffsetY});
    auto* solid = root->AddComponent<CircleCollider>(catalogue.pokeTriggerRadius * 0.8f, false);
    solid->SetOffset({0, catalogue.pokeTriggerOffsetY});
    root->AddComponent<Obstacle>()->m_E_ObtacleType = Obstacle::E_ObstacleType::POKE;
    return root;
}

std::unique_ptr<SceneObject> Burst(const BurstSpec& entry, const std::string& name) {
    auto root = SceneObject::CreateTemplate(name);
    SceneObject* flash = root->CreateChild("Flash");
    // A merge burst is shown at twice the jelly's scale: the authored size is for that.
    AddSprite(*flash, entry.sprite, entry.size / 2, 40);
    int i = 0;
    for (const std::string& particle : entry.particles) {
        SceneObject* p = root->CreateChild("Particles" + std::to_string(i++));
        auto* burst = p->AddComponent<ParticleBurst>();
        burst->sprite = Sprite::Load(particle);
        burst->count = 10;
        burst->minSpeed = 2;
        burst->maxSpeed = 5;
        burst->lifetime = 0.7f;
        burst->spinDegrees = 360;
        burst->playOnEnable = true;
        burst->sortingOrder = 41;
    }
    return root;
}

// The stage-clear flow attaches the glow at a tenth of its scale; its art makes up for that.
std::unique_ptr<SceneObject> ResultGlow(const JellyCatalogue& catalogue) {
    auto root = SceneObject::CreateTemplate("ResultGlow");
    SceneObject* art = root->CreateChild("Art");
    AddSprite(*art, catalogue.resultGlowSprite, catalogue.resultGlowSize * 10, kJellyOrder - 2);
    return root;
}

}  // namespace JellyTemplates
