#pragma once
// The UI's part of a frame, in the widgets' draw order (later on top), each
// rect letterboxed into the window: images and panels (an art image fitted
// into the rect, or a plain colour), sliders as a bar filled from the left,
// toggles as a box with a check, texts, and buttons drawn hovered, pressed
// or greyed when they cannot be pressed. Each widget's body is a group of
// the drawing (see DrawCommands), its text drawn after it.

#include "engine/render/ArtLibrary.h"
#include "engine/render/DrawCommands.h"
#include "engine/ui/UiViewport.h"

namespace eng {

class Selectable;
class UiSystem;

class UiPainter {
public:
    explicit UiPainter(const ArtLibrary& art) : art_(art) {}

    /// `hovered`: the widget under the mouse, or nullptr.
    void Paint(const UiSystem& ui, const UiViewport& view, const Selectable* hovered, DrawCommands& out);

private:
    const ArtLibrary& art_;
};

}  // namespace eng
