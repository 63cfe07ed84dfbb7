#pragma once
// Coloured triangles, the one thing the renderer sends to the GPU (or the
// software rasteriser): every shape, sprite and widget is tessellated into one.

#include <cstdint>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Color.h"

namespace eng {

struct MeshVertex {
    Vec2 position;  ///< pixels, y down, once the builder has mapped it
    Color color;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;  ///< three per triangle

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace eng
