// The shipped content against what the code expects of it: level tables, the jelly catalogue,
// the texts the screens show and the sounds the game plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "brimwell/Localization/LocalizationManager.h"
#include "brimwell/Localization/LocalizationTextBase.h"
#include "framework/localization/HCLocalizationManager.h"
#include "framework/localization/HCLocalizationTextBase.h"
#include "framework/sound/HCAudioEnum.h"
#include "game/play/GameTypes.h"
#include "game/play/LevelTables.h"
#include "game/play/MainGameManager.h"
#include "game/scenes/JellyCatalogue.h"
#include "game/sound/EffectManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "tests/support/game/GameScene.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

const fs::path kAssets = JELLYBOX_SOURCE_ASSETS;
const fs::path kSources = kAssets.parent_path();

class Content : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = Resources::root();
        Resources::SetRoot(kAssets.string());
    }
    void TearDown() override { Resources::SetRoot(previousRoot_); }

    static std::string Table(const std::string& name) {
        auto text = Resources::LoadText("json/" + name);
        EXPECT_TRUE(text) << name << " is missing";
        return text.value_or("");
    }

private:
    std::string previousRoot_;
};

// Where an id or a name was found, for the failure message.
using Sightings = std::map<int, std::set<std::string>>;

std::string Where(const std::set<std::string>& places) {
    std::string out;
    for (auto& p : places) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// Literal ids handed to the string tables in code: GameText(n), GetString(n), StringNumber = n.
Sightings ScanSourcesForTextIds() {
    static const std::regex call(R"(\b(?:GameText|GetString)\(\s*(\d+)\s*\)|\bStringNumber\s*=\s*(\d+)\b)");
    Sightings found;
    for (const char* folder : {"game", "framework", "brimwell"}) {
        EXPECT_TRUE(fs::is_directory(kSources / folder)) << (kSources / folder);
        for (auto& entry : fs::recursive_directory_iterator(kSources / folder)) {
            auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n)
                for (std::sregex_iterator m(line.begin(), line.end(), call), end; m != end; ++m)
                    found[std::stoi((*m)[1].matched ? (*m)[1].str() : (*m)[2].str())].insert(
                        fs::relative(entry.path(), kSources).string() + ":" + std::to_string(n));
        }
    }
    return found;
}

// Ids of every localized text the scene set-up builds, in the scenes and in the info popup (the
// one template that carries texts), whether shown yet or not.
Sightings CollectSceneTextIds() {
    Sightings found;
    auto note = [&found](int id, const SceneObject* o) {
        std::string path = o->name;
        for (const SceneObject* p = o->parent(); p; p = p->parent()) path = p->name + "/" + path;
        found[id].insert(path);
    };
    auto collect = [&note](const SceneObject& root) {
        for (auto* t : root.GetComponentsInChildren<Brimwell::Localization::LocalizationTextBase>(true))
            note(t->StringNumber, t->gameObject());
        for (auto* t : root.GetComponentsInChildren<HALCY::Common::HCLocalizationTextBase>(true))
            note(t->StringNumber, t->gameObject());
    };
    for (Scene* scene : Engine::Get().scenes())
        for (SceneObject* root : scene->roots()) collect(*root);
    if (SceneObject* info = MainGameManager::Instance()->m_goInfoPopup.get()) collect(*info);
    return found;
}

// A text that reads as a real text: neither empty nor the tables' placeholder for a missing one.
bool HasText(const std::string& text, int id) {
    return !text.empty() && text != std::to_string(id) + " is empty";
}

// Every string under `node` that names a resource path, with its place in the document.
void ResourcePaths(const nlohmann::json& node, const std::string& at,
                   std::vector<std::pair<std::string, std::string>>& out) {
    if (node.is_object())
        for (auto& [k, v] : node.items()) ResourcePaths(v, at + "." + k, out);
    else if (node.is_array())
        for (size_t i = 0; i < node.size(); ++i)
            ResourcePaths(node[i], at + "[" + std::to_string(i) + "]", out);
    else if (node.is_string() && node.get<std::string>().find('/') != std::string::npos)
        out.emplace_back(at, node.get<std::string>());
}

