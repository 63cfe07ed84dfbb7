// Art drawn for one tile of a long scene: only the shapes in view, the very
// triangles those shapes give drawn alone; a shape that moves is never culled
// by where it rests.

#include "engine/render/ArtPainter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/ArtLibrary.h"

namespace {

const char* kScene = R"({
  "images": {
    "Row": { "shapes": [
      { "type": "rect", "min": [0, 0], "max": [1, 1], "fill": "#ff0000" },
      { "type": "circle", "center": [5, 0.5], "radius": 0.5, "fill": "#00ff00", "outline": { "color": "#000000", "width": 0.1 } },
      { "type": "rect", "min": [7.5, 0], "max": [8.5, 1], "radius": 0.2, "fill": "#0000ff" },
      { "type": "circle", "center": [20, 0.5], "radius": 0.5, "fill": "#ffffff" } ] },
    "InView": { "shapes": [
      { "type": "circle", "center": [5, 0.5], "radius": 0.5, "fill": "#00ff00", "outline": { "color": "#000000", "width": 0.1 } },
      { "type": "rect", "min": [7.5, 0], "max": [8.5, 1], "radius": 0.2, "fill": "#0000ff" } ] },
    "Drifting": { "shapes": [
      { "type": "rect", "min": [0, 0], "max": [1, 1], "fill": "#ff0000" },
      { "type": "circle", "center": [20, 0.5], "radius": 0.5, "anim": { "velocity": [-30, 0] } } ] }
  }
})";

// Drawn 20 pixels a unit through a view of x 4..8 units (edges straddled count).
eng::Mesh Drawn(const eng::ArtEntry& entry, bool culled, float timeline = 0) {
    eng::DrawCommands cmds;
    eng::ArtDrawState st;
    st.transform = eng::Affine::Translate({-80, 0}) * eng::Affine::Scale({20, -20});
    st.timeline = timeline;
    eng::ArtBounds view;
    view.Add({0, -40});
    view.Add({80, 40});
    if (culled) st.cull = &view;
    eng::ArtPainter(cmds).Draw(entry, st);
    return cmds.mesh;
}

bool SameMesh(const eng::Mesh& a, const eng::Mesh& b) {
    return a.vertices.size() == b.vertices.size() && a.indices == b.indices &&
           std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(eng::MeshVertex)) == 0;
}

}  // namespace

TEST(ArtPainter, CulledDrawKeepsOnlyTheShapesInViewAsTheyDrawAlone) {
    eng::ArtLibrary lib;
    lib.LoadText(kScene, "scene.json");
    const eng::ArtEntry& row = *lib.Find("Row").entry;
    const eng::ArtEntry& inView = *lib.Find("InView").entry;
    EXPECT_TRUE(SameMesh(Drawn(row, true), Drawn(inView, false)));
    EXPECT_GT(Drawn(row, false).TriangleCount(), Drawn(inView, false).TriangleCount());
}

TEST(ArtPainter, MovingShapesAreNotCulledWhereTheyRest) {
    // The disc rests far right of the view and drifts into it; the box beside
    // it keeps still out of view and goes.
    eng::ArtLibrary lib;
    lib.LoadText(kScene, "scene.json");
    const eng::ArtEntry& drifting = *lib.Find("Drifting").entry;
    const eng::Mesh whole = Drawn(drifting, false, 0.5f), culled = Drawn(drifting, true, 0.5f);
    ASSERT_GT(culled.TriangleCount(), 0u);
    EXPECT_EQ(culled.TriangleCount(), whole.TriangleCount() - 2);
}
