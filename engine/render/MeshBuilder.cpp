#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

float SignedArea(const std::vector<Vec2>& p) {
    float s = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        s += a.x * b.y - b.x * a.y;
    }
    return s * 0.5f;
}

}  // namespace

int MeshBuilder::Push(Vec2 local, Color c) {
    out_.vertices.push_back({transform.Apply(local), Times(c, tint)});
    return static_cast<int>(out_.vertices.size()) - 1;
}

int MeshBuilder::SegmentsFor(float radius, float turns) const {
    const float pixels = std::fabs(radius) * transform.ScaleFactor();
    // Clamped as floats (fmin and fmax pass a NaN over): art scaled without bound stays a count.
    const int full = static_cast<int>(std::fmax(10.0f, std::fmin(64.0f, 8 + pixels * 0.5f)));
    return std::max(2, static_cast<int>(std::ceil(static_cast<float>(full) * std::fmax(0.0f, std::fmin(1.0f, turns)))));
}

void MeshBuilder::Triangle(Vec2 a, Color ca, Vec2 b, Color cb, Vec2 c, Color cc) {
    const int i = Push(a, ca), j = Push(b, cb), k = Push(c, cc);
    out_.indices.insert(out_.indices.end(), {i, j, k});
}

void MeshBuilder::Polygon(const std::vector<Vec2>& in, const Paint& paint) {
    if (in.size() < 3) return;
    std::vector<Vec2> pts = in;
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    const int base = static_cast<int>(out_.vertices.size());
    for (Vec2 p : pts) Push(p, paint.At(p));

    // Ear clipping, counter-clockwise; a fan when it cannot go on (self-crossing input).
    std::vector<int> idx(pts.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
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
                if (InTriangle(pts[j], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out_.indices.insert(out_.indices.end(), {base + ia, base + ib, base + ic});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    for (size_t i = 1; i + 1 < idx.size(); ++i)
        out_.indices.insert(out_.indices.end(), {base + idx[0], base + idx[i], base + idx[i + 1]});
}

std::vector<Vec2> MeshBuilder::ArcPoints(Vec2 centre, Vec2 r, float fromDeg, float toDeg) const {
    const float turns = std::fabs(toDeg - fromDeg) / 360.0f;
    const int segs = SegmentsFor(std::max(std::fabs(r.x), std::fabs(r.y)), turns);
    std::vector<Vec2> pts;
    pts.reserve(static_cast<size_t>(segs) + 1);
    for (int i = 0; i <= segs; ++i) {
        const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(segs)) * kPi / 180;
        pts.push_back({centre.x + r.x * std::cos(a), centre.y + r.y * std::sin(a)});
    }
    return pts;
}

void MeshBuilder::Ellipse(Vec2 centre, Vec2 r, const Paint& paint, float fromDeg, float toDeg) {
    const bool full = std::fabs(toDeg - fromDeg) >= 359.99f;
    std::vector<Vec2> rim = ArcPoints(centre, r, fromDeg, toDeg);
    if (full) rim.pop_back();
    const int c = Push(centre, paint.At(centre));
    const int first = static_cast<int>(out_.vertices.size());
    for (Vec2 p : rim) Push(p, paint.At(p));
    const int n = static_cast<int>(rim.size());
    const int edges = full ? n : n - 1;
    for (int i = 0; i < edges; ++i)
        out_.indices.insert(out_.indices.end(), {c, first + i, first + (i + 1) % n});
}

void MeshBuilder::RoundedRect(Vec2 mn, Vec2 mx, float radius, const Paint& paint) {
    if (mn.x > mx.x) std::swap(mn.x, mx.x);
    if (mn.y > mx.y) std::swap(mn.y, mx.y);
    radius = std::clamp(radius, 0.0f, std::min(mx.x - mn.x, mx.y - mn.y) * 0.5f);
    if (radius <= 1e-6f) {
        Polygon({mn, {mx.x, mn.y}, mx, {mn.x, mx.y}}, paint);
        return;
    }
    std::vector<Vec2> pts;
    auto corner = [&](Vec2 c, float from) {
        auto arc = ArcPoints(c, {radius, radius}, from, from + 90);
        pts.insert(pts.end(), arc.begin(), arc.end());
    };
    corner({mx.x - radius, mn.y + radius}, -90);
    corner({mx.x - radius, mx.y - radius}, 0);
    corner({mn.x + radius, mx.y - radius}, 90);
    corner({mn.x + radius, mn.y + radius}, 180);
    // Convex: a fan from the centre keeps the gradient smooth.
    const Vec2 centre = (mn + mx) * 0.5f;
    const int c = Push(centre, paint.At(centre));
    const int first = static_cast<int>(out_.vertices.size());
    for (Vec2 p : pts) Push(p, paint.At(p));
    const int n = static_cast<int>(pts.size());
    for (int i = 0; i < n; ++i) out_.indices.insert(out_.indices.end(), {c, first + i, first + (i + 1) % n});
}

void MeshBuilder::Capsule(Vec2 a, Vec2 b, float ra, float rb, const Paint& paint) {
    const Vec2 d = b - a;
    if (d.SqrMagnitude() < 1e-10f) {
        const float r = std::max(ra, rb);
        Ellipse(a, {r, r}, paint);
        return;
    }
    const float dir = std::atan2(d.y, d.x) * 180 / kPi;
    std::vector<Vec2> pts = ArcPoints(b, {rb, rb}, dir - 90, dir + 90);
    std::vector<Vec2> back = ArcPoints(a, {ra, ra}, dir + 90, dir + 270);
    pts.insert(pts.end(), back.begin(), back.end());
    const Vec2 centre = (a + b) * 0.5f;
    const int c = Push(centre, paint.At(centre));
    const int first = static_cast<int>(out_.vertices.size());
    for (Vec2 p : pts) Push(p, paint.At(p));
    const int n = static_cast<int>(pts.size());
    for (int i = 0; i < n; ++i) out_.indices.insert(out_.indices.end(), {c, first + i, first + (i + 1) % n});
}

void MeshBuilder::Polyline(const std::vector<Vec2>& points, float width, Color color, bool closed) {
    if (points.size() < 2) return;
    // Lines thinner than a pixel would drop out of the rasteriser: keep one pixel.
    const float scale = transform.ScaleFactor();
    if (scale > 0 && width * scale < 1.0f) width = 1.0f / scale;
    const float h = width * 0.5f;
    const size_t n = points.size();
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % n];
        const Vec2 dir = (b - a).Normalized();
        if (dir.SqrMagnitude() == 0) continue;
        const Vec2 nrm{-dir.y * h, dir.x * h};
        const int i0 = Push(a + nrm, color), i1 = Push(b + nrm, color), i2 = Push(b - nrm, color),
                  i3 = Push(a - nrm, color);
        out_.indices.insert(out_.indices.end(), {i0, i1, i2, i0, i2, i3});
    }
    // Round joins where segments meet, only once they are wide enough to show a notch.
    if (width * scale >= 3.0f) {
        const size_t first = closed ? 0 : 1, last = closed ? n : n - 1;
        for (size_t i = first; i < last; ++i) Ellipse(points[i], {h, h}, Paint::Solid(color));
    }
}

void MeshBuilder::Ring(Vec2 centre, Vec2 r, float width, Color color, float fromDeg, float toDeg) {
    const float h = width * 0.5f;
    const Vec2 ro{std::fabs(r.x) + h, std::fabs(r.y) + h};
    const Vec2 ri{std::max(0.0f, std::fabs(r.x) - h), std::max(0.0f, std::fabs(r.y) - h)};
    // One angle step for both edges, so their points pair up.
    const std::vector<Vec2> outer = ArcPoints(centre, ro, fromDeg, toDeg);
    std::vector<Vec2> inner;
    inner.reserve(outer.size());
    for (Vec2 p : outer) {
        const Vec2 d = p - centre;
        inner.push_back({centre.x + (ro.x > 0 ? d.x * ri.x / ro.x : 0), centre.y + (ro.y > 0 ? d.y * ri.y / ro.y : 0)});
    }
    const size_t n = outer.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const int a = Push(outer[i], color), b = Push(outer[i + 1], color), c = Push(inner[i + 1], color),
                  d = Push(inner[i], color);
        out_.indices.insert(out_.indices.end(), {a, b, c, a, c, d});
    }
}

}  // namespace eng
