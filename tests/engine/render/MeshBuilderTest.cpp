// Curved shapes put every rim point where the arc formula says, to the bit,
// whether its steps come from the shared tables, from those a builder kept or
// are worked out afresh; segment counts stay in range however the art is
// scaled; polygons fill in either winding, one after another.

#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using eng::Vec2;

constexpr float kPi = 3.14159265358979f;

// Step i of segs along the arc, worked out the long way.
Vec2 OnArc(Vec2 c, Vec2 r, float from, float to, int i, int segs) {
    const float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(segs)) * kPi / 180;
    return {c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)};
}

struct Arc {
    Vec2 centre, r;
    float from, to;
};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether vertex `at` is step i of segs along the arc, through `xf`, to the bit.
bool IsStep(const eng::Mesh& m, size_t at, const Arc& arc, int i, int segs, const eng::Affine& xf) {
    if (at >= m.vertices.size()) return false;
    const Vec2 want = xf.Apply(OnArc(arc.centre, arc.r, arc.from, arc.to, i, segs));
    const Vec2 got = m.vertices[at].position;
    return SameBits(got.x, want.x) && SameBits(got.y, want.y);
}

// Whether the `points` vertices from `at` are the arc's first steps of segs.
bool IsArc(const eng::Mesh& m, size_t at, const Arc& arc, int segs, const eng::Affine& xf, int points) {
    if (segs < 2) return false;
    for (int i = 0; i < points; ++i)
        if (!IsStep(m, at + static_cast<size_t>(i), arc, i, segs, xf)) return false;
    return true;
}

// Whether the mesh's indices from `at` fan from vertex c over n rim vertices from c + 1.
bool IsFan(const eng::Mesh& m, size_t at, int c, int n, bool closed) {
    const size_t tris = static_cast<size_t>(closed ? n : n - 1);
    if (m.indices.size() != at + 3 * tris) return false;
    for (size_t t = 0; t < tris; ++t) {
        const int i = static_cast<int>(t);
        const int want[3] = {c, c + 1 + i, c + 1 + (i + 1) % n};
        for (int k = 0; k < 3; ++k)
            if (m.indices[at + 3 * t + static_cast<size_t>(k)] != want[k]) return false;
    }
    return true;
}

const eng::Affine kTransforms[] = {
    eng::Affine::Scale({36, -36}),                                                            // a fighter's size
    eng::Affine::Scale({400, -400}),                                                          // the most segments
    eng::Affine::Scale({0.5f, 0.5f}),                                                         // the fewest
    eng::Affine::Translate({640, 360}) * eng::Affine::Rotate(33) * eng::Affine::Scale({-50, 50}),  // mirrored
    eng::Affine::Translate({-7.5f, 9}) * eng::Affine::Rotate(-171) * eng::Affine::Scale({20, -27}),
};

const Arc kArcs[] = {
    {{0, 0}, {1, 1}, 0, 360},      {{0.3f, -1.2f}, {2.5f, 0.7f}, 0, 360}, {{-4, 2}, {0.11f, 0.13f}, 0, 360},
    {{1, 1}, {1.5f, 1.5f}, 0, 90}, {{1, 1}, {0.8f, 1.1f}, -90, 0},       {{2, -3}, {1, 2}, 30, 250},
    {{0, 0}, {1, 1}, -45, 315},    {{0, 0}, {1, 1}, -0.0f, -120},         {{5, 5}, {3, 0.4f}, 12.5f, 13},
};

std::string Name(const Arc& a, int t) {
    return "arc " + std::to_string(a.from) + ".." + std::to_string(a.to) + " r " + std::to_string(a.r.x) +
           " transform " + std::to_string(t);
}

