#pragma once
// The SDL renderer: replays a frame's triangles with SDL_RenderGeometry and
// its texts with SDL_ttf (DejaVu Sans and Sans Bold). It draws either into a
// window (Window makes it) or into an off-screen surface with the software
// rasteriser, which needs no display: headless screenshots use that.
//
// Art is drawn once into pictures and copied from then on: a sprite's art
// per pose frame, effect frame, dressing, mirroring and scale step (the
// coming frames a few a frame ahead of time); long still scenery in tiles,
// made as they come into view, the ones beside it a tile a frame ahead, and
// copied nearest layer first cell by cell, so nothing hidden behind opaque
// scenery is drawn or even made; each widget's body while it stays the same.
// Pictures are made at the view's pixels per world unit; when that changes
// (a zoom, a window resize) they are drawn stretched until it settles, then
// made again, a few a frame: until its own is made, a picture of an earlier
// scale stands in, stretched. The least recently drawn go first when the kept bytes pass the
// budget. With the software renderer, scenery that stands still (every
// layer where it was last frame) is kept as one picture of the view, the
// backdrop, and copied whole until a layer moves; and a frame drawn just as
// the one before it (a frozen game under a result screen or a pause menu) is
// kept whole in its place and copied until anything in it changes.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/ArtBaker.h"
#include "engine/render/DrawCommands.h"
#include "engine/render/Renderer.h"
#include "engine/render/StagePainter.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiPainter.h"

namespace eng {

class ArtLibrary;

class SdlRenderer final : public Renderer {
public:
    struct Native;  // the SDL objects, kept out of this header

    /// What the kept pictures cost and how often they served.
    struct CacheStats {
        size_t bytes = 0;     ///< kept now (the backdrop included)
        size_t budget = 0;    ///< most kept between frames
        size_t pictures = 0;  ///< kept now
        uint64_t made = 0;    ///< pictures drawn so far (the first time and after being given back)
        uint64_t ahead = 0;   ///< of them, made before they showed (poses and tiles to come)
        uint64_t reused = 0;  ///< times a kept picture was copied instead
        uint64_t rebuilds = 0;  ///< times every picture was thrown away for a new pixels-per-unit
        uint64_t stillFrames = 0;  ///< frames whose scenery came whole from the backdrop
        uint64_t frozenFrames = 0;  ///< frames copied whole from the last one kept, nothing in them changed
        uint64_t ownCopies = 0;     ///< tinted or faded copies blended by the renderer itself
        uint64_t standIns = 0;  ///< pictures (or layers of tiles) drawn from an earlier scale, their own not made yet
        size_t earlierScales = 0;  ///< earlier scales whose pictures are kept to stand in
        float unit = 0;       ///< pixels per world unit the stage's pictures are made at
    };

    /// Side of a scenery tile, pixels.
    static constexpr int kTile = 128;
    /// Frames the view's pixels per unit must hold still before pictures are made again at it.
    static constexpr int kSettleFrames = 8;
    /// Pictures made again per frame after a change of scale, where one of an earlier scale can stand in.
    static constexpr int kRemakePerFrame = 12;

    /// An off-screen `width` x `height` software renderer; nullptr (and `error`) when SDL fails.
    static std::unique_ptr<SdlRenderer> Offscreen(int width, int height, const ArtLibrary& art, std::string& error);
    /// A renderer for the SDL window with id `windowId`: accelerated unless
    /// `software`, falling back to software when that fails, or when OpenGL
    /// would be drawn by the CPU (Mesa's llvmpipe: no graphics device, Xvfb)
    /// and SDL_RENDER_DRIVER does not ask for it.
    static std::unique_ptr<SdlRenderer> ForWindow(uint32_t windowId, bool software, bool vsync,
                                                  const ArtLibrary& art, std::string& error);
    ~SdlRenderer() override;

    void Draw(World& world, const FrameInfo& info) override;
    void Present() override;
    bool SaveScreenshot(const std::string& file, std::string& error) override;
    int Width() const override;
    int Height() const override;
    std::string Name() const override;
    void DeviceReset() override;
    void ReleaseCaches() override;

    /// Clears to `background` and draws prepared commands (tools: the art sheet).
    void DrawPrepared(const DrawCommands& cmds, Color background);

