#pragma once
// How one art entry is to be drawn: where (a transform to output pixels),
// tinted how, at which moment of its pose and timeline, and dressed with what.

#include <vector>

#include "engine/render/Affine.h"
#include "engine/render/Art.h"
#include "engine/render/Color.h"

namespace eng {

/// Shapes of another entry drawn onto this rig's bones (a hat, a cloth).
struct ArtDressing {
    const ArtEntry* entry = nullptr;
    Color tint{1, 1, 1, 1};
};

struct ArtDrawState {
    Affine transform;              ///< art space to output space
    Color tint{1, 1, 1, 1};        ///< multiplies every colour (sprite colour, alpha and fade)
    float timeline = 0;            ///< 0..1 of the shapes' timeline (see ArtPainter::TimelineAt)
    int pose = -1;                 ///< rig pose, -1 for the rig's default
    float poseTime = 0;            ///< 0..1 of the pose's clip
    std::vector<ArtDressing> dressings;
    const ArtBounds* cull = nullptr;  ///< output-space view: shapes wholly outside it are skipped
};

}  // namespace eng