TEST(MeshBuilder, EllipsesAndPiesLieOnTheArcFormula) {
    for (int t = 0; t < 5; ++t)
        for (const Arc& a : kArcs) {
            SCOPED_TRACE(Name(a, t));
            eng::Mesh m;
            eng::MeshBuilder mb(m);
            mb.transform = kTransforms[t];
            mb.tint = {0.5f, 1, 1, 0.25f};
            const eng::Paint paint = eng::Paint::Radial(a.centre, 2, {1, 0, 0, 1}, {0, 0, 1, 0.5f});
            mb.Ellipse(a.centre, a.r, paint, a.from, a.to);
            const bool full = std::fabs(a.to - a.from) >= 359.99f;
            const int rim = static_cast<int>(m.vertices.size()) - 1;
            const int segs = full ? rim : rim - 1;
            EXPECT_TRUE(IsArc(m, 1, a, segs, mb.transform, rim));
            EXPECT_TRUE(IsFan(m, 0, 0, rim, full));
            // Colours: the paint at each point of the shape's own space, tinted.
            const Vec2 p = OnArc(a.centre, a.r, a.from, a.to, 1, segs);
            const eng::Color want = paint.At(p), got = m.vertices[2].color;
            EXPECT_TRUE(SameBits(got.r, want.r * 0.5f) && SameBits(got.a, want.a * 0.25f));
        }
}

TEST(MeshBuilder, RoundedCornersRingsAndJoinsLieOnTheArcFormula) {
    for (int t = 0; t < 5; ++t) {
        SCOPED_TRACE("transform " + std::to_string(t));
        const eng::Affine& xf = kTransforms[t];
        {
            eng::Mesh m;
            eng::MeshBuilder mb(m);
            mb.transform = xf;
            const Vec2 mn{-2, -1}, mx{3, 1.5f};
            const float radius = 0.6f;
            mb.RoundedRect(mn, mx, radius, eng::Paint::Solid({1, 1, 1, 1}));
            const int rim = static_cast<int>(m.vertices.size()) - 1, segs = rim / 4 - 1;
            const Vec2 r{radius, radius};
            const Arc corners[] = {{{mx.x - radius, mn.y + radius}, r, -90, 0},
                                   {{mx.x - radius, mx.y - radius}, r, 0, 90},
                                   {{mn.x + radius, mx.y - radius}, r, 90, 180},
                                   {{mn.x + radius, mn.y + radius}, r, 180, 270}};
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(IsArc(m, 1 + static_cast<size_t>(k * (segs + 1)), corners[k], segs, xf, segs + 1)) << k;
            EXPECT_TRUE(IsFan(m, 0, 0, rim, true));
        }
        for (const Arc& a : kArcs) {
            SCOPED_TRACE(Name(a, t));
            eng::Mesh m;
            eng::MeshBuilder mb(m);
            mb.transform = xf;
            const float width = 0.2f;
            mb.Ring(a.centre, a.r, width, {1, 1, 1, 1}, a.from, a.to);
            // Four vertices a step: outer, next outer, next inner, inner.
            const int segs = static_cast<int>(m.vertices.size()) / 4;
            const float h = width * 0.5f;
            const Arc outer{a.centre, {a.r.x + h, a.r.y + h}, a.from, a.to};
            bool onArc = segs >= 2;
            for (int i = 0; i < segs && onArc; ++i) {
                const size_t at = 4 * static_cast<size_t>(i);
                onArc = IsStep(m, at, outer, i, segs, xf) && IsStep(m, at + 1, outer, i + 1, segs, xf);
            }
            EXPECT_TRUE(onArc);
            EXPECT_EQ(m.indices.size(), 6 * static_cast<size_t>(segs));
        }
        {
            // Wide enough for round joins: one whole disc at each inner corner, after the quads.
            eng::Mesh m;
            eng::MeshBuilder mb(m);
            mb.transform = xf;
            const float width = 8 / std::sqrt(std::fabs(xf.a * xf.d - xf.b * xf.c));
            mb.Polyline({{0, 0}, {2, 1}, {3, -1}}, width, {1, 1, 1, 1});
            const int segs = (static_cast<int>(m.vertices.size()) - 8) - 1;
            EXPECT_TRUE(IsArc(m, 9, {{2, 1}, {width / 2, width / 2}, 0, 360}, segs, xf, segs));
        }
    }
}

