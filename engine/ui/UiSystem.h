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
#include "engine/ui/UiEvent.h"

namespace eng {

class Entity;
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

    // Focus, for keyboard and pad players. A menu, panel, result screen or
    // title page shows one focused widget; arrows, d-pad and stick move it in
    // the layout's directions, confirm presses it, back presses the screen's
    // cancel button (Button::cancel).
    /// The screen on top and its widgets a focus can reach, in draw order. The
    /// screen is the topmost pointer target (an Image) that covers the whole
    /// reference screen or holds pressable widgets; its widgets are those drawn
    /// after it that can be pressed and are not hidden under a later target.
    /// No screen in play, where the HUD is for pointers only.
    struct Scope {
        Entity* screen = nullptr;
        std::vector<Selectable*> widgets;
    };
    Scope FocusScope() const;
    /// The focused widget: the one focus last went to while it is on the
    /// screen on top, else the one it had when that screen was last on top,
    /// else the screen's first widget. nullptr when no screen shows.
    Selectable* Focused() const;
    /// The first widget of the screen on top (what focus starts on).
    Selectable* DefaultButton() const;
    void SetFocus(Selectable* widget);
    /// Moves focus to the nearest widget in that direction (a slider takes
    /// left and right itself); false when there is none.
    bool Navigate(NavDirection direction);
    /// Presses the focused widget; returns it, or nullptr when there is none.
    Selectable* Submit();
    /// Presses the screen's cancel button; false when it has none.
    bool Back();
    /// Forgets the focus of screens that have closed (once per frame).
    void ForgetClosedScreens();
    /// Tells `fn` of every widget pressed through the pointer (for recording).
    UiEvent<Selectable&>& OnPointerPress() { return onPointerPress_; }

private:
    Entity* ScreenOf(const Selectable* widget) const;
    /// HitTest over a draw order already walked.
    static Selectable* HitTestIn(const std::vector<RectTransform*>& order, Vec2 point, int width, int height);

    World& world_;
    Ref<Selectable> pressed_;
    Ref<Selectable> focus_;
    struct Remembered {
        Ref<Entity> screen;
        Ref<Selectable> widget;
    };
    std::vector<Remembered> remembered_;
    UiEvent<Selectable&> onPointerPress_;
};

}  // namespace eng
