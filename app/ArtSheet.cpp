/*
 * Lays the art out as one tall picture and also draws the icon. DrawArtSheet first sorts the
 * entries into small cells and wide scenery, then works out the picture's height from both counts,
 * because the off-screen renderer needs its size before anything is drawn. Cells and street
 * windows are then recorded into one DrawCommands list, which the renderer turns into pixels in a
 * single call before the PNG is saved. DrawIcon takes the same path with one posed figure. Art has
 * y pointing up and the picture has y pointing down, so the transforms here scale y by a negative
 * factor.
 */
#include "app/ArtSheet.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ArtLibrary.h"
#include "engine/render/ArtPainter.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SdlRenderer.h"

namespace {

// At these sizes a row holds 2400 / 150 = 16 cells, or 4 windows of 580 with 80 pixels left over
// at the right.
constexpr int kWidth = 2400;
constexpr float kCellW = 150, kCellH = 190;
constexpr float kFigureScale = 36;   // pixels per unit for figures
constexpr float kSceneW = 580, kSceneH = 330;
constexpr float kSceneUnits = 40;    // street units across one window
constexpr float kWideScenery = 30;   // entries wider than this are scenery

// One picture of the grid. The entry pointers are borrowed from the ArtLibrary, which has to
// outlive the cells. A pose of -1 means that none was picked, and t serves as both pose time and
// effect timeline.
struct Cell {
    const eng::ArtEntry* entry;
    int pose;
    float t;
    std::string label;
    const eng::ArtEntry* dressing = nullptr;
};

void Label(eng::DrawCommands& out, float x, float y, float w, const std::string& text) {
    eng::TextDraw t;
    t.text = text;
    t.box = {x, y, w, 16};
    t.height = 11;
    t.color = {0.85f, 0.88f, 0.92f, 1};
    t.align = eng::TextAlign::Center;
    out.Text(std::move(t));
}

}  // namespace

bool DrawArtSheet(const eng::ArtLibrary& art, const std::string& file, std::string& error, const std::string& only) {
    std::vector<Cell> cells;
    std::vector<const eng::ArtEntry*> scenery;
    // Dressing is shown on the thug (or the first rig) as well as on its own.
    const eng::ArtEntry* model = nullptr;
    // The first rig is taken, then replaced if a Thug turns up later. This runs before the name
    // filter, so a sheet limited to one dressing still has a figure to wear it.
    for (auto& e : art.Entries())
        if (e->rig && (!model || e->name == "Thug")) model = e.get();
    for (auto& e : art.Entries()) {
        // An empty prefix matches every name; a name shorter than the prefix never equals it and
        // is skipped.
        if (e->name.compare(0, only.size(), only) != 0) continue;
        // Empty bounds count as width 0, so such an entry goes to the cells and not to the
        // scenery.
        const float w = e->bounds.Empty() ? 0 : e->bounds.max.x - e->bounds.min.x;
        if (w > kWideScenery) {
            scenery.push_back(e.get());
        } else if (e->rig) {
            for (size_t p = 0; p < e->rig->poses.size(); ++p)
                for (float t : {0.0f, 0.4f, 0.8f})
                    cells.push_back({e.get(), static_cast<int>(p), t, e->name + " " + e->rig->poses[p].name + " " +
                                                                        std::to_string(static_cast<int>(t * 100)) + "%"});
        } else if (e->animated) {
            for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.95f})
                cells.push_back({e.get(), -1, t, e->name + " " + std::to_string(static_cast<int>(t * 100)) + "%"});
        } else {
            cells.push_back({e.get(), -1, 0, e->name});
            // An entry with attachments gets a second cell: the model is what is drawn there, with
            // this entry as its dressing.
            if (!e->attachments.empty() && model) cells.push_back({model, -1, 0.4f, model->name + " + " + e->name, e.get()});
        }
    }
    const int perRow = static_cast<int>(kWidth / kCellW);
    // Rounds up, so a part-filled row gets its full height: 17 cells give (17 + 15) / 16 = 2 rows.
    const int rows = (static_cast<int>(cells.size()) + perRow - 1) / perRow;
    float sceneryX = 0;
    if (!scenery.empty()) {
        for (auto* e : scenery) sceneryX = std::max(sceneryX, e->bounds.max.x);
    }
    float minX = 1e9f;
    for (auto* e : scenery) minX = std::min(minX, e->bounds.min.x);
    // Without scenery minX is still 1e9, hence the separate case. Scenery from x -20 to 530 needs
    // 550 / 40 = 13.75, so 14 windows in 4 rows.
    const int windows = scenery.empty() ? 0 : static_cast<int>(std::ceil((sceneryX - minX) / kSceneUnits));
    const int perSceneRow = static_cast<int>(kWidth / kSceneW);
    const int sceneRows = (windows + perSceneRow - 1) / perSceneRow;
    // Each scene row has 20 pixels more for its label. The last 20 are split by top below into 10
    // above the windows and 10 under them.
    const int height = static_cast<int>(rows * kCellH + sceneRows * (kSceneH + 20) + 20);

    // With no entry matching, the height comes to just 20; the floor of 64 still gives a picture.
    auto r = eng::SdlRenderer::Offscreen(kWidth, std::max(height, 64), art, error);
    if (!r) return false;
    eng::DrawCommands cmds;
    eng::ArtPainter painter(cmds);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        const float x = static_cast<float>(i % static_cast<size_t>(perRow)) * kCellW;
        const float y = static_cast<float>(i / static_cast<size_t>(perRow)) * kCellH;
        // The backdrop is recorded before the figure so that it lies behind it; the 2 pixel inset
        // leaves a 4 pixel gap between neighbours.
        eng::MeshBuilder(cmds.mesh).RoundedRect({x + 2, y + 2}, {x + kCellW - 2, y + kCellH - 2}, 6,
                                                eng::Paint::Solid({0.35f, 0.38f, 0.42f, 1}));
        eng::ArtDrawState st;
        const eng::ArtBounds& b = c.entry->bounds;
        float scale = kFigureScale;
        // Rigs share one scale and one ground line at 62 % of the cell, so their sizes can be
        // compared across the sheet.
        eng::Vec2 origin{x + kCellW * 0.5f, y + kCellH * 0.62f};
        if (!c.entry->rig && !b.Empty()) {
            // Props and effects: fit their bounds into the cell.
            const eng::Vec2 size = b.max - b.min;
            // The tighter side decides: a prop 2 wide and 1 high gets min(130 / 2, 150 / 1) = 65
            // pixels a unit. The 0.1 floor avoids dividing by zero for a flat shape, and the cap
            // keeps tiny props from being blown up.
            scale = std::min((kCellW - 20) / std::max(size.x, 0.1f), (kCellH - 40) / std::max(size.y, 0.1f));
            scale = std::min(scale, 120.0f);
            const eng::Vec2 mid = b.Center();
            // Puts the middle of the bounds at the middle of the space above the label. mid.y is
            // added, not subtracted, because the scale flips y.
            origin = {x + kCellW * 0.5f - mid.x * scale, y + (kCellH - 20) * 0.5f + mid.y * scale};
        }
        st.transform = eng::Affine::Translate(origin) * eng::Affine::Scale({scale, -scale});
        st.pose = c.pose;
        st.poseTime = c.t;
        st.timeline = c.t;
        if (c.dressing) st.dressings.push_back({c.dressing, {1, 1, 1, 1}});
        painter.Draw(*c.entry, st);
        Label(cmds, x, y + kCellH - 20, kCellW, c.label);
    }
    const float top = static_cast<float>(rows) * kCellH + 10;
    for (int wi = 0; wi < windows; ++wi) {
        const float x = static_cast<float>(wi % perSceneRow) * kSceneW;
        const float y = top + static_cast<float>(wi / perSceneRow) * (kSceneH + 20);
        const float left = minX + static_cast<float>(wi) * kSceneUnits;
        const float scale = (kSceneW - 8) / kSceneUnits;
        // Each window draws the whole scenery list, so the clip is what keeps a long piece out of
        // the neighbouring windows.
        cmds.Clip({x + 4, y, kSceneW - 8, kSceneH});
        eng::ArtBounds view;
        view.Add({x, y});
        view.Add({x + kSceneW, y + kSceneH});
        for (auto* e : scenery) {
            eng::ArtDrawState st;
            // From the roofs (y 8) down to the near kerb (y -15).
            st.transform = eng::Affine::Translate({x + 4, y}) * eng::Affine::Scale({scale, -scale}) *
                           eng::Affine::Translate({-left, -8});
            st.cull = &view;
            painter.Draw(*e, st);
        }
        // The label lies below the clipped area and would be cut away if the clip were still set.
        cmds.ClearClip();
        Label(cmds, x, y + kSceneH, kSceneW, "x " + std::to_string(static_cast<int>(left)) + " .. " +
                                                 std::to_string(static_cast<int>(left + kSceneUnits)));
    }
    r->DrawPrepared(cmds, {0.16f, 0.17f, 0.2f, 1});
    return r->SaveScreenshot(file, error);
}

