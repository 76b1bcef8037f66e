/*
 * Builds a textured fan from a ring of world points and draws it in up to two meshes. Build()
 * pushes the ring outwards, smooths it, converts it to output pixels and sorts the triangles into
 * opaque and blended index lists over one shared vertex array. Render() draws what the last
 * Build() left, and should get the same sprite, since the uvs were worked out for its rect and
 * texture size.
 */
#include "platform/render/RimMesh.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"

namespace platform {
namespace {

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the bend, so adjoining pieces meet at
// the ring points.
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

}  // namespace

void RimMesh::Build(const Sprite& sprite, const Camera& camera, const Shape& s, Color color, int rimPoints) {
    vertices_.clear();
    opaqueIndices_.clear();
    blendedIndices_.clear();
    const int n = static_cast<int>(s.ring.size());
    if (n < 3 || !sprite.texture() || s.rimFraction <= 0) return;
    // Rounds up: 20 rim points on a ring of 8 give 27 / 8 = 3 pieces, hence 24 points.
    const int k = std::max(1, (rimPoints + n - 1) / n);  // pieces per ring segment

    // The outline: the ring pushed out by the rim offset, then smoothed.
    outline_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Vec2 p = s.ring[static_cast<size_t>(i)], d = p - s.centre;
        float len = d.Length();
        // A point on the centre has no direction to be pushed in and stays where it is.
        outline_[static_cast<size_t>(i)] = len > 1e-6f ? p + d * (s.rimOffset / len) : p;
    }

    const auto& texture = *sprite.texture();
    const Rect& r = sprite.rect();
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    const Vec2 uvCentre{(r.x + r.width / 2) / tw, (r.y + r.height / 2) / th};
    const Vec2 uvHalf{r.width / 2 / tw, r.height / 2 / th};
    const float rim = s.rimFraction;
    // An inner ring inside the opaque part splits the fan into an opaque core and a blended band.
    const float core = color.a >= 1 ? sprite.opaqueRadius() / rim : 0.f;
    // A core of 0.3 or less is not split off and the whole fan blends; from 1 up the whole fan is
    // opaque.
    const bool split = core > 0.3f && core < 1;
    const bool allOpaque = color.a >= 1 && core >= 1;

    const float step = 2 * 3.14159265358979f / static_cast<float>(n);
    const float first = s.firstDegrees * kDegToRad;
    const int m = n * k;
    // Vertex 0 is the centre, 1 to m the outer ring and, when split, m + 1 to 2m the inner ring.
    // The indices below rely on this order.
    vertices_.reserve(static_cast<size_t>(1 + m * (split ? 2 : 1)));
    const Vec2 centrePixel = camera.WorldToOutputPixel(s.centre);
    vertices_.push_back({centrePixel, color, uvCentre});
    // Wraps on both sides, as the curve looks one point back and two ahead: with n = 8, -1 gives 7
    // and 9 gives 1.
    auto at = [&](int i) { return outline_[static_cast<size_t>((i % n + n) % n)]; };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < k; ++j) {
            float t = static_cast<float>(j) / static_cast<float>(k);
            Vec2 p = j == 0 ? at(i) : CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t);
            // Angles come from the index, not from where the point is now; this ties the texel to
            // its ring point as the body deforms.
            float a = first + (static_cast<float>(i) + t) * step;
            // Texture rows run downwards, world y upwards.
            Vec2 uv{uvCentre.x + std::cos(a) * rim * uvHalf.x, uvCentre.y - std::sin(a) * rim * uvHalf.y};
            vertices_.push_back({camera.WorldToOutputPixel(p), color, uv});
        }
    }
    auto triangle = [](std::vector<int>& out, int a, int b, int c) {
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
    };
    if (!split) {
        std::vector<int>& fan = allOpaque ? opaqueIndices_ : blendedIndices_;
        for (int i = 0; i < m; ++i) triangle(fan, 0, 1 + i, 1 + (i + 1) % m);
        return;
    }
    // Inner ring on the same rays, so the picture maps the same way on both sides of it.
    for (int i = 0; i < m; ++i) {
        const Draw::Vertex& o = vertices_[static_cast<size_t>(1 + i)];
        vertices_.push_back(
            {centrePixel + (o.position - centrePixel) * core, color, uvCentre + (o.uv - uvCentre) * core});
    }
    for (int i = 0; i < m; ++i) {
        // The last slice closes on the first: with m = 24, i = 23 goes on to 0.
        int next = (i + 1) % m;
        int outer = 1 + i, outerNext = 1 + next, inner = 1 + m + i, innerNext = 1 + m + next;
        // One slice is a core triangle plus a band of four corners, cut into two triangles along
        // inner to outerNext.
        triangle(opaqueIndices_, 0, inner, innerNext);
        triangle(blendedIndices_, inner, outer, outerNext);
        triangle(blendedIndices_, inner, outerNext, innerNext);
    }
}

void RimMesh::Render(const Sprite& sprite) const {
    if (!sprite.texture()) return;
    const Texture* t = sprite.texture().get();
    const int count = static_cast<int>(vertices_.size());
    // Core and band share the inner ring's vertices, so they meet exactly. Only the core is
    // declared opaque.
    if (!opaqueIndices_.empty())
        Draw::Mesh(t, vertices_.data(), count, opaqueIndices_.data(), static_cast<int>(opaqueIndices_.size()),
                   true);
    if (!blendedIndices_.empty())
        Draw::Mesh(t, vertices_.data(), count, blendedIndices_.data(),
                   static_cast<int>(blendedIndices_.size()));
}

}  // namespace platform
