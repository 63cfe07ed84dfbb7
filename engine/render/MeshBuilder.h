#pragma once
// Tessellates shapes into a Mesh: filled polygons (concave too), ellipses and
// pies, rounded boxes, capsules, lines with a width and rings. Shapes are
// given in their own space and mapped through `transform` (usually to window
// pixels); curves get as many segments as their size on screen needs.
// Every vertex colour is multiplied by `tint`. Arc steps of a whole turn and of
// a box's corners come from tables shared by every thread; others are worked
// out per builder, so a builder is for one thread at a time.

#include <span>
#include <vector>

#include "engine/render/Affine.h"
#include "engine/render/Mesh.h"
#include "engine/render/Paint.h"

namespace eng {

class MeshBuilder {
public:
    explicit MeshBuilder(Mesh& out) : out_(out) {}

    /// Most segments of any arc (SegmentsFor's ceiling: a whole turn, however big).
    static constexpr int kMostSegments = 64;
    /// Cosine and sine at one step along an arc.
    struct ArcStep {
        float cos, sin;
    };

    Affine transform;          ///< shape space to output space
    Color tint{1, 1, 1, 1};    ///< multiplies every colour

    /// A simple polygon (convex or not, either winding); fewer than 3 points draw nothing.
    void Polygon(const std::vector<Vec2>& points, const Paint& paint);
    /// An ellipse of radii `r` about `centre`; a pie slice when [fromDeg, toDeg] is less than a turn.
    void Ellipse(Vec2 centre, Vec2 r, const Paint& paint, float fromDeg = 0, float toDeg = 360);
    /// A box from `min` to `max` with corners rounded by `radius` (clamped to fit).
    void RoundedRect(Vec2 min, Vec2 max, float radius, const Paint& paint);
    /// A limb: round ends of radius `ra` at `a` and `rb` at `b`, joined by tangents.
    void Capsule(Vec2 a, Vec2 b, float ra, float rb, const Paint& paint);
    /// A line through `points`, `width` wide (shape units), with round joins; `closed` joins the ends.
    void Polyline(const std::vector<Vec2>& points, float width, Color color, bool closed = false);
    /// The band between two ellipses, `width` wide, centred on radii `r`; an arc for a part turn.
    void Ring(Vec2 centre, Vec2 r, float width, Color color, float fromDeg = 0, float toDeg = 360);
    /// One triangle with a colour at each corner.
    void Triangle(Vec2 a, Color ca, Vec2 b, Color cb, Vec2 c, Color cc);

private:
    void FillPolygon(std::span<const Vec2> points, const Paint& paint);
    /// `n` more vertices (or indices) at the mesh's end, to be written in order.
    MeshVertex* AddVertices(size_t n);
    int* AddIndices(size_t n);
    MeshVertex Vertex(Vec2 local, Color c) const;
    int VertexCount() const { return static_cast<int>(out_.vertices.size()); }
    int SegmentsFor(float radius, float turns) const;
    /// Segments of the arc of radii `r` from `fromDeg` to `toDeg`, as its size on screen needs.
    int ArcSegments(Vec2 r, float fromDeg, float toDeg) const;
    /// The cosines and sines of an arc's segs + 1 steps, from the tables or worked out and kept.
    const ArcStep* Steps(float fromDeg, float toDeg, int segs);
    /// Calls `f` with the first `count` of the arc's segs + 1 points (ends included), in order.
    template <class F>
    void EachArcPoint(Vec2 centre, Vec2 r, float fromDeg, float toDeg, int segs, int count, F&& f);
    /// Ellipse() with its segment count already known.
    void Pie(Vec2 centre, Vec2 r, const Paint& paint, float fromDeg, float toDeg, int segs);
    /// Triangles from vertex `c` over the rim of `n` vertices from `first`; `closed` joins its ends.
    void Fan(int c, int first, int n, bool closed);
    /// Two triangles over each of `count` runs of four vertices from `first`.
    void Quads(int first, int count);

    Mesh& out_;
    // The last two arcs the tables lack (a capsule's two ends): a shape's fill takes its outline's.
    struct KeptArc {
        float fromDeg = 0, toDeg = 0;
        int segs = 0;  // 0: none yet
        ArcStep steps[kMostSegments + 1];
    };
    KeptArc kept_[2];
    int nextKept_ = 0;
};

}  // namespace eng