bool DrawIcon(const eng::ArtLibrary& art, const std::string& file, int size, std::string& error) {
    const eng::ArtLibrary::Resolved hero = art.Find("Player");
    // The rig is needed below to look up the pose, so a Player without one is refused as well.
    if (!hero || !hero.entry->rig) {
        error = "the art has no rig named 'Player' to draw the icon from";
        return false;
    }
    const eng::ArtEntry& e = *hero.entry;
    auto r = eng::SdlRenderer::Offscreen(size, size, art, error);
    if (!r) return false;
    const float s = static_cast<float>(size);
    eng::DrawCommands cmds;
    eng::MeshBuilder(cmds.mesh).RoundedRect({s * 0.03f, s * 0.03f}, {s * 0.97f, s * 0.97f}, s * 0.18f,
                                            eng::Paint::Solid({0.86f, 0.32f, 0.18f, 1}));
    eng::ArtDrawState st;
    // A negative result from FindPose becomes 0, the first pose.
    st.pose = std::max(e.rig->FindPose("", "马步冲拳"), 0);
    st.poseTime = 0.5f;
    st.timeline = 0.5f;
    // The figure's bounds fill most of the tile, centred.
    const eng::ArtBounds& b = e.bounds;
    const eng::Vec2 extent = b.Empty() ? eng::Vec2{2, 2} : b.max - b.min;
    const eng::Vec2 mid = b.Empty() ? eng::Vec2{0, 1} : b.Center();
    // The longer side fills 78 % of the tile: at 256 pixels a figure 2 by 3 units gets 199.68 / 3
    // = 66.56 pixels a unit.
    const float scale = s * 0.78f / std::max(std::max(extent.x, extent.y), 0.1f);
    st.transform = eng::Affine::Translate({s * 0.5f - mid.x * scale, s * 0.5f + mid.y * scale}) *
                   eng::Affine::Scale({scale, -scale});
    eng::ArtPainter(cmds).Draw(e, st);
    // Cleared with alpha 0, so the corners outside the rounded tile stay transparent.
    r->DrawPrepared(cmds, {0, 0, 0, 0});
    return r->SaveScreenshot(file, error);
}
