/*
 * Turns shapes into vertices and index triples appended to one mesh. A shape notes VertexCount()
 * first, since indices count from the mesh's start, then makes room with AddVertices, writes its
 * points through Vertex and joins them with Fan, Quads or ear clipping. Curves take a segment
 * count from SegmentsFor and unit-circle steps from Steps, which EachArcPoint scales and places.
 * The transform and tint are applied as each vertex is written, so changing them affects later
 * shapes only.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Inside means the point is not on different sides of two edges, so either winding works. A point
// on an edge gives a zero and counts as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Shoelace sum, positive when x turns towards y. The square (0,0), (1,0), (1,1), (0,1) adds 0 + 1
// + 1 + 0, halved to 1; walked the other way it gives -1.
float SignedArea(const std::vector<Vec2>& p) {
    float s = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        s += a.x * b.y - b.x * a.y;
    }
    return s * 0.5f;
}

// Clamped as floats, a NaN taken as `hi`: art scaled without bound stays a count.
float ClampToTop(float v, float lo, float hi) { return v < hi ? std::max(v, lo) : hi; }

using ArcStep = MeshBuilder::ArcStep;
constexpr int kMostSegments = MeshBuilder::kMostSegments;

// Step `i` of `segs` from `fromDeg` to `toDeg`: the one formula of every arc.
ArcStep StepAt(float fromDeg, float toDeg, int i, int segs) {
    const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(segs)) * kPi / 180;
    return {std::cos(a), std::sin(a)};
}

// Whether two angles are the same to the bit (-0 and 0 may start an arc on different signs).
bool Same(float a, float b) { return a == b && std::signbit(a) == std::signbit(b); }

// The arcs most shapes are made of, a whole turn and a box's four corners.
constexpr std::array<std::array<float, 2>, 5> kTabledArcs{{{0, 360}, {-90, 0}, {0, 90}, {90, 180}, {180, 270}}};

using ArcSteps = std::array<std::vector<ArcStep>, kMostSegments + 1>;  // by segment count

// The steps of every tabled arc and segment count, worked out once (whichever
// thread asks first) and only read after.
const std::array<ArcSteps, kTabledArcs.size()>& Tables() {
    // A function-local static is initialised once even when threads race for it. The vectors never
    // change afterwards, so pointers into them stay valid while the program runs.
    static const auto tables = [] {
        std::array<ArcSteps, kTabledArcs.size()> t;
        for (size_t k = 0; k < kTabledArcs.size(); ++k)
            for (int segs = 2; segs <= kMostSegments; ++segs)
                for (int i = 0; i <= segs; ++i) t[k][segs].push_back(StepAt(kTabledArcs[k][0], kTabledArcs[k][1], i, segs));
        return t;
    }();
    return tables;
}

// The arc's steps from the tables, or nullptr when it is not tabled.
const ArcStep* TabledSteps(float fromDeg, float toDeg, int segs) {
    // Counts 0 and 1 have empty slots in the tables, and there is no slot past kMostSegments.
    if (segs < 2 || segs > kMostSegments) return nullptr;
    for (size_t k = 0; k < kTabledArcs.size(); ++k)
        if (Same(fromDeg, kTabledArcs[k][0]) && Same(toDeg, kTabledArcs[k][1])) return Tables()[k][segs].data();
    return nullptr;
}

}  // namespace

// Looks in the shared tables, then in this builder's two kept arcs, and only then computes. The
// result may point into kept_, where later misses overwrite it, so use it before asking for other
// arcs. `segs` must not exceed kMostSegments, or the steps would overrun their array; SegmentsFor
// keeps to that.
const ArcStep* MeshBuilder::Steps(float fromDeg, float toDeg, int segs) {
    if (const ArcStep* t = TabledSteps(fromDeg, toDeg, segs)) return t;
    for (const KeptArc& k : kept_)
        if (k.segs == segs && Same(k.fromDeg, fromDeg) && Same(k.toDeg, toDeg)) return k.steps;
    // The two slots are refilled in turn, so a capsule's second end does not push out its first.
    KeptArc& k = kept_[nextKept_];
    nextKept_ = 1 - nextKept_;
    k.fromDeg = fromDeg, k.toDeg = toDeg, k.segs = segs;
    for (int i = 0; i <= segs; ++i) k.steps[i] = StepAt(fromDeg, toDeg, i, segs);
    return k.steps;
}

template <class F>
void MeshBuilder::EachArcPoint(Vec2 centre, Vec2 r, float fromDeg, float toDeg, int segs, int count, F&& f) {
    // `f` must not lead to another Steps call, as `s` may point into a slot that call would
    // refill.
    const ArcStep* s = Steps(fromDeg, toDeg, segs);
    for (int i = 0; i < count; ++i) f(Vec2{centre.x + r.x * s[i].cos, centre.y + r.y * s[i].sin});
}

// The pointer lasts only until the next AddVertices, which may move the storage. The caller must
// write all `n` vertices, as they already count as part of the mesh.
MeshVertex* MeshBuilder::AddVertices(size_t n) {
    std::vector<MeshVertex>& v = out_.vertices;
    v.resize(v.size() + n);
    return v.data() + v.size() - n;
}

int* MeshBuilder::AddIndices(size_t n) {
    std::vector<int>& v = out_.indices;
    v.resize(v.size() + n);
    return v.data() + v.size() - n;
}

MeshVertex MeshBuilder::Vertex(Vec2 local, Color c) const { return {transform.Apply(local), Times(c, tint)}; }

int MeshBuilder::SegmentsFor(float radius, float turns) const {
    // Size on screen sets the count: a radius of 20 pixels gives 8 + 10 = 18 segments for a whole
    // turn and ceil(4.5) = 5 for a quarter. A radius of 200 would give 108 and is held to 64.
    const float pixels = std::fabs(radius) * transform.ScaleFactor();
    const int full = static_cast<int>(ClampToTop(8 + pixels * 0.5f, 10.0f, 64.0f));
    return std::max(2, static_cast<int>(std::ceil(static_cast<float>(full) * ClampToTop(turns, 0.0f, 1.0f))));
}

int MeshBuilder::ArcSegments(Vec2 r, float fromDeg, float toDeg) const {
    return SegmentsFor(std::max(std::fabs(r.x), std::fabs(r.y)), std::fabs(toDeg - fromDeg) / 360.0f);
}

// An open rim of `n` vertices gives n - 1 triangles, a closed one `n`. The loop leaves `o` at the
// last triple, which joins the final rim vertex to the first.
void MeshBuilder::Fan(int c, int first, int n, bool closed) {
    if (n < 1) return;
    int* o = AddIndices(3 * static_cast<size_t>(closed ? n : n - 1));
    for (int i = 0; i + 1 < n; ++i, o += 3) o[0] = c, o[1] = first + i, o[2] = first + i + 1;
    if (closed) o[0] = c, o[1] = first + n - 1, o[2] = first;
}

// Each run of four must go around its quad, because the split is along the diagonal from the first
// to the third: from 8, the triples are 8 9 10 and 8 10 11.
void MeshBuilder::Quads(int first, int count) {
    int* o = AddIndices(6 * static_cast<size_t>(count));
    for (int q = first, end = first + 4 * count; q < end; q += 4, o += 6)
        o[0] = q, o[1] = q + 1, o[2] = q + 2, o[3] = q, o[4] = q + 2, o[5] = q + 3;
}

void MeshBuilder::Triangle(Vec2 a, Color ca, Vec2 b, Color cb, Vec2 c, Color cc) {
    const int i = VertexCount();
    MeshVertex* v = AddVertices(3);
    v[0] = Vertex(a, ca), v[1] = Vertex(b, cb), v[2] = Vertex(c, cc);
    int* o = AddIndices(3);
    o[0] = i, o[1] = i + 1, o[2] = i + 2;
}

void MeshBuilder::Polygon(const std::vector<Vec2>& in, const Paint& paint) { FillPolygon(in, paint); }

void MeshBuilder::FillPolygon(std::span<const Vec2> in, const Paint& paint) {
    if (in.size() < 3) return;
    // Kept per thread, so a polygon allocates nothing once the first few are done.
    thread_local std::vector<Vec2> pts;
    thread_local std::vector<int> idx;
    pts.assign(in.begin(), in.end());
    // The ear test below takes a positive cross product as a convex corner, so the opposite
    // winding is turned round first. This is judged in shape space, before the transform, so a
    // mirroring transform does not upset it.
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    const int base = VertexCount();
    MeshVertex* v = AddVertices(pts.size());
    for (Vec2 p : pts) *v++ = Vertex(p, paint.At(p));

    // Ear clipping, counter-clockwise; a fan when it cannot go on (self-crossing input).
    idx.resize(pts.size());
    // Holds the corners still to be cut, as positions in `pts`; `base` is added only when a
    // triangle is written.
    std::iota(idx.begin(), idx.end(), 0);
    int guard = static_cast<int>(idx.size() * idx.size()) + 8;
    while (idx.size() > 3 && guard-- > 0) {
        bool clipped = false;
        const size_t n = idx.size();
        for (size_t i = 0; i < n; ++i) {
            const int ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
            const Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
            if (Cross(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
            bool empty = true;
            for (int j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                // A remaining corner inside the ear, or on its edge, rules it out: cutting there
                // could cover ground outside the outline.
                if (InTriangle(pts[j], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            int* o = AddIndices(3);
            o[0] = base + ia, o[1] = base + ib, o[2] = base + ic;
            // Only the ear's tip goes; its neighbours now adjoin. The scan then starts again,
            // since the positions after `i` have shifted.
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    // Normally three corners are left and this writes the last triangle: a pentagon gets two ears
    // and this one. If clipping stopped early, it fans whatever remains.
    for (size_t i = 1; i + 1 < idx.size(); ++i) {
        int* o = AddIndices(3);
        o[0] = base + idx[0], o[1] = base + idx[i], o[2] = base + idx[i + 1];
    }
}

void MeshBuilder::Ellipse(Vec2 centre, Vec2 r, const Paint& paint, float fromDeg, float toDeg) {
    Pie(centre, r, paint, fromDeg, toDeg, ArcSegments(r, fromDeg, toDeg));
}

void MeshBuilder::Pie(Vec2 centre, Vec2 r, const Paint& paint, float fromDeg, float toDeg, int segs) {
    // A whole turn leaves out its last point, the first again.
    const bool full = std::fabs(toDeg - fromDeg) >= 359.99f;
    // With 18 segments a whole turn has 18 rim points and 18 triangles; a part turn of 9 has 10
    // points and 9 triangles.
    const int n = full ? segs : segs + 1;
    const int c = VertexCount();
    MeshVertex* v = AddVertices(1 + static_cast<size_t>(n));
    *v++ = Vertex(centre, paint.At(centre));
    EachArcPoint(centre, r, fromDeg, toDeg, segs, n, [&](Vec2 p) { *v++ = Vertex(p, paint.At(p)); });
    Fan(c, c + 1, n, full);
}

void MeshBuilder::RoundedRect(Vec2 mn, Vec2 mx, float radius, const Paint& paint) {
    if (mn.x > mx.x) std::swap(mn.x, mx.x);
    if (mn.y > mx.y) std::swap(mn.y, mx.y);
    // The swaps above keep the upper bound from going negative, which std::clamp does not allow. A
    // 100 by 40 box takes a radius of at most 20, and a negative radius becomes 0.
    radius = std::clamp(radius, 0.0f, std::min(mx.x - mn.x, mx.y - mn.y) * 0.5f);
    if (radius <= 1e-6f) {
        FillPolygon(std::array<Vec2, 4>{mn, {mx.x, mn.y}, mx, {mn.x, mx.y}}, paint);
        return;
    }
    // Convex: a fan from the centre keeps the gradient smooth.
    const Vec2 r{radius, radius};
    const int segs = ArcSegments(r, -90, 0);  // every corner a quarter turn
    const Vec2 centre = (mn + mx) * 0.5f;
    const int c = VertexCount();
    MeshVertex* v = AddVertices(1 + 4 * static_cast<size_t>(segs + 1));
    *v++ = Vertex(centre, paint.At(centre));
    const auto corner = [&](Vec2 at, float from) {
        EachArcPoint(at, r, from, from + 90, segs, segs + 1, [&](Vec2 p) { *v++ = Vertex(p, paint.At(p)); });
    };
    // The corners follow one another in rising angle, so the fan's step from one corner's last
    // point to the next one's first forms the straight side. Another order would cross the box.
    corner({mx.x - radius, mn.y + radius}, -90);
    corner({mx.x - radius, mx.y - radius}, 0);
    corner({mn.x + radius, mx.y - radius}, 90);
    corner({mn.x + radius, mn.y + radius}, 180);
    Fan(c, c + 1, 4 * (segs + 1), true);
}

void MeshBuilder::Capsule(Vec2 a, Vec2 b, float ra, float rb, const Paint& paint) {
    const Vec2 d = b - a;
    // Points this close give no dependable direction, so the larger end is drawn as a circle.
    if (d.SqrMagnitude() < 1e-10f) {
        const float r = std::max(ra, rb);
        Ellipse(a, {r, r}, paint);
        return;
    }
    const float dir = std::atan2(d.y, d.x) * 180 / kPi;
    // The two half turns run on from each other, making one rim around the limb. With `dir` 0, the
    // end at `b` goes from -90 to 90 and the end at `a` from 90 to 270.
    const float fromB = dir - 90, toB = dir + 90, fromA = dir + 90, toA = dir + 270;
    const int segsB = ArcSegments({rb, rb}, fromB, toB), segsA = ArcSegments({ra, ra}, fromA, toA);
    const Vec2 centre = (a + b) * 0.5f;
    const int c = VertexCount();
    MeshVertex* v = AddVertices(3 + static_cast<size_t>(segsB + segsA));
    *v++ = Vertex(centre, paint.At(centre));
    const auto push = [&](Vec2 p) { *v++ = Vertex(p, paint.At(p)); };
    EachArcPoint(b, {rb, rb}, fromB, toB, segsB, segsB + 1, push);
    EachArcPoint(a, {ra, ra}, fromA, toA, segsA, segsA + 1, push);
    Fan(c, c + 1, segsB + segsA + 2, true);
}

void MeshBuilder::Polyline(const std::vector<Vec2>& points, float width, Color color, bool closed) {
    if (points.size() < 2) return;
    // Lines thinner than a pixel would drop out of the rasteriser: keep one pixel.
    const float scale = transform.ScaleFactor();
    // At scale 2 a width of 0.2 covers 0.4 pixels and becomes 0.5, one whole pixel. The scale
    // check avoids dividing by zero.
    if (scale > 0 && width * scale < 1.0f) width = 1.0f / scale;
    const float h = width * 0.5f;
    const size_t n = points.size();
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % n];
        const Vec2 dir = (b - a).Normalized();
        // Repeated points have no direction to offset from, so their segment is skipped.
        if (dir.SqrMagnitude() == 0) continue;
        const Vec2 nrm{-dir.y * h, dir.x * h};
        const int i0 = VertexCount();
        MeshVertex* v = AddVertices(4);
        v[0] = Vertex(a + nrm, color), v[1] = Vertex(b + nrm, color), v[2] = Vertex(b - nrm, color),
        v[3] = Vertex(a - nrm, color);
        Quads(i0, 1);
    }
    // Round joins where segments meet, only once they are wide enough to show a notch.
    if (width * scale >= 3.0f) {
        const Vec2 r{h, h};
        const int segs = ArcSegments(r, 0, 360);
        const Paint paint = Paint::Solid(color);
        // An open line's two end points get no disc, so its ends stay flat; a closed one has a
        // join at every point.
        const size_t first = closed ? 0 : 1, last = closed ? n : n - 1;
        for (size_t i = first; i < last; ++i) Pie(points[i], r, paint, 0, 360, segs);
    }
}

void MeshBuilder::Ring(Vec2 centre, Vec2 r, float width, Color color, float fromDeg, float toDeg) {
    const float h = width * 0.5f;
    const Vec2 ro{std::fabs(r.x) + h, std::fabs(r.y) + h};
    // A band wider than its radii allow stops at the centre and becomes a filled shape: radius 10
    // and width 4 give edges at 12 and 8, but width 30 gives 25 and 0.
    const Vec2 ri{std::max(0.0f, std::fabs(r.x) - h), std::max(0.0f, std::fabs(r.y) - h)};
    // One angle step for both edges, so their points pair up.
    const int segs = ArcSegments(ro, fromDeg, toDeg);
    const int first = VertexCount();
    MeshVertex* v = AddVertices(4 * static_cast<size_t>(segs));
    Vec2 outer, inner;  // the previous step's
    int i = 0;
    EachArcPoint(centre, ro, fromDeg, toDeg, segs, segs + 1, [&](Vec2 p) {
        const Vec2 d = p - centre;
        // The inner point is the outer one scaled on each axis by the ratio of the radii, which
        // spares a second arc. A zero outer radius would divide by zero, so that axis stays at the
        // centre.
        const Vec2 in{centre.x + (ro.x > 0 ? d.x * ri.x / ro.x : 0), centre.y + (ro.y > 0 ? d.y * ri.y / ro.y : 0)};
        // The first point only starts the band; each later one closes a quad with the point before
        // it, so segs + 1 points fill exactly the 4 * segs vertices reserved.
        if (i++ > 0) {
            v[0] = Vertex(outer, color), v[1] = Vertex(p, color), v[2] = Vertex(in, color), v[3] = Vertex(inner, color);
            v += 4;
        }
        outer = p;
        inner = in;
    });
    Quads(first, segs);
}

}  // namespace eng
