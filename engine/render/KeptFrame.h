#pragma once
// The kept view, for the software renderer: scenery that stands still (every
// tiled layer where it was last frame) is kept as one picture of the output,
// the backdrop, and copied whole until a layer moves; and a frame drawn just
// as the one before it (a frozen game under a result screen or a pause menu)
// is kept whole in its place and copied until anything in it changes. One
// texture serves both. A GPU's frame is never read back: it costs more than
// drawing it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DrawCommands.h"

struct SDL_Texture;

namespace eng {

struct SdlTarget;
class PictureLayer;
class SceneryTiles;

class KeptFrame {
public:
    KeptFrame(SdlTarget& target, PictureLayer& pictures) : t_(target), pictures_(pictures) {}
    ~KeptFrame();
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;

    /// Switched off, nothing is kept (and what is, is given back).
    void SetOn(bool on);
    bool On() const { return on_; }

    /// Looks at the frame about to be drawn; true when it is the one kept whole,
    /// which is then copied (and the pictures it shows kept as if drawn).
    bool ShowIfKept(const DrawCommands& cmds, bool camera);
    /// Finds the still scenery that leads the frame (after the tiles are placed);
    /// when the backdrop shows it, its tiles are not planned.
    void PlanScenery(const DrawCommands& cmds, SceneryTiles& tiles);
    /// Per art draw: whether it is part of that scenery (its tiles' keys are told to SceneryKeys).
    const std::vector<char>& InScenery() const { return inScenery_; }
    std::vector<std::string>& SceneryKeys() { return frameKeys_; }
    /// This frame copies the backdrop rather than drawing the scenery.
    bool Shown() const { return shown_; }
    /// While the frame's steps are replayed: copies the backdrop before step 0,
    /// and keeps the scenery once drawn, when it has stood still for a second frame.
    void AtStep(size_t step);
    /// After the frame is drawn (not copied): kept whole when drawn just as the last one.
    void AfterDrawn();
    /// Ends the frame either way.
    void EndFrame() { lastFrameLook_ = frameLook_; }

    /// Bytes the kept view costs.
    size_t Bytes() const;
    /// Gives back the kept view and forgets what it showed.
    void Clear();

    uint64_t stillFrames = 0;   ///< frames whose scenery came whole from the backdrop
    uint64_t frozenFrames = 0;  ///< frames copied whole from the last one kept

private:
    /// A hash of everything that decides the frame's pixels: its commands and the output's size.
    uint64_t FrameLook(const DrawCommands& cmds, bool camera) const;
    /// Keeps the output as drawn so far: the still scenery, or with `whole` the frame.
    void Keep(bool whole);

    SdlTarget& t_;
    PictureLayer& pictures_;
    bool on_ = true;
    SDL_Texture* backdrop_ = nullptr;
    int backdropW_ = 0, backdropH_ = 0;
    // The scenery drawn first, before anything else: its look and whether the backdrop holds it.
    uint64_t backdropLook_ = 0, lastLook_ = 0;
    size_t steps_ = 0;     // steps of the frame the scenery takes
    bool shown_ = false;   // this frame copies the backdrop
    bool still_ = false;   // the scenery looks as it did last frame
    std::vector<char> inScenery_;
    // The whole frame: this one's look, last frame's, and the kept one's (0: the backdrop holds scenery only).
    uint64_t frameLook_ = 0, lastFrameLook_ = 0, keptFrameLook_ = 0;
    std::vector<std::string> frameKeys_, backdropKeys_;  // its tiles this frame, and the backdrop's
};

}  // namespace eng
