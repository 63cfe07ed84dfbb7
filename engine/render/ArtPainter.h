#pragma once
// Turns an art entry into triangles for one frame: poses a rig for the
// animator's clip and time (or its default pose), moves animated shapes along
// their timeline, dresses the rig with its children's attachments, and
// tessellates everything through one transform into the frame's drawing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Affine.h"
#include "engine/render/Art.h"
#include "engine/render/DrawCommands.h"

namespace eng {

/// Shapes of another entry drawn onto this rig's bones (a hat, a cloth).
struct ArtDressing {
    const ArtEntry* entry = nullptr;
    Color tint{1, 1, 1, 1};
};

struct ArtDrawState {
    Affine transform;              ///< art space to output space
    Color tint{1, 1, 1, 1};        ///< multiplies every colour (sprite colour, alpha and fade)
    float timeline = 0;            ///< 0..1 of the shapes' timeline (see TimelineAt)
    int pose = -1;                 ///< rig pose, -1 for the rig's default
    float poseTime = 0;            ///< 0..1 of the pose's clip
    std::vector<ArtDressing> dressings;
    const ArtBounds* cull = nullptr;  ///< output-space view: shapes wholly outside it are skipped
};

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
    void DrawShapes(const std::vector<ArtShape>& shapes, const Affine& xf, Color tint, float timeline,
                    const ArtBounds* cull, const std::vector<std::string>* tags);
    void DrawShape(const ArtShape& s, const Affine& xf, Color tint);

    DrawCommands& out_;
    ArtPoseSample sample_;          // reused between draws
    std::vector<Affine> bones_;
    float duration_ = 1;            // seconds of the entry being drawn
};

}  // namespace eng
