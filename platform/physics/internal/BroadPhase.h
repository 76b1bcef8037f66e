#pragma once
// Pair finding over flat arrays. Each shape has a fat box (a margin and the way it is moving),
// kept in the cells of a hashed uniform grid; pairs are looked for only around shapes whose box
// changed since the last search. A resting pile costs nothing here, a moving one what its moving
// shapes touch.
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::physics_detail {

class BroadPhase {
public:
    struct Proxy {
        float minX, minY, maxX, maxY;
        uint32_t owner;  // shapes of one owner (a body) never pair
        uint16_t category, mask;
        int16_t group;  // a shared negative group never pairs, a shared positive one always does
    };
    static constexpr uint32_t kNone = UINT32_MAX;

    explicit BroadPhase(float cellSize = 1) : cell_(cellSize), inv_(1 / cellSize) {}

    // A new proxy, or a proxy's new box and filter: either way its pairs are looked for.
    uint32_t Create(const Proxy& p);
    void Move(uint32_t id, const Proxy& p);
    void Destroy(uint32_t id);
    const Proxy& proxy(uint32_t id) const { return proxies_[id]; }
    bool moved(uint32_t id) const { return moved_[id] != 0; }  // created or moved since the last search

    // Every two proxies, at least one of them created or moved since the last call, whose boxes
    // overlap (touching edges count), of different owners, that the filter lets meet: each pair
    // once, as (lower id, higher id), in no particular order.
    void FindPairs(std::vector<std::pair<uint32_t, uint32_t>>& out);

    template <class A, class B>
    static bool Meet(const A& a, const B& b) {
        if (a.group == b.group && a.group != 0) return a.group > 0;
        return (a.mask & b.category) != 0 && (a.category & b.mask) != 0;
    }

private:
    struct Span {
        int x0, y0, x1, y1;
    };
    // A proxy in a cell, with its filter at hand: most shapes in a cell never meet.
    struct Entry {
        uint32_t id;
        int x, y;  // the cell, since cells share buckets
        uint16_t category, mask;
        int16_t group;
        bool firstX, firstY;  // the cell is in the proxy's first column, its first row
    };
    Span SpanOf(const Proxy& p) const;
    static bool Big(const Span& s);
    bool Pairs(uint32_t i, uint32_t j) const;
    void Report(uint32_t i, uint32_t j, std::vector<std::pair<uint32_t, uint32_t>>& out) const;
    std::vector<Entry>& Bucket(int x, int y);
    void Insert(uint32_t id);
    void Erase(uint32_t id);

    float cell_, inv_;
    std::vector<Proxy> proxies_;  // by id
    std::vector<Span> spans_;
    std::vector<unsigned char> moved_;  // since the last search
    std::vector<uint32_t> movedList_;
    std::vector<unsigned char> live_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> big_;  // proxies over too many cells: met by every search
    std::vector<std::vector<Entry>> buckets_ = std::vector<std::vector<Entry>>(4096);
};

}  // namespace platform::physics_detail
