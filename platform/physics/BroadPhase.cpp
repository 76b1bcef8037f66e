/*
 * Finds pairs of overlapping boxes with a uniform grid hashed into buckets. Create and Move enter
 * a proxy in every cell its box covers, or in big_ when there are too many, and mark it as moved.
 * FindPairs searches only from the marked proxies, reports each pair once with the lower id first,
 * and clears the marks.
 */
#include "platform/physics/internal/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace platform::physics_detail {

namespace {

constexpr float kLimit = 1 << 20;  // cells further out than this are the edge's
constexpr long kBigCells = 256;

int CellOf(float v, float inv) {
    // In floats first: a shape flung far away (or gone NaN) stays in range.
    const float c = std::floor(v * inv);
    // Written as a negation so that NaN, which fails every comparison, also lands here.
    if (!(c > -kLimit)) return static_cast<int>(-kLimit);
    return c < kLimit ? static_cast<int>(c) : static_cast<int>(kLimit);
}

bool Overlap(const BroadPhase::Proxy& a, const BroadPhase::Proxy& b) {
    // Boxes that merely touch count as overlapping.
    return !(a.minX > b.maxX || b.minX > a.maxX || a.minY > b.maxY || b.minY > a.maxY);
}

}  // namespace

BroadPhase::Span BroadPhase::SpanOf(const Proxy& p) const {
    return {CellOf(p.minX, inv_), CellOf(p.minY, inv_), CellOf(p.maxX, inv_), CellOf(p.maxY, inv_)};
}

bool BroadPhase::Big(const Span& s) {
    // Both ends are inclusive: 16 by 16 cells make 256 and stay in the grid, 17 by 16 make 272 and
    // are big. The product can exceed an int, hence long.
    return static_cast<long>(s.x1 - s.x0 + 1) * static_cast<long>(s.y1 - s.y0 + 1) > kBigCells;
}

std::vector<BroadPhase::Entry>& BroadPhase::Bucket(int x, int y) {
    // Different cells can share a bucket, so entries carry their x and y for FindPairs to compare.
    // The mask needs a power-of-two bucket count.
    const uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    return buckets_[h & (buckets_.size() - 1)];
}

uint32_t BroadPhase::Create(const Proxy& p) {
    uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<uint32_t>(proxies_.size());
        proxies_.emplace_back();
        spans_.emplace_back();
        moved_.push_back(0);
        live_.push_back(0);
    }
    proxies_[id] = p;
    spans_[id] = SpanOf(p);
    live_[id] = 1;
    Insert(id);
    // A reused id may still be listed from before its Destroy; the flag prevents a second listing.
    if (!moved_[id]) movedList_.push_back(id);
    moved_[id] = 1;
    return id;
}

void BroadPhase::Move(uint32_t id, const Proxy& p) {
    // Has to run first: Erase finds the entries through the old span.
    Erase(id);
    proxies_[id] = p;
    spans_[id] = SpanOf(p);
    Insert(id);
    if (!moved_[id]) movedList_.push_back(id);
    moved_[id] = 1;
}

void BroadPhase::Destroy(uint32_t id) {
    Erase(id);
    // The id may remain in movedList_; FindPairs skips it while live_ is 0.
    live_[id] = 0;
    free_.push_back(id);
}

void BroadPhase::Insert(uint32_t id) {
    const Span& s = spans_[id];
    if (Big(s)) {
        big_.push_back(id);
        return;
    }
    const Proxy& p = proxies_[id];
    for (int y = s.y0; y <= s.y1; ++y)
        for (int x = s.x0; x <= s.x1; ++x)
            Bucket(x, y).push_back({id, x, y, p.category, p.mask, p.group, x == s.x0, y == s.y0});
}

void BroadPhase::Erase(uint32_t id) {
    const Span& s = spans_[id];
    if (Big(s)) {
        std::erase(big_, id);
        return;
    }
    for (int y = s.y0; y <= s.y1; ++y)
        for (int x = s.x0; x <= s.x1; ++x) {
            std::vector<Entry>& b = Bucket(x, y);
            // The entry removed may belong to another cell in the same bucket. That is fine: there
            // is one visit per entry, so all are gone at the end.
            for (Entry& e : b)
                if (e.id == id) {
                    e = b.back();
                    b.pop_back();
                    break;
                }
        }
}

// Whether the search from i reports the pair with j.
bool BroadPhase::Pairs(uint32_t i, uint32_t j) const {
    // Two moved proxies meet from the lower one's side.
    if (j == i || (moved_[j] && j < i)) return false;
    const Proxy& a = proxies_[i];
    const Proxy& b = proxies_[j];
    return Overlap(a, b) && a.owner != b.owner && Meet(a, b);
}

void BroadPhase::Report(uint32_t i, uint32_t j, std::vector<std::pair<uint32_t, uint32_t>>& out) const {
    if (Pairs(i, j)) out.emplace_back(std::min(i, j), std::max(i, j));
}

void BroadPhase::FindPairs(std::vector<std::pair<uint32_t, uint32_t>>& out) {
    out.clear();
    for (uint32_t i : movedList_) {
        if (!live_[i]) continue;
        const Proxy& a = proxies_[i];
        const Span& sa = spans_[i];
        if (Big(sa)) {
            // A big proxy has no grid entries, so it is tested against every live one.
            for (uint32_t j = 0; j < proxies_.size(); ++j)
                if (live_[j]) Report(i, j, out);
            continue;
        }
        for (uint32_t j : big_) Report(i, j, out);
        for (int y = sa.y0; y <= sa.y1; ++y)
            for (int x = sa.x0; x <= sa.x1; ++x) {
                // Two shapes share every cell of their spans' overlap; the pair belongs to its
                // lowest one, which is in the first column and the first row of one of them.
                const bool firstX = x == sa.x0, firstY = y == sa.y0;
                for (const Entry& e : Bucket(x, y)) {
                    // With columns 2 to 5 and 4 to 7, the shared ones are 4 and 5. Column 4 is the
                    // second shape's first, so it reports; 5 is neither's first and is skipped.
                    if (e.x != x || e.y != y || !(firstX || e.firstX) || !(firstY || e.firstY) || !Meet(a, e))
                        continue;
                    Report(i, e.id, out);
                }
            }
    }
    // Cleared only after all searches, since Pairs reads the marks to decide which side reports.
    for (uint32_t i : movedList_) moved_[i] = 0;
    movedList_.clear();
}

}  // namespace platform::physics_detail