    /// Keep pictures between frames (the default), or tessellate everything every frame.
    void SetCaching(bool on);
    /// Blend tinted and faded copies ourselves (the default), or leave every copy to SDL (to check ours against).
    void SetOwnCopies(bool on);
    /// Most bytes of pictures kept between frames; 0 (the default) follows the
    /// output size: four screens' worth, at least 16 MB.
    void SetCacheBudget(size_t bytes) { budget_ = bytes; }
    CacheStats Cache() const;
    /// Gives a new size to an off-screen renderer (what a window resize is to a
    /// window's); false, with a reason, for a window's renderer or when SDL fails.
    bool Resize(int width, int height, std::string& error);

    /// Triangles in the last frame (for the stats line).
    size_t LastTriangles() const { return lastTriangles_; }

private:
    // How an art draw goes: its picture's scale step, made at `bake` pixels per
    // art unit and stretched by `ratio`; long still scenery goes in tiles.
    struct Placement {
        Vec2 bake, ratio;
        bool tiled = false;
        ArtBounds pixels;  // tiled: the whole entry in its own pixels
        std::string key;   // what its pictures are kept under (tiles add their place)
        bool current = true;  // at the scale pictures are made at now, not an earlier one
        float turn = 0;    // degrees of the art's rotation made into the picture
    };
    // A scale pictures were made at: pixels per world unit, and the mark its keys carry.
    struct Scale {
        float unit = 0;
        uint32_t mark = 0;
    };
    // One copy of part of a tile, planned before the frame is drawn.
    struct TileCopy {
        const TextureCache::Item* item = nullptr;
        PixelRect src, dst;
        bool blend = true;
    };

    SdlRenderer(std::unique_ptr<Native> native, const ArtLibrary& art);
    /// Gives back every texture and forgets what they held; the next frame is drawn afresh.
    void DropKept();
    /// `plan`: the scenery's tiles are still to be planned.
    void Replay(const DrawCommands& cmds, bool plan = true);
    void DrawText(const TextDraw& t);
    /// What a text's texture is kept under.
    static std::string TextKey(const TextDraw& t);
    /// Clears and replays the frame's commands (their tiles planned).
    void DrawFresh(bool camera);
    void DrawArt(const ArtDraw& a, size_t index);
    void DrawArtDirect(const ArtDraw& a);
    /// Where `a` goes at the current scale, or with `earlier` >= 0 at that earlier one.
    bool Place(const ArtDraw& a, Placement& p, int earlier = -1);
    /// Draws `a` from a kept picture of an earlier scale; false when there is none.
    bool StandIn(const ArtDraw& a);
    /// Whether a copy of `item` anchored at `origin`, stretched by `ratio`, turned by `rotation` lands in the view.
    bool Shows(const TextureCache::Item& item, Vec2 origin, Vec2 ratio, float rotation) const;
    /// For a tiled layer whose tiles at the current scale are not all made: the
    /// placement to plan it with this frame (an earlier scale's, when that has more of them).
    void ChooseScale(const ArtDraw& a, Placement& p);
    /// Tiles of the layer that show (past what is hidden) and are not kept; with
    /// `make`, up to that many of them are made first (and it counts them off).
    int MissingTiles(const ArtDraw& a, const Placement& p, int* make = nullptr);
    /// Forgets the earlier scales and gives their pictures back.
    void DropEarlierScales();
    /// The kept picture for `a`, made when there is none; nullptr when it is not
    /// worth keeping: off screen, or too big (`tooBig` is then set). `drawn`: it shows this frame.
    /// `pixelsLeft`, if given, has the pixels of a picture made taken off it.
    TextureCache::Item* Picture(const ArtDraw& a, const Placement& p, bool drawn, bool* tooBig = nullptr,
                                int64_t* pixelsLeft = nullptr);
    /// Makes the next frames of sprites' poses and effects before they show, within a budget of pixels a frame.
    void DrawAhead(const DrawCommands& cmds);
    /// Scenery nearest first: which parts of which tiles show past the opaque ones in front.
    void PlanTiles(const DrawCommands& cmds);
    /// `keys`, if given, receives the keys of the tiles it draws.
    void PlanLayer(const ArtDraw& a, const Placement& p, std::vector<TileCopy>& out,
                   std::vector<std::string>* keys = nullptr);
    /// Finds the scenery that leads the frame and whether the backdrop shows it
    /// (its tiles are then not planned).
    void PlanBackdrop(const DrawCommands& cmds);
    /// Keeps the output as drawn so far: the still scenery, or with `whole` the frame.
    void KeepBackdrop(bool whole = false);
    /// A hash of everything that decides the frame's pixels: its commands and the output's size.
    uint64_t FrameLook(const DrawCommands& cmds, bool camera) const;
    /// Copies the kept frame, keeping what it shows from being given back.
    void ShowKeptFrame(const DrawCommands& cmds);
    TextureCache::Item* Tile(const ArtDraw& a, const Placement& p, int i, int j, bool drawn);
    void DrawGroup(const DrawCommands& cmds, size_t from, size_t to);
    /// A picture of `cmds` over `area` (output pixels), ready to keep.
    TextureCache::Item Make(const DrawCommands& cmds, const PixelRect& area);
    /// Make for the software renderer's large pictures: drawn in the texture's own pixels.
    TextureCache::Item MakeInPlace(const DrawCommands& cmds, const PixelRect& area);
    /// Copies a kept picture anchored at `origin`, stretched by `ratio`, turned by `rotation` degrees.
    void Copy(const TextureCache::Item& item, Vec2 origin, Vec2 ratio, float rotation, Color tint);
    /// A straight copy of a see-through picture, tinted or faded, with its top-left
    /// corner at (`x`, `y`) pixels, blended into the software frame as SDL blends it
    /// (several times faster than SDL's own per-pixel path); false when it cannot.
    bool BlendCopy(const TextureCache::Item& item, int x, int y, Color tint);
    void NoteUnit(float unit);
    size_t Budget() const;
    // Output pixels already hidden by opaque scenery planned in front.
    bool Hidden(const PixelRect& r) const;
    void Hide(const PixelRect& r);

