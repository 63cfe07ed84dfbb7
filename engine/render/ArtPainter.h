#pragma once
// Turns an art entry into triangles for one frame: poses a rig for the
// animator's clip and time (or its default pose), moves animated shapes along
// their timeline, dresses the rig with its children's attachments, and
// tessellates everything through one transform into the frame's drawing.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Affine.h"
#include "engine/render/Art.h"
#include "engine/render/ArtDrawState.h"
#include "engine/render/DrawCommands.h"

namespace eng {

/// A pose sampled at one time: every bone's value, the root's, the tags.
struct ArtPoseSample {
    std::vector<ArtBoneValue> bones;
    ArtBoneValue root;
    std::vector<std::string> tags;
};

class ArtPainter {
public:
    explicit ArtPainter(DrawCommands& out) : out_(out) {}

    /// Appends `entry` drawn in `state` to the frame's triangles and texts.
    void Draw(const ArtEntry& entry, const ArtDrawState& state);

    /// The pose `pose` of `rig` at clip time `t` (0..1).
    static void Sample(const ArtRig& rig, int pose, float t, ArtPoseSample& out);
    /// Each bone's transform to art space for a sampled pose.
    static void BoneTransforms(const ArtRig& rig, const ArtPoseSample& sample, std::vector<Affine>& out);
    /// 0..1 of an entry's timeline after `seconds`: wrapped when it loops, held at 1 otherwise.
    static float TimelineAt(const ArtEntry& entry, double seconds);

private:
    void DrawShapes(std::span<const ArtShape> shapes, const Affine& xf, Color tint, float timeline,
                    const ArtBounds* cull, const std::vector<std::string>* tags);
    void DrawShape(const ArtShape& s, const Affine& xf, Color tint);

    DrawCommands& out_;
    ArtPoseSample sample_;          // reused between draws
    std::vector<Affine> bones_;
    float duration_ = 1;            // seconds of the entry being drawn
};

}  // namespace eng
