#pragma once
// One frame's drawing, as the renderer replays it: all triangles in one mesh,
// cut where a text or an art entry has to be drawn between them (texts need
// the font; art entries may be drawn from pictures the renderer keeps), and
// marked in groups of triangles the renderer may keep as one picture while
// they stay the same. Built without SDL by the stage and UI painters, so
// tests can look at it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Affine.h"
#include "engine/render/ArtDrawState.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace eng {

/// A text placed in output pixels: laid out in `box` by `align` (a zero-size
/// box centres it on a point), wrapped at the box's width when `wrap` is set.
struct TextDraw {
    std::string text;
    UiRect box;
    float height = 20;   ///< font size, output pixels
    Color color{1, 1, 1, 1};
    bool bold = false;
    TextAlign align = TextAlign::Center;
    bool wrap = false;
    float angle = 0;     ///< degrees, clockwise on screen, about the box centre
};

/// An art entry placed in output pixels. Everything but the placement and the
/// tint decides its pixels, so a renderer may draw it from a picture made once
/// for those (times already stepped to whole frames by the painter).
struct ArtDraw {
    const ArtEntry* entry = nullptr;
    int pose = -1;            ///< rig pose, -1 for the rig's default
    float poseTime = 0;       ///< 0..1 of the pose's clip
    float timeline = 0;       ///< 0..1 of the shapes' timeline
    float nextPoseTime = 0;   ///< the pose's next frame and
    float nextTimeline = 0;   ///< the timeline's: what will most likely show next (a picture may be made ahead)
    std::vector<ArtDressing> dressings;
    Vec2 origin;              ///< output pixels where the art's origin lands
    Vec2 scale{1, -1};        ///< output pixels per art unit along x and y (art is y-up: y is negative); a sign flip mirrors
    float rotation = 0;       ///< degrees, clockwise on screen, about the origin
    float unit = 1;           ///< output pixels per world unit of the view (follows zoom and window size)
    Color tint{1, 1, 1, 1};   ///< colour, and alpha times fade

    Affine Transform() const { return Affine::Translate(origin) * Affine::Rotate(rotation) * Affine::Scale(scale); }
    /// The same drawing for ArtPainter.
    ArtDrawState State() const {
        ArtDrawState st;
        st.transform = Transform();
        st.tint = tint;
        st.timeline = timeline;
        st.pose = pose;
        st.poseTime = poseTime;
        st.dressings = dressings;
        return st;
    }
};

class DrawCommands {
public:
    struct Step {
        size_t indexEnd = 0;  ///< draw mesh indices up to here (from the previous step's end)
        int text = -1;        ///< then this text, if not -1
        int clip = -1;        ///< and from then on clip to this rect (-1: keep; -2: none)
        int art = -1;         ///< then this art entry, if not -1
        int group = 0;        ///< 1: a group starts after the triangles; -1: it ends after them
    };

    Mesh mesh;

    /// A text over the triangles added so far.
    void Text(TextDraw t) {
        texts_.push_back(std::move(t));
        steps_.push_back({mesh.indices.size(), static_cast<int>(texts_.size()) - 1, -1});
    }
    /// Clips what follows to `r` (output pixels); ClearClip ends it.
    void Clip(const UiRect& r) {
        clips_.push_back(r);
        steps_.push_back({mesh.indices.size(), -1, static_cast<int>(clips_.size()) - 1});
    }
    void ClearClip() { steps_.push_back({mesh.indices.size(), -1, -2}); }
    /// An art entry over the triangles added so far.
    void Art(ArtDraw a) {
        arts_.push_back(std::move(a));
        steps_.push_back({mesh.indices.size(), -1, -1, static_cast<int>(arts_.size()) - 1});
    }
    /// The triangles added between BeginGroup and EndGroup look the same while
    /// their vertices do (a widget): the renderer may keep them as one picture.
    void BeginGroup() { steps_.push_back({mesh.indices.size(), -1, -1, -1, 1}); }
    void EndGroup() { steps_.push_back({mesh.indices.size(), -1, -1, -1, -1}); }

    void Clear() {
        mesh.Clear();
        texts_.clear();
        steps_.clear();
        clips_.clear();
        arts_.clear();
    }
    /// Every step, ending with the triangles after the last text.
    std::vector<Step> Steps() const {
        std::vector<Step> s = steps_;
        s.push_back({mesh.indices.size(), -1, -1});
        return s;
    }
    const std::vector<TextDraw>& Texts() const { return texts_; }
    const std::vector<UiRect>& Clips() const { return clips_; }
    const std::vector<ArtDraw>& Arts() const { return arts_; }

private:
    std::vector<TextDraw> texts_;
    std::vector<Step> steps_;
    std::vector<UiRect> clips_;
    std::vector<ArtDraw> arts_;
};

}  // namespace eng