TEST(MeshBuilder, CapsuleEndsLieOnTheArcFormulaOutlineAndFillAlike) {
    // As art draws them: the outline, then the fill through the same builder; then
    // another capsule, so the arcs kept from the first are passed over.
    struct Limb {
        Vec2 a, b;
        float ra, rb;
    } const limbs[] = {{{0, 0}, {0, -0.56f}, 0.15f, 0.13f}, {{0, 0}, {0.8f, 0.3f}, 0.2f, 0.2f},
                       {{1, 2}, {-0.7f, 2.9f}, 0.3f, 0.1f}, {{0, 0}, {1, 0}, 0.5f, 0.5f}};
    for (int t = 0; t < 5; ++t) {
        eng::Mesh m;
        eng::MeshBuilder mb(m);
        mb.transform = kTransforms[t];
        for (const Limb& l : limbs)
            for (float grow : {0.04f, 0.0f}) {
                SCOPED_TRACE("transform " + std::to_string(t) + " limb ra " + std::to_string(l.ra) + " grow " +
                             std::to_string(grow));
                const size_t at = m.vertices.size(), indicesAt = m.indices.size();
                const float ra = l.ra + grow, rb = l.rb + grow;
                mb.Capsule(l.a, l.b, ra, rb, eng::Paint::Solid({1, 1, 1, 1}));
                const Vec2 d = l.b - l.a;
                const float dir = std::atan2(d.y, d.x) * 180 / kPi;
                const Arc front{l.b, {rb, rb}, dir - 90, dir + 90}, back{l.a, {ra, ra}, dir + 90, dir + 270};
                // The two ends may take different counts: find where the front end stops.
                const int rim = static_cast<int>(m.vertices.size() - at) - 1;
                bool found = false;
                for (int sf = 2; sf + 3 < rim && !found; ++sf) {
                    const int sb = rim - (sf + 1) - 1;
                    found = IsArc(m, at + 1, front, sf, mb.transform, sf + 1) &&
                            IsArc(m, at + 2 + static_cast<size_t>(sf), back, sb, mb.transform, sb + 1);
                }
                EXPECT_TRUE(found);
                EXPECT_TRUE(IsFan(m, indicesAt, static_cast<int>(at), rim, true));
            }
    }
}

TEST(MeshBuilder, SegmentCountsStayInRangeHoweverArtIsScaled) {
    // A whole turn takes 10 to 64 segments by its size on screen; a NaN or an
    // infinite scale takes the most, nothing on screen the fewest.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        float scale;
        size_t segments;
    } cases[] = {{0, 10}, {1, 10}, {36, 26}, {1000, 64}, {inf, 64}, {nan, 64}};
    for (const auto& c : cases) {
        eng::Mesh m;
        eng::MeshBuilder mb(m);
        mb.transform = eng::Affine::Scale({c.scale, c.scale});
        mb.Ellipse({0, 0}, {1, 1}, eng::Paint::Solid({1, 1, 1, 1}));
        EXPECT_EQ(m.vertices.size(), c.segments + 1) << c.scale;
        mb.Ellipse({0, 0}, {1, 1}, eng::Paint::Solid({1, 1, 1, 1}), 0, 1);  // a sliver: two segments at least
        EXPECT_EQ(m.vertices.size(), c.segments + 1 + 4) << c.scale;
    }
}

TEST(MeshBuilder, PolygonsFillInEitherWindingOneAfterAnother) {
    // A concave star (clockwise), then a square (counter-clockwise): each one's
    // triangles cover its own area and use its own vertices only.
    std::vector<Vec2> star;
    for (int i = 0; i < 12; ++i) {
        const float a = -static_cast<float>(i) * kPi / 6, r = i % 2 ? 1.0f : 2.5f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    eng::Mesh m;
    eng::MeshBuilder mb(m);
    mb.Polygon(star, eng::Paint::Solid({1, 1, 1, 1}));
    const size_t starIndices = m.indices.size();
    mb.Polygon(square, eng::Paint::Solid({1, 1, 1, 1}));
    const auto area = [&](size_t from, size_t to) {
        float s = 0;
        for (size_t i = from; i < to; i += 3) {
            const Vec2 a = m.vertices[static_cast<size_t>(m.indices[i])].position,
                       b = m.vertices[static_cast<size_t>(m.indices[i + 1])].position,
                       c = m.vertices[static_cast<size_t>(m.indices[i + 2])].position;
            s += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
        }
        return s;
    };
    // Twelve triangles of the star's points, two sides 2.5 and 1 with 30 degrees between.
    EXPECT_NEAR(area(0, starIndices), 12 * 0.5f * 2.5f * 1 * 0.5f, 1e-4f);
    EXPECT_EQ(starIndices, 3u * 10);
    EXPECT_NEAR(area(starIndices, m.indices.size()), 1, 1e-6f);
    for (size_t i = starIndices; i < m.indices.size(); ++i) EXPECT_GE(m.indices[i], 12);
}

}  // namespace
