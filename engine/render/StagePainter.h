#pragma once
// The stage's part of a frame: every sprite of the world in draw-list order
// (farther first, then sorting order), through the main camera into the 16:9
// view, with its art posed by the entity's animator (or over its age), its
// colour, alpha, "_Fade" (which multiplies alpha: 1 shows, 0 hides), flip and
// rotation. A rig is dressed by the attachment art of its children's sprites
// (hats and cloths), which are then not drawn again on their own.
// Each sprite goes out as one ArtDraw, its clip and timeline stepped to whole
// frames (kFramesPerSecond), so the renderer can keep a picture per frame.

#include "engine/render/ArtLibrary.h"
#include "engine/render/DrawCommands.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Camera;
class World;

class StagePainter {
public:
    /// Poses and effect frames per second of a clip or timeline.
    static constexpr float kFramesPerSecond = 15;

    explicit StagePainter(const ArtLibrary& art) : art_(art) {}

    /// 0..1 of a timeline `seconds` long, stepped to the nearest whole frame;
    /// `loop`: its end is its start.
    static float StepToFrame(float t, float seconds, bool loop = false);
    /// The frame after `t` (already stepped) of such a timeline: held at 1, or wrapped when it loops.
    static float NextFrame(float t, float seconds, bool loop);

    /// Draws `world` as `camera` sees it into `view` (output pixels).
    void Paint(World& world, const Camera& camera, const UiRect& view, DrawCommands& out);

    /// Sprites drawn and skipped (off-screen or unknown image) by the last Paint.
    int Drawn() const { return drawn_; }

private:
    const ArtLibrary& art_;
    DrawList list_;
    int drawn_ = 0;
};

}  // namespace eng
