/*
 * Turns the catalogue's JSON text into a checked JellyCatalogue, or into nothing. Load parses the
 * text, checks the whole numbers while they are still raw JSON, converts the fields, then checks
 * the level order and the ranges. Each check reports by throwing, and Load's single handler logs
 * the message, so a caller never receives a partly filled catalogue.
 */
#include "game/scenes/JellyCatalogue.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "game/play/GameTypes.h"
#include "platform/core/Debug.h"
#include "platform/core/Resources.h"

// The member names are the JSON keys, so renaming a member changes the file format. An absent key
// keeps the struct's initial value, such as 0.5 for radius, while a value of the wrong type
// throws.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(JellySpec, level, name, radius, MoveAreaWidth, AddPoint,
                                                MergePoint, NormalSprite, HardSprite, HappySprite, GoalSprite)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BurstSpec, sprite, size, particles)

namespace {

// A number given as a fraction where a whole one belongs is refused rather than converted (a huge
// one would not fit).
void CheckWholeNumbers(const nlohmann::json& j) {
    for (const char* list : {"jellies", "jelliesPastel"}) {
        auto it = j.find(list);
        // An absent list is no error here: Load demands "jellies" itself and lets "jelliesPastel"
        // be missing.
        if (it == j.end() || !it->is_array()) continue;
        for (size_t i = 0; i < it->size(); ++i)
            for (const char* key : {"level", "AddPoint", "MergePoint"}) {
                const nlohmann::json& entry = (*it)[i];
                // A missing key passes and becomes 0; for "level" that later fails the order check
                // in Load.
                if (!entry.is_object() || !entry.contains(key)) continue;
                const nlohmann::json& v = entry[key];
                // The type test comes first, so get<int64_t>() runs on integers only. It also
                // refuses 3.0, which JSON stores as a floating-point number.
                if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1000000)
                    throw std::runtime_error(std::string(list) + "[" + std::to_string(i) + "] " + key +
                                             " is not a whole number in 0..1000000");
            }
    }
}

// Sizes the scene builds bodies and sprites from: positive and no larger than the box allows.
void CheckRanges(const JellyCatalogue& c) {
    auto within = [](const std::string& field, float v, float lo, float hi) {
        // The lower bound is excluded and the upper one included: a radius of 0 fails and 5
        // passes. Written as a negation, the test also refuses NaN, for which every comparison is
        // false.
        if (!(v > lo && v <= hi))
            throw std::runtime_error(field + " is " + std::to_string(v) + ", outside (" + std::to_string(lo) +
                                     ", " + std::to_string(hi) + "]");
    };
    for (auto* list : {&c.jellies, &c.jelliesPastel})
        for (const JellySpec& j : *list) {
            std::string where = "jelly " + std::to_string(j.level) + " ";
            within(where + "radius", j.radius, 0, 5);
            // The default of 0 lies outside this range, so an entry without MoveAreaWidth is
            // refused and the key is in effect required.
            within(where + "MoveAreaWidth", j.MoveAreaWidth, 0, 2000);
        }
    within("barrel radius", c.barrelRadius, 0, 2);
    within("poke width", c.pokeWidth, 0, 10);
    within("poke height", c.pokeHeight, 0, 10);
    within("poke triggerRadius", c.pokeTriggerRadius, 0, 5);
    // The one field here that may be negative; its default is -0.55, below the poke's centre.
    within("poke triggerOffsetY", c.pokeTriggerOffsetY, -10, 10);
    for (const BurstSpec* b : {&c.barrelBurst, &c.bubbleBurst, &c.mergeBurst})
        within("burst size", b->size, 0, 20);
    within("bounce sizeInRadii", c.bounceSizeInRadii, 0, 10);
    within("bubble scaleToJelly", c.bubbleScaleToJelly, 0, 5);
    within("resultGlow size", c.resultGlowSize, 0, 20);
}

}  // namespace