// The fine structure of a skin's body round its face in grey, as a pile shows it: the picture
// scaled to kCells x kCells, its luminance less a local mean (the shading all skins share), on
// the ring between the face and the rim, as a unit vector. Two skins look alike without colour
// as far as these point the same way.
std::vector<double> GreyDetail(const Texture& skin) {
    constexpr int kCells = 32, kBlur = 2;
    std::vector<double> lum(kCells * kCells, 0);
    for (int cy = 0; cy < kCells; ++cy)
        for (int cx = 0; cx < kCells; ++cx) {
            int x0 = cx * skin.width() / kCells, x1 = (cx + 1) * skin.width() / kCells;
            int y0 = cy * skin.height() / kCells, y1 = (cy + 1) * skin.height() / kCells;
            double sum = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    Color c = skin.ColorAt(x, y);
                    sum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
                }
            lum[cy * kCells + cx] = sum / std::max(1, (x1 - x0) * (y1 - y0));
        }
    auto at = [&](int x, int y) {
        return lum[std::clamp(y, 0, kCells - 1) * kCells + std::clamp(x, 0, kCells - 1)];
    };
    std::vector<double> detail;
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < kCells; ++x) {
            double r = std::hypot(x - (kCells - 1) / 2.0, y - (kCells - 1) / 2.0) / (kCells / 2.0);
            if (r < 0.5 || r >= 0.85) continue;
            double local = 0;
            for (int dy = -kBlur; dy <= kBlur; ++dy)
                for (int dx = -kBlur; dx <= kBlur; ++dx) local += at(x + dx, y + dy);
            detail.push_back(at(x, y) - local / ((2 * kBlur + 1) * (2 * kBlur + 1)));
        }
    double mean = 0, norm = 0;
    for (double d : detail) mean += d / detail.size();
    for (double& d : detail) {
        d -= mean;
        norm += d * d;
    }
    for (double& d : detail) d /= std::sqrt(norm);
    return detail;
}

}  // namespace

TEST_F(Content, LevelTablesParseAndKeepTheirLimits) {
    struct {
        const char* name;
        size_t minRows;
    } creation[] = {{"createJson_1", 10},
                    {"createJson_2", 10},
                    {"createJson_3", 10},
                    {"createJson_TimeAttack", 11},
                    {"createJson_Infinite", 11}};
    for (auto& c : creation) {
        auto table = LevelTables::ParseLevelGroup(Table(c.name), c.name, c.minRows);
        ASSERT_TRUE(table) << c.name;
        EXPECT_GE(table->levelGroup.size(), c.minRows) << c.name;
        for (size_t r = 0; r < table->levelGroup.size(); ++r) {
            const JsonDataLevel& row = table->levelGroup[r];
            std::string where = std::string(c.name) + " row " + std::to_string(r);
            EXPECT_EQ(row.level, static_cast<int>(r) + 1) << where;
            EXPECT_FALSE(row.multiValue.empty()) << where;
            EXPECT_LE(row.multiValue.size(), size_t{maxJellyLevel}) << where;
            float sum = 0;
            for (float v : row.multiValue) {
                EXPECT_GE(v, 0) << where;
                sum += v;
            }
            EXPECT_LE(sum, 100.f) << where;
            // The game draws in [0, 100]: even the top draw has to pick a jelly.
            EXPECT_GE(LevelTables::WeightedChoice(row.multiValue, 100.f), 0) << where << " sums to " << sum;
        }
    }

    auto stages = LevelTables::ParseStageClear(Table("stageClearJson"), "stageClearJson");
    ASSERT_TRUE(stages);
    const auto& rows = stages->stageClearGroup;
    EXPECT_GE(rows.size(), 40u);
    int bonusStages = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const JsonDataStageClear& s = rows[i];
        std::string where = "stage row " + std::to_string(i);
        EXPECT_EQ(s.stageLevel, static_cast<int>(i) + 1) << where;
        EXPECT_GE(s.jellyLevel, 0) << where;
        EXPECT_LE(s.jellyLevel, maxJellyLevel) << where;
        EXPECT_GE(s.clearCount, 1) << where;
        EXPECT_GE(s.barrel, 0) << where;
        EXPECT_GE(s.bubble, 0) << where;
        EXPECT_LE(s.bubble, 100) << where;
        if (s.jellyLevel == 0) {
            ++bonusStages;
            EXPECT_LE(s.clearCount, s.barrel)
                << where << ": a bonus stage asks for more barrels than it places";
        }
    }
    EXPECT_GT(bonusStages, 0);

    auto speeds = LevelTables::ParseSpeeds(Table("m_ListJellySpeed"), "m_ListJellySpeed");
    ASSERT_TRUE(speeds);
    EXPECT_EQ(speeds->size(), size_t{maxJellyLevel});
    for (float v : *speeds) EXPECT_GT(v, 0);
}

