#pragma once
// Draws nothing: the renderer of headless runs and tests. It counts frames,
// so a test can tell the app drew.

#include "engine/render/Renderer.h"

namespace eng {

class NullRenderer final : public Renderer {
public:
    NullRenderer(int width = 1280, int height = 720) : width_(width), height_(height) {}

    void Draw(World&, const FrameInfo&) override { ++frames_; }
    void Present() override {}
    /// Always false: there are no pixels.
    bool SaveScreenshot(const std::string& file, std::string& error) override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    std::string Name() const override { return "null"; }

    int FramesDrawn() const { return frames_; }

private:
    int width_, height_;
    int frames_ = 0;
};

}  // namespace eng