std::optional<JellyCatalogue> JellyCatalogue::Load(const std::string& path) {
    auto text = platform::Resources::LoadText(path);
    if (!text) return std::nullopt;
    try {
        auto j = nlohmann::json::parse(*text);
        // Must run before the conversion, because get<int>() would silently turn 2.7 into 2.
        CheckWholeNumbers(j);
        JellyCatalogue c;
        // at() throws when the key is missing, which makes this list mandatory; value() below
        // falls back to an empty one.
        c.jellies = j.at("jellies").get<std::vector<JellySpec>>();
        c.jelliesPastel = j.value("jelliesPastel", std::vector<JellySpec>{});
        c.failSprites = j.value("failSprites", std::vector<std::string>{});
        c.failSpritesPastel = j.value("failSpritesPastel", std::vector<std::string>{});
        c.backgrounds = j.value("backgrounds", std::vector<std::string>{});
        c.bonusBackground = j.value("bonusBackground", "");
        c.endLine = j.value("endLine", "");
        c.dropGuide = j.value("dropGuide", "");
        // A missing section leaves the struct's defaults in place. A section that is not an object
        // makes value() throw, which rejects the whole catalogue.
        if (auto b = j.find("barrel"); b != j.end()) {
            c.barrelSprite = b->value("sprite", "");
            // Passing the member as its own fallback keeps the default in one place, the struct.
            c.barrelRadius = b->value("radius", c.barrelRadius);
        }
        if (auto p = j.find("poke"); p != j.end()) {
            c.pokeSprite = p->value("sprite", "");
            c.pokeWidth = p->value("width", c.pokeWidth);
            c.pokeHeight = p->value("height", c.pokeHeight);
            c.pokeTriggerRadius = p->value("triggerRadius", c.pokeTriggerRadius);
            c.pokeTriggerOffsetY = p->value("triggerOffsetY", c.pokeTriggerOffsetY);
        }
        if (auto b = j.find("bursts"); b != j.end()) {
            // A missing burst becomes a BurstSpec with no sprite and size 2, which still passes
            // the range check.
            c.barrelBurst = b->value("barrel", BurstSpec{});
            c.bubbleBurst = b->value("bubble", BurstSpec{});
            c.mergeBurst = b->value("merge", BurstSpec{});
        }
        if (auto b = j.find("bounce"); b != j.end()) {
            c.bounceSprite = b->value("sprite", "");
            c.bounceSizeInRadii = b->value("sizeInRadii", c.bounceSizeInRadii);
        }
        if (auto b = j.find("bubble"); b != j.end()) {
            c.bubbleSprite = b->value("sprite", "");
            c.bubbleScaleToJelly = b->value("scaleToJelly", c.bubbleScaleToJelly);
        }
        if (auto g = j.find("resultGlow"); g != j.end()) {
            c.resultGlowSprite = g->value("sprite", "");
            c.resultGlowSize = g->value("size", c.resultGlowSize);
        }
        // Every template list holds the eleven levels in order.
        for (auto* list : {&c.jellies, &c.jelliesPastel}) {
            // Only the pastel list may be empty; once it has entries it must be as complete as the
            // main one.
            if (list == &c.jelliesPastel && list->empty()) continue;
            if (list->size() != static_cast<size_t>(maxJellyLevel))
                throw std::runtime_error("a jelly list needs 11 levels");
            // Index i must hold level i + 1, from level 1 at index 0 to level 11 at index 10. This
            // rules out gaps, duplicates and swapped entries, so a level can be looked up by
            // index.
            for (size_t i = 0; i < list->size(); ++i)
                if ((*list)[i].level != static_cast<int>(i) + 1)
                    throw std::runtime_error("jelly " + std::to_string(i) + " has level " +
                                             std::to_string((*list)[i].level));
        }
        // Runs on the finished struct, so defaults are checked like authored values, and the
        // levels named in its messages are already known to be right.
        CheckRanges(c);
        return c;
    } catch (const std::exception& e) {
        // Parse errors, type errors and the checks' own runtime_error all derive from
        // std::exception and end here; what was read so far is dropped.
        platform::Debug::LogError("Jelly catalogue " + path + " is not usable: " + e.what());
        return std::nullopt;
    }
}
