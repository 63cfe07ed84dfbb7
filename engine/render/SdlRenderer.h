#pragma once
// The SDL renderer: replays a frame's triangles with SDL_RenderGeometry and
// its texts with SDL_ttf (DejaVu Sans and Sans Bold). It draws either into a
// window (Window makes it) or into an off-screen surface with the software
// rasteriser, which needs no display: headless screenshots use that.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/DrawCommands.h"
#include "engine/render/Renderer.h"
#include "engine/render/StagePainter.h"
#include "engine/render/UiPainter.h"

namespace eng {

class ArtLibrary;

class SdlRenderer final : public Renderer {
public:
    struct Native;  // the SDL objects, kept out of this header

    /// An off-screen `width` x `height` software renderer; nullptr (and `error`) when SDL fails.
    static std::unique_ptr<SdlRenderer> Offscreen(int width, int height, const ArtLibrary& art, std::string& error);
    /// A renderer for the SDL window with id `windowId`: accelerated unless
    /// `software`, falling back to software when that fails.
    static std::unique_ptr<SdlRenderer> ForWindow(uint32_t windowId, bool software, bool vsync,
                                                  const ArtLibrary& art, std::string& error);
    ~SdlRenderer() override;

    void Draw(World& world, const FrameInfo& info) override;
    void Present() override;
    bool SaveScreenshot(const std::string& file, std::string& error) override;
    int Width() const override;
    int Height() const override;
    std::string Name() const override;

    /// Clears to `background` and draws prepared commands (tools: the art sheet).
    void DrawPrepared(const DrawCommands& cmds, Color background);

    /// Triangles in the last frame (for the stats line).
    size_t LastTriangles() const { return lastTriangles_; }

private:
    SdlRenderer(std::unique_ptr<Native> native, const ArtLibrary& art);
    void Replay(const DrawCommands& cmds);
    void DrawText(const TextDraw& t);

    std::unique_ptr<Native> native_;
    StagePainter stage_;
    UiPainter ui_;
    DrawCommands cmds_;
    size_t lastTriangles_ = 0;
};

}  // namespace eng
