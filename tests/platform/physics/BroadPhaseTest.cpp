#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics/internal/BroadPhase.h"

using platform::physics_detail::BroadPhase;

namespace {

using Pairs = std::set<std::pair<uint32_t, uint32_t>>;

Pairs Found(BroadPhase& phase) {
    std::vector<std::pair<uint32_t, uint32_t>> found;
    phase.FindPairs(found);
    Pairs out(found.begin(), found.end());
    EXPECT_EQ(out.size(), found.size()) << "a pair reported twice";
    for (auto [i, j] : found) EXPECT_LT(i, j);
    return out;
}

// What a search must report: every overlapping pair that may meet, one side changed.
Pairs Expected(const std::map<uint32_t, BroadPhase::Proxy>& live, const std::set<uint32_t>& changed) {
    Pairs out;
    for (auto& [i, a] : live)
        for (auto& [j, b] : live) {
            if (i >= j || (!changed.count(i) && !changed.count(j))) continue;
            if (a.minX > b.maxX || b.minX > a.maxX || a.minY > b.maxY || b.minY > a.maxY) continue;
            if (a.owner == b.owner || !BroadPhase::Meet(a, b)) continue;
            out.insert({i, j});
        }
    return out;
}

BroadPhase::Proxy Box(float x, float y, float w, float h, uint32_t owner) {
    return {x, y, x + w, y + h, owner, 1, 0xFFFF, 0};
}

}  // namespace

// A crowded box of small shapes that move, come and go, with walls across many cells, a zone over
// too many, shapes flung far off and shared groups: every search finds exactly the pairs it must.
TEST(BroadPhase, FindsEveryNewPairOnceAsShapesMoveComeAndGo) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-5, 5), size(0.05f, 1.5f), unit(0, 1);
    BroadPhase phase(0.7f);
    std::map<uint32_t, BroadPhase::Proxy> live;
    std::set<uint32_t> changed;
    auto create = [&](const BroadPhase::Proxy& p) {
        uint32_t id = phase.Create(p);
        live[id] = p;
        changed.insert(id);
    };
    uint32_t owner = 0;
    auto shape = [&] {
        auto p = Box(pos(rng), pos(rng) + 5, size(rng), size(rng), owner++ / 3);
        // Pieces of one soft body share a negative group; some shapes meet only their kind.
        if (owner % 7 == 0) p.group = -static_cast<int16_t>(1 + owner % 4);
        if (owner % 5 == 0) p.category = p.mask = 0x4000;
        return p;
    };
    create({-6, -1, 6, 0, 9000, 1, 0xFFFF, 0});      // floor
    create({-6, -1, -5, 150, 9001, 1, 0xFFFF, 0});   // a tall wall
    create({-20, -20, 20, 20, 9002, 1, 0xFFFF, 0});  // a zone over the whole box
    create(Box(1e7f, -1e7f, 1, 1, 9003));            // flung far off
    create(Box(1e7f + 0.5f, -1e7f, 1, 1, 9004));
    for (int i = 0; i < 300; ++i) create(shape());
    for (int round = 0; round < 30; ++round) {
        EXPECT_EQ(Found(phase), Expected(live, changed)) << "round " << round;
        changed.clear();
        std::vector<uint32_t> ids;
        for (auto& [id, p] : live) ids.push_back(id);
        for (uint32_t id : ids) {
            float u = unit(rng);
            if (u < 0.2f) {
                BroadPhase::Proxy p = live[id];
                float dx = unit(rng) - 0.5f, dy = unit(rng) - 0.5f;
                p.minX += dx, p.maxX += dx, p.minY += dy, p.maxY += dy;
                phase.Move(id, p);
                live[id] = p;
                changed.insert(id);
            } else if (u < 0.23f) {
                phase.Destroy(id);
                live.erase(id);
                changed.erase(id);
            }
        }
        for (int i = 0; i < 10; ++i) create(shape());
    }
}

TEST(BroadPhase, EdgeCases) {
    struct Case {
        const char* what;
        BroadPhase::Proxy a, b;
        bool pair;
    };
    BroadPhase::Proxy a = Box(0, 0, 1, 1, 1), b = Box(0.5f, 0, 1, 1, 2);
    std::vector<Case> cases = {
        {"edges touching", a, Box(1, 0, 1, 1, 2), true},
        {"one body", a, Box(0.5f, 0, 1, 1, 1), false},
        {"inside another", Box(0, 0, 10, 10, 1), Box(4, 4, 0.1f, 0.1f, 2), true},
        {"on a cell's edge", Box(-1, -1, 1, 1, 1), Box(0, 0, 1, 1, 2), true},
    };
    BroadPhase::Proxy ga = a, gb = b;
    ga.group = gb.group = 3;
    ga.mask = gb.mask = 0;
    cases.push_back({"a shared positive group meets whatever the masks", ga, gb, true});
    ga.group = gb.group = -3;
    ga.mask = gb.mask = 0xFFFF;
    cases.push_back({"a shared negative group never meets", ga, gb, false});
    ga.group = 0;
    gb.category = 2;
    ga.mask = 1;
    cases.push_back({"a mask that leaves the other out", ga, gb, false});
    for (const Case& c : cases) {
        BroadPhase phase;
        phase.Create(c.a);
        phase.Create(c.b);
        EXPECT_EQ(Found(phase).size(), c.pair ? 1u : 0u) << c.what;
    }

    // Nothing changed, nothing found; a destroyed proxy is found no more.
    BroadPhase phase;
    uint32_t x = phase.Create(a);
    uint32_t y = phase.Create(b);
    EXPECT_EQ(Found(phase).size(), 1u);
    EXPECT_TRUE(Found(phase).empty());
    phase.Destroy(y);
    phase.Move(x, a);
    EXPECT_TRUE(Found(phase).empty());
}
