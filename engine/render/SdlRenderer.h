#pragma once
// The SDL renderer: replays a frame's draw list, its triangles with
// SDL_RenderGeometry and its texts with SDL_ttf (DejaVu Sans and Sans Bold).
// It draws either into a window (Window makes it) or into an off-screen
// surface with the software rasteriser, which needs no display: headless
// screenshots use that.
//
// With every layer off it is the plain renderer: each frame tessellated and
// drawn afresh. Beside it, layers that each keep one kind of work between
// frames, each with its own switch, all drawing the same pixels as the plain
// renderer:
// - PictureLayer: art and widgets drawn once into pictures and copied;
// - SceneryTiles: long still scenery in tiles, nothing hidden drawn or made;
// - KeptFrame: still scenery and an unchanged frame kept whole (software only).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawCommands.h"
#include "engine/render/Renderer.h"
#include "engine/render/StagePainter.h"
#include "engine/render/UiPainter.h"

namespace eng {

class ArtLibrary;
class KeptFrame;
class PictureLayer;
class SceneryTiles;
struct SdlTarget;

class SdlRenderer final : public Renderer {
public:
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
        uint64_t ownCopies = 0;     ///< straight copies made by the renderer itself, not SDL
        uint64_t standIns = 0;  ///< pictures (or layers of tiles) drawn from an earlier scale, their own not made yet
        size_t earlierScales = 0;  ///< earlier scales whose pictures are kept to stand in
        float unit = 0;       ///< pixels per world unit the stage's pictures are made at
    };

    /// Which layers keep work between frames.
    struct Layers {
        bool pictures = true;  ///< art and widgets from kept pictures
        bool tiles = true;     ///< long scenery in tiles, hidden parts skipped
        bool kept = true;      ///< still scenery and unchanged frames kept whole
    };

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
    std::string CacheSummary() const override;

    /// Clears to `background` and draws prepared commands (tools: the art sheet).
    void DrawPrepared(const DrawCommands& cmds, Color background);

    /// Switches layers on and off (all on by default); one switched off gives back what it kept.
    void SetLayers(Layers on);
    Layers LayersOn() const { return layers_; }
    /// Every layer on (the default), or none: each frame tessellated afresh.
    void SetCaching(bool on) { SetLayers(on ? Layers{} : Layers{false, false, false}); }
    /// Make straight copies into the software frame ourselves (the default), or leave every copy to SDL (to check ours against).
    void SetOwnCopies(bool on);
    /// Most bytes of pictures kept between frames; 0 (the default) follows the
    /// output size: four screens' worth, at least 16 MB.
    void SetCacheBudget(size_t bytes);
    CacheStats Cache() const;
    /// Gives a new size to an off-screen renderer (what a window resize is to a
    /// window's); false, with a reason, for a window's renderer or when SDL fails.
    bool Resize(int width, int height, std::string& error);

    /// Triangles in the last frame (for the stats line).
    size_t LastTriangles() const { return lastTriangles_; }

private:
    explicit SdlRenderer(std::unique_ptr<SdlTarget> target, const ArtLibrary& art);
    /// Replays `cmds` through the layers switched on; `fresh`: a stage frame, the kept view taking part.
    void Replay(const DrawCommands& cmds, bool fresh);
    void DrawText(const TextDraw& t);
    /// Clears and replays the frame's commands.
    void DrawFresh(bool camera);
    void DrawArt(const ArtDraw& a, size_t index);
    /// Tessellates `a` and draws its triangles.
    void DrawArtDirect(const ArtDraw& a);
    /// Gives back every texture and forgets what they held; the next frame is drawn afresh.
    void DropKept();

    // The target goes last: the layers' textures go before their renderer.
    std::unique_ptr<SdlTarget> target_;
    std::unique_ptr<PictureLayer> pictures_;
    std::unique_ptr<SceneryTiles> tiles_;
    std::unique_ptr<KeptFrame> kept_;
    Layers layers_;
    StagePainter stage_;
    UiPainter ui_;
    DrawCommands cmds_;
    DrawCommands direct_;  // art drawn without a picture
    size_t lastTriangles_ = 0;
};

}  // namespace eng
