#pragma once
// One frame's drawing, as the renderer replays it: all triangles in one mesh,
// cut where a text has to be drawn between them (texts need the font). Built
// without SDL by the stage and UI painters, so tests can look at it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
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

class DrawCommands {
public:
    struct Step {
        size_t indexEnd = 0;  ///< draw mesh indices up to here (from the previous step's end)
        int text = -1;        ///< then this text, if not -1
        int clip = -1;        ///< and from then on clip to this rect (-1: keep; -2: none)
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

    void Clear() {
        mesh.Clear();
        texts_.clear();
        steps_.clear();
        clips_.clear();
    }
    /// Every step, ending with the triangles after the last text.
    std::vector<Step> Steps() const {
        std::vector<Step> s = steps_;
        s.push_back({mesh.indices.size(), -1, -1});
        return s;
    }
    const std::vector<TextDraw>& Texts() const { return texts_; }
    const std::vector<UiRect>& Clips() const { return clips_; }

private:
    std::vector<TextDraw> texts_;
    std::vector<Step> steps_;
    std::vector<UiRect> clips_;
};

}  // namespace eng
