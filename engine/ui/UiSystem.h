#pragma once
// Pointer and scripted input for the screen-space widgets of a world, and
// their draw order. It reads no game time, so it works at time scale 0; the
// app calls it after each frame (window events, or the input script's clicks).
//
// Draw order is hierarchy order: roots in creation order, each entity before
// its children, children in sibling order. Later is on top, so hit tests walk
// it backwards.

#include <string_view>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiClickError.h"

namespace eng {

class World;

class UiSystem {
public:
    explicit UiSystem(World& world) : world_(world) {}

    /// Every widget (entity with a RectTransform) active in the scene, in draw order.
    std::vector<RectTransform*> DrawOrder() const;
    /// The buttons and toggles that are active and enabled, in draw order.
    std::vector<Selectable*> ActiveSelectables() const;

    /// Presses the one active button (or toggle) named `entityName`, as a click
    /// on it would. Returns false if it is not interactable (nothing happens).
    /// Throws UiClickError when no active button has the name, or several do.
    bool Click(std::string_view entityName);

    // Pointer, in window pixels (top-left origin) of a `width` x `height` window.
    /// The widget that would take a click at `point`: the topmost pointer target
    /// (an interactable button or toggle, or an Image with raycastTarget), then
    /// the nearest button or toggle on it or above it. nullptr when the point
    /// hits nothing, or a target with no pressable widget (a panel over buttons).
    Selectable* HitTest(Vec2 point, int width, int height) const;
    void PointerDown(Vec2 point, int width, int height);
    /// Clicks the widget if the pointer went down on it and comes up on it
    /// while it can still be pressed; returns it, or nullptr.
    Selectable* PointerUp(Vec2 point, int width, int height);
    /// The widget the pointer went down on, for drawing it pressed.
    Selectable* Pressed() const { return pressed_.Get(); }

    // Confirm (a gamepad's A), for players with no pointer.
    /// The screen's default button: the first pressable widget, in draw order,
    /// drawn after the topmost pointer target that covers the whole reference
    /// screen (a menu's, a result screen's or a title page's backdrop) and
    /// not hidden under a later one. nullptr when no such screen shows, as in
    /// play, where the HUD is for pointers only.
    Selectable* DefaultButton() const;
    /// Presses the default button; returns it, or nullptr when there is none.
    Selectable* Submit();

private:
    World& world_;
    Ref<Selectable> pressed_;
};

}  // namespace eng
