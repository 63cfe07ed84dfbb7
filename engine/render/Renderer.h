#pragma once
// Draws frames of a world: the stage through its main camera in draw-list
// order, then its screen-space UI, then overlays (the touch controls), all
// letterboxed at 16:9. SdlRenderer draws with SDL (a window, or an off-screen
// surface for screenshots); NullRenderer draws nothing (headless runs).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace eng {

class UiSystem;
class World;

/// A label drawn over everything, in output pixels.
struct ScreenLabel {
    std::string text;
    Vec2 center;
    float height = 20;  ///< pixels
    Color color{1, 1, 1, 1};
    bool bold = true;
};

/// Shapes in output pixels drawn over the UI (touch controls).
struct ScreenOverlay {
    Mesh mesh;
    std::vector<ScreenLabel> labels;
};

/// What a frame shows besides the world.
struct FrameInfo {
    const UiSystem* ui = nullptr;         ///< widgets, drawn over the stage
    std::optional<Vec2> pointer;          ///< output pixels of the mouse, for hovered buttons
    const ScreenOverlay* overlay = nullptr;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Draws one frame (not shown until Present).
    virtual void Draw(World& world, const FrameInfo& info) = 0;
    /// Shows the frame drawn (a window flips; off-screen does nothing).
    virtual void Present() = 0;
    /// Writes the frame drawn last as a PNG. False, with a reason, when it cannot.
    virtual bool SaveScreenshot(const std::string& file, std::string& error) = 0;

    /// Output size in pixels (a high-DPI window has more pixels than points).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// "software", "opengl", ..., or "null".
    virtual std::string Name() const = 0;

    /// The device or its render targets were lost (SDL_RENDER_DEVICE_RESET,
    /// SDL_RENDER_TARGETS_RESET): every texture and kept picture is remade, so
    /// the next frame looks as the one before.
    virtual void DeviceReset() {}
    /// Memory is short (SDL_APP_LOWMEMORY): kept pictures are let go; they are
    /// made again as they are needed.
    virtual void ReleaseCaches() {}
    /// What the renderer kept between frames and made, for --stats; empty when it keeps nothing.
    virtual std::string CacheSummary() const { return {}; }
};

}  // namespace eng