    std::unique_ptr<Native> native_;
    StagePainter stage_;
    UiPainter ui_;
    DrawCommands cmds_;
    DrawCommands scratch_;  // what a picture is drawn from
    DrawCommands direct_;   // art drawn without a picture
    UiRect view_;           // the stage's part of the output, pixels
    PixelRect viewPixels_;  // and in whole pixels
    bool caching_ = true;
    bool ownCopies_ = true;
    size_t budget_ = 0;
    float cacheUnit_ = 0;   // pixels per world unit the pictures are made at
    uint32_t mark_ = 0;     // and the mark their keys carry
    std::vector<Scale> earlier_;  // earlier scales still kept, newest first
    int remakeLeft_ = 0;    // pictures that may still be made this frame in place of stand-ins
    bool stoodIn_ = false;  // an earlier scale's picture showed this frame
    bool staleScenery_ = false;  // and some of it in the scenery
    // Art drawn last frame and this one, by entry, size and angle: what stays so is made exactly.
    std::unordered_set<std::string> seenLast_, seenNow_;
    float lastUnit_ = 0;
    int steadyFrames_ = 0;
    uint64_t unitFrame_ = 0;
    int prefetchLeft_ = 0;  // tiles beyond the view that may still be made this frame
    std::vector<std::vector<TileCopy>> tilePlan_;  // per art draw of the frame
    std::vector<Placement> placements_;            // and where it goes
    std::vector<char> tiled_;                      // per art draw: planned as tiles (2: in the backdrop)
    // The scenery drawn first, before anything else: its look and whether the backdrop holds it.
    uint64_t backdropLook_ = 0, lastLook_ = 0;
    size_t backdropSteps_ = 0;                     // steps of the frame the scenery takes
    bool backdropShown_ = false;                   // this frame copies the backdrop
    bool backdropStill_ = false;                   // the scenery looks as it did last frame
    std::vector<char> inBackdrop_;                 // per art draw: part of that scenery
    // The whole frame: this one's look, last frame's, and the kept one's (0: the backdrop holds scenery only).
    uint64_t frameLook_ = 0, lastFrameLook_ = 0, keptFrameLook_ = 0;
    std::vector<std::string> frameKeys_, backdropKeys_;  // its tiles this frame, and the backdrop's
    std::vector<uint64_t> hidden_;                 // a bit per output pixel
    int hiddenWords_ = 0, hiddenRows_ = 0;
    uint64_t made_ = 0, ahead_ = 0, reused_ = 0, rebuilds_ = 0, stillFrames_ = 0, standIns_ = 0, frozenFrames_ = 0, ownCopied_ = 0;
    size_t lastTriangles_ = 0;
};

}  // namespace eng