TEST_F(Content, TheJellyCatalogueHasElevenLevelsPerListAndAllItsArtAndSound) {
    auto catalogue = JellyCatalogue::Load();
    ASSERT_TRUE(catalogue);
    for (const auto* list : {&catalogue->jellies, &catalogue->jelliesPastel}) {
        ASSERT_EQ(list->size(), size_t{maxJellyLevel});
        for (size_t i = 0; i < list->size(); ++i) {
            const JellySpec& j = (*list)[i];
            EXPECT_EQ(j.level, static_cast<int>(i) + 1);
            if (i > 0) {
                EXPECT_GT(j.radius, (*list)[i - 1].radius) << "level " << j.level;
            }
            for (const std::string* sprite : {&j.NormalSprite, &j.HardSprite, &j.HappySprite, &j.GoalSprite})
                EXPECT_FALSE(sprite->empty()) << "level " << j.level;
        }
    }
    EXPECT_EQ(catalogue->failSprites.size(), size_t{maxJellyLevel});
    EXPECT_EQ(catalogue->failSpritesPastel.size(), size_t{maxJellyLevel});
    EXPECT_FALSE(catalogue->backgrounds.empty());

    // Every path in the file, the interface art and the sound list included, names a file.
    auto doc = nlohmann::json::parse(Table("JellyCatalogue"));
    std::vector<std::pair<std::string, std::string>> paths;
    ResourcePaths(doc, "", paths);
    ASSERT_GT(paths.size(), 100u);
    for (auto& [at, path] : paths) {
        bool sound = at.rfind(".sounds", 0) == 0;
        EXPECT_FALSE(Resources::ResolveFile(path, sound ? std::vector<std::string>{".wav", ".ogg"}
                                                        : std::vector<std::string>{".png"})
                         .empty())
            << at << " names " << path << ", which has no file under " << kAssets;
    }
}

// Levels 1-3 are red, orange and yellow, close in grey: their body patterns must tell them apart
// without colour, as those of levels 4-6 do (at most 0.57 alike by this measure; plain bodies
// of 1-3 were up to 0.8).
TEST_F(Content, TheSmallestLevelsLookApartInGrey) {
    auto catalogue = JellyCatalogue::Load();
    ASSERT_TRUE(catalogue);
    for (const auto* list : {&catalogue->jellies, &catalogue->jelliesPastel}) {
        std::vector<std::vector<double>> detail;
        for (int level = 1; level <= 3; ++level) {
            auto skin = Texture::Load(Resources::ResolveFile((*list)[level - 1].NormalSprite, {".png"}));
            ASSERT_NE(skin, nullptr) << "level " << level;
            detail.push_back(GreyDetail(*skin));
        }
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b) {
                double alike = std::inner_product(detail[a].begin(), detail[a].end(), detail[b].begin(), 0.0);
                EXPECT_LT(alike, 0.6)
                    << "levels " << a + 1 << " and " << b + 1 << " of " << (*list)[a].NormalSprite;
            }
    }
}

TEST_F(Content, EveryTextTheCodeShowsExistsInJapaneseAndEnglish) {
    Sightings ids = ScanSourcesForTextIds();
    // A scan that finds nothing would pass everything.
    for (int known : {4, 5, 8})
        EXPECT_TRUE(ids.count(known)) << "the source scan no longer sees GameText(" << known << ")";

    testing_support::GameScene g;
    Sightings built = CollectSceneTextIds();
    for (int known : {1, 30, 70}) EXPECT_TRUE(built.count(known)) << "no scene text shows id " << known;
    for (auto& [id, places] : built) ids[id].insert(places.begin(), places.end());

    auto* game = Brimwell::Localization::LocalizationManager::Instance();
    auto* framework = HALCY::Common::HCLocalizationManager::Instance();
    ASSERT_TRUE(game && framework);
    for (const char* language : {"jp", "en"}) {
        game->SetLanguage(language);
        framework->SetLanguage(language);
        for (auto& [id, places] : ids) {
            EXPECT_TRUE(HasText(game->GetString(id), id))
                << "id " << id << " has no " << language << " text; used at " << Where(places);
            EXPECT_TRUE(HasText(framework->GetString(id), id))
                << "id " << id << " has no " << language << " text for the framework; used at "
                << Where(places);
        }
    }
}

TEST_F(Content, EverySoundTheGameCanPlayIsAShippedFileAndNoFileIsUnused) {
    std::set<std::string> names;
    for (int i = 0; i < EffectManager::kSoundFXCount; ++i)
        names.insert(EffectManager::SoundName(static_cast<EffectManager::E_SoundFX>(i)));
    names.insert(EffectManager::SoundName(EffectManager::E_SoundBGM::BGM_play));
    for (int level = EffectManager::kFirstComboLevel; level <= maxJellyLevel; ++level)
        for (bool japanese : {true, false}) names.insert(EffectManager::ComboSoundName(level, japanese));
    // The framework's interface sounds: its popups' back key and its default click.
    names.insert(HALCY::Common::ToString(HALCY::Common::HCAudioEnum::fx_back));
    names.insert(HALCY::Common::ToString(HALCY::Common::HCAudioDefine::defaultClickAudio));

    for (auto& name : names)
        EXPECT_FALSE(Resources::ResolveFile("sounds/" + name, {".wav", ".ogg"}).empty())
            << name << " has no file in " << kAssets / "sounds";
    // A file nobody plays is usually a misspelt name on one side.
    for (auto& entry : fs::directory_iterator(kAssets / "sounds"))
        EXPECT_TRUE(names.count(entry.path().stem().string()))
            << entry.path().filename() << " is never played";
}
