#pragma once
// The art data model: what content/art/*.json describes once loaded (see
// content/art/README.md for the file format). An entry is either a list of
// shapes (props, effects, scenery, icons), maybe animated over a timeline,
// or a rig of bones carrying shapes, posed per animator clip. All lengths
// are world units (y up, origin at the entity), angles degrees.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Color.h"
#include "engine/render/Paint.h"

namespace eng {

/// An axis-aligned box in art space; empty until something is added.
struct ArtBounds {
    Vec2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
    bool Empty() const { return min.x > max.x; }
    void Add(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    void Add(const ArtBounds& b) {
        if (!b.Empty()) Add(b.min), Add(b.max);
    }
    void Grow(float by) { min -= Vec2{by, by}, max += Vec2{by, by}; }
    Vec2 Center() const { return (min + max) * 0.5f; }
};

/// How a value moves from one key to the next.
enum class ArtEase : uint8_t { Smooth, Linear, Step, In, Out };

/// Keyed movement of a shape over its own life (0..1), plus a ballistic drift.
struct ArtMotion {
    std::vector<float> t;        ///< key times, rising, within 0..1
    std::vector<Vec2> offset;    ///< empty, or one per key
    std::vector<float> scale;    ///< empty, or one per key
    std::vector<float> rotate;   ///< degrees; empty, or one per key
    std::vector<float> alpha;    ///< empty, or one per key
    Vec2 velocity;               ///< units per second of the shape's life
    Vec2 gravity;                ///< units per second squared
    Vec2 pivot;                  ///< scale and rotation act about this point
    float delay = 0;             ///< the shape appears at this point of the timeline (0..1)
    float life = 1;              ///< and lasts this share of it
    bool Any() const { return !t.empty() || velocity.SqrMagnitude() > 0 || gravity.SqrMagnitude() > 0 || delay > 0 || life < 1; }
};

enum class ArtShapeKind : uint8_t { Polygon, Ellipse, Rect, Capsule, Line, Ring, Text };

struct ArtShape {
    ArtShapeKind kind = ArtShapeKind::Polygon;
    std::vector<Vec2> points;  ///< polygon and line corners; capsule: its two ends
    Vec2 center;               ///< ellipse, ring, rect centre; text anchor
    Vec2 size;                 ///< ellipse and ring radii; rect width and height
    float radius = 0;          ///< rect corner radius; capsule radius at its first end
    float radius2 = 0;         ///< capsule radius at its second end
    float width = 0;           ///< line and ring width
    float from = 0, to = 360;  ///< ellipse (pie) and ring arc, degrees
    bool closed = false;       ///< a line that joins its ends
    Paint fill;                ///< colour or gradient (lines and rings use fill.from)
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;    ///< 0: no outline
    std::string text;          ///< text shapes: what they say (drawn with the UI font)
    bool bold = false;
    std::string when, unless;  ///< rig shapes: shown only when the pose has / has not this tag
    ArtMotion motion;
    ArtBounds bounds;          ///< local bounds, outline included, for culling
};

struct ArtBone {
    std::string name;
    int parent = -1;           ///< index into the rig's bones, -1 for the root
    Vec2 at;                   ///< joint position in the parent's space
    float angle = 0;           ///< rest angle relative to the parent
    std::vector<ArtShape> shapes;
};

/// A bone's pose: added to its rest angle and position, and a scale.
struct ArtBoneValue {
    float angle = 0;
    Vec2 offset;
    float scale = 1;
};

struct ArtPoseKey {
    float t = 0;                       ///< clip time, 0..1 of the clip's length
    std::vector<ArtBoneValue> bones;   ///< one per bone of the rig
    ArtBoneValue root;                 ///< the whole figure, about the rig's pivot
    std::vector<std::string> tags;     ///< from this key on (until the next key that sets tags)
    ArtEase ease = ArtEase::Smooth;    ///< towards the next key
};

struct ArtPose {
    std::string name;            ///< a clip name, or "Controller:clip" for one controller only
    std::vector<ArtPoseKey> keys;
};

struct ArtRig {
    std::vector<ArtBone> bones;            ///< in draw order (earlier is behind)
    Vec2 pivot;                            ///< where the root value turns the figure
    std::vector<ArtPose> poses;
    std::map<std::string, int, std::less<>> poseIndex;
    int defaultPose = 0;                   ///< drawn without an animator, or for a clip it has no pose for

    int FindBone(std::string_view name) const {
        for (size_t i = 0; i < bones.size(); ++i)
            if (bones[i].name == name) return static_cast<int>(i);
        return -1;
    }
    /// The pose for `clip` of `controller`: "controller:clip", then "clip"; -1 when neither.
    int FindPose(std::string_view controller, std::string_view clip) const;
};

/// Shapes that dress one bone of the rig they are drawn on (hats, cloths).
struct ArtAttachment {
    std::string bone;
    std::vector<ArtShape> shapes;
};

struct ArtEntry {
    enum class Clock : uint8_t { Age, Clip };

    std::string name;
    std::string file;                  ///< where it was read, for messages
    std::vector<ArtShape> shapes;      ///< a rig's entry draws these behind the figure
    float duration = 1;                ///< seconds of the shapes' timeline
    bool loop = false;                 ///< the timeline repeats; otherwise it holds its end
    Clock clock = Clock::Age;          ///< timeline time: since the sprite woke, or the animator's clip
    std::unique_ptr<ArtRig> rig;
    std::vector<ArtAttachment> attachments;  ///< dressing for the parent's rig
    ArtBounds bounds;                  ///< of everything at rest (UI images are fitted by it)
    bool animated = false;             ///< some shape moves over the timeline
    /// Each of `shapes`' bounds when none of them moves (else empty): a long scene
    /// culled tile by tile reads these few bytes rather than every shape.
    std::vector<ArtBounds> stillBounds;
    bool moves = false;                ///< so does any shape at all: of the rig's bones and attachments too
};

}  // namespace eng
