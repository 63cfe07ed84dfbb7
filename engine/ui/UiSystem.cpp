/*
 * Turns pointer positions, scripted click names and navigation requests into presses on selectable
 * widgets. Each operation starts from a fresh walk of the active hierarchy in draw order: hit
 * tests read it backwards, and FocusScope cuts it down to the topmost screen and its reachable
 * widgets. Nothing of that walk is cached, so screens may open or close between calls. What lasts
 * is the pressed widget, the current focus and one remembered focus per screen, all looked up
 * again on use. PointerDown must come before PointerUp, which presses only if both hit the same
 * widget.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiViewport.h"

namespace eng {

namespace {

template <class Fn>
void Walk(Entity& e, Fn& fn) {
    // Returning before the children leaves out the whole subtree of an inactive entity.
    if (!e.ActiveInHierarchy()) return;
    fn(e);
    for (Entity* c : e.transform().Children()) Walk(*c, fn);
}

// Active entities in hierarchy order, under the roots that hold a T: the
// street's fighters and props hold no widgets and are not walked.
template <class T, class Fn>
void WalkActiveHolding(World& world, Fn&& fn) {
    std::vector<Entity*> roots;
    world.ForEachBehaviour<T>([&](T& b) {
        Entity* e = &b.entity();
        if (!e->ActiveInHierarchy()) return;
        while (Entity* p = e->transform().Parent()) e = p;
        roots.push_back(e);
    });
    // Three widgets under one root push it three times. Sorting gives draw order and also puts the
    // duplicates side by side, which unique needs; otherwise that root would be walked three
    // times.
    std::sort(roots.begin(), roots.end(), [](Entity* a, Entity* b) { return a->CreationOrder() < b->CreationOrder(); });
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    for (Entity* r : roots) Walk(*r, fn);
}

Selectable* ActiveSelectableOn(const Entity& e) {
    const TypeId want = BehaviourTypes::Of<Selectable>();
    for (const auto& b : e.Behaviours())
        if (Selectable* s = b->As<Selectable>(want); s && s->IsActiveAndEnabled()) return s;
    return nullptr;
}

bool HasPointerImage(const Entity& e) {
    const TypeId want = BehaviourTypes::Of<Image>();
    for (const auto& b : e.Behaviours())
        if (Image* img = b->As<Image>(want); img && img->raycastTarget && img->IsActiveAndEnabled()) return true;
    return false;
}

bool CoversTheScreen(const RectTransform& rt) {
    const UiRect r = rt.ReferenceRect();
    return r.x <= 0 && r.y <= 0 && r.Right() >= UiViewport::kReferenceWidth && r.Bottom() >= UiViewport::kReferenceHeight;
}

// A selectable that is not interactable lets the point through to what lies below, unless its
// entity also has a raycast Image.
bool IsPointerTarget(const Entity& e) {
    if (Selectable* s = ActiveSelectableOn(e); s && s->interactable) return true;
    return HasPointerImage(e);
}

}  // namespace

std::vector<RectTransform*> UiSystem::DrawOrder() const {
    std::vector<RectTransform*> out;
    WalkActiveHolding<RectTransform>(world_, [&](Entity& e) {
        if (auto* rt = e.Get<RectTransform>()) out.push_back(rt);
    });
    return out;
}

std::vector<Selectable*> UiSystem::ActiveSelectables() const {
    std::vector<Selectable*> out;
    WalkActiveHolding<Selectable>(world_, [&](Entity& e) {
        for (Selectable* s : e.GetAll<Selectable>())
            if (s->IsActiveAndEnabled()) out.push_back(s);
    });
    return out;
}

bool UiSystem::Click(std::string_view entityName) {
    Selectable* found = nullptr;
    int count = 0;
    for (Selectable* s : ActiveSelectables())
        if (s->entity().Name() == entityName) {
            // Two widgets on one entity are still one button to click.
            if (found && &found->entity() == &s->entity()) continue;
            found = s;
            ++count;
        }
    if (count != 1) throw UiClickError(std::string(entityName), count);
    // Focus moves before the press, because the press may close the screen and take the widget out
    // of scope. A widget outside the top screen leaves focus where it was.
    if (ScreenOf(found)) SetFocus(found);  // as a pointer's click: keys go on from there
    return found->Press();
}

Selectable* UiSystem::HitTest(Vec2 point, int width, int height) const { return HitTestIn(DrawOrder(), point, width, height); }

Selectable* UiSystem::HitTestIn(const std::vector<RectTransform*>& order, Vec2 point, int width, int height) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Entity& e = (*it)->entity();
        if (!IsPointerTarget(e) || !(*it)->Contains(point, width, height)) continue;
        // The topmost target takes the hit; it presses the nearest widget on or above it.
        for (Entity* at = &e; at; at = at->transform().Parent())
            if (Selectable* s = ActiveSelectableOn(*at)) return s->CanPress() ? s : nullptr;
        // An Image with no widget on or above it still ends the search, so it shields everything
        // drawn beneath it.
        return nullptr;
    }
    return nullptr;
}

// Works in three passes: collect the ancestors of pressable widgets, find the topmost screen from
// the back, then gather the widgets drawn from there on.
UiSystem::Scope UiSystem::FocusScope() const {
    const std::vector<RectTransform*> order = DrawOrder();
    // Which entities hold a pressable widget, at any depth.
    std::vector<Entity*> holders;
    for (const RectTransform* rt : order) {
        Selectable* s = ActiveSelectableOn(rt->entity());
        if (!s || !s->CanPress()) continue;
        // Starts at the parent, so a button's own raycast Image does not make that button a
        // screen.
        for (Entity* at = rt->entity().transform().Parent(); at; at = at->transform().Parent()) holders.push_back(at);
    }
    auto holds = [&](Entity& e) { return std::find(holders.begin(), holders.end(), &e) != holders.end(); };
    Scope scope;
    // Stays at the end when no screen is found, so the last loop does not run and the scope comes
    // back empty.
    size_t from = order.size();
    for (size_t i = order.size(); i-- > 0;) {
        Entity& e = order[i]->entity();
        // A covering Image counts even with no widgets, so a full-screen panel takes focus away
        // from the menus below it.
        if (HasPointerImage(e) && (CoversTheScreen(*order[i]) || holds(e))) {
            scope.screen = &e;
            from = i;
            break;
        }
    }
    // Reference pixels are the window pixels of a 1280x720 window.
    constexpr int w = static_cast<int>(UiViewport::kReferenceWidth), h = static_cast<int>(UiViewport::kReferenceHeight);
    for (size_t i = from; i < order.size(); ++i) {
        Selectable* s = ActiveSelectableOn(order[i]->entity());
        // The widget must win a hit test at its own centre; one covered there is left out even if
        // its edges still show.
        if (s && s->CanPress() && HitTestIn(order, order[i]->ReferenceRect().Center(), w, h) == s) scope.widgets.push_back(s);
    }
    return scope;
}

Entity* UiSystem::ScreenOf(const Selectable* widget) const {
    const Scope scope = FocusScope();
    return std::find(scope.widgets.begin(), scope.widgets.end(), widget) != scope.widgets.end() ? scope.screen : nullptr;
}

Selectable* UiSystem::Focused() const {
    const Scope scope = FocusScope();
    if (scope.widgets.empty()) return nullptr;
    auto in = [&](Selectable* s) { return s && std::find(scope.widgets.begin(), scope.widgets.end(), s) != scope.widgets.end(); };
    // Focus left on a lower screen fails this test, so a dialog opening over a menu starts on its
    // own widget, and the menu's remembered one returns when the dialog closes.
    if (in(focus_.Get())) return focus_.Get();
    for (const Remembered& r : remembered_)
        if (r.screen.Get() == scope.screen && in(r.widget.Get())) return r.widget.Get();
    return scope.widgets.front();
}

Selectable* UiSystem::DefaultButton() const {
    const Scope scope = FocusScope();
    return scope.widgets.empty() ? nullptr : scope.widgets.front();
}

void UiSystem::SetFocus(Selectable* widget) {
    focus_ = widget;
    Entity* screen = ScreenOf(widget);
    if (!screen) return;
    // Keeps one entry per screen. Focused takes the first match, so an older entry left here would
    // win over the new one.
    std::erase_if(remembered_, [&](const Remembered& r) { return r.screen.Get() == screen; });
    remembered_.push_back({Ref<Entity>(screen), Ref<Selectable>(widget)});
}

void UiSystem::ForgetClosedScreens() {
    if (Selectable* f = focus_.Get(); f && !f->IsActiveAndEnabled()) focus_ = nullptr;
    // A screen that is merely covered is still active and keeps its entry; a closed one starts
    // afresh when reopened.
    std::erase_if(remembered_, [](const Remembered& r) {
        Entity* e = r.screen.Get();
        return !e || !e->ActiveInHierarchy();
    });
}

bool UiSystem::Navigate(NavDirection d) {
    Selectable* from = Focused();
    if (!from) return false;
    // The widget gets the direction first, and focus stays put if it uses it.
    if (from->Move(d)) return true;
    const auto* fromRect = from->entity().Get<RectTransform>();
    if (!fromRect) return false;
    const UiRect a = fromRect->ReferenceRect();
    const Vec2 c = a.Center();
    // Along: how far ahead in the direction; across: how far off its line.
    // A widget counts only if it lies ahead of the focused one's edge.
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : FocusScope().widgets) {
        const auto* rt = s->entity().Get<RectTransform>();
        if (s == from || !rt) continue;
        const UiRect b = rt->ReferenceRect();
        const Vec2 p = b.Center();
        float along = 0, across = 0;
        bool ahead = false;
        // The one-pixel slack admits touching neighbours: with the focused right edge at 200, a
        // widget starting at 199 is ahead. One that overlaps more still counts if its centre is
        // past 200.
        switch (d) {
            case NavDirection::Left: ahead = b.Right() <= a.x + 1 || p.x < a.x; along = c.x - p.x; across = p.y - c.y; break;
            case NavDirection::Right: ahead = b.x >= a.Right() - 1 || p.x > a.Right(); along = p.x - c.x; across = p.y - c.y; break;
            case NavDirection::Up: ahead = b.Bottom() <= a.y + 1 || p.y < a.y; along = c.y - p.y; across = p.x - c.x; break;
            case NavDirection::Down: ahead = b.y >= a.Bottom() - 1 || p.y > a.Bottom(); along = p.y - c.y; across = p.x - c.x; break;
        }
        if (!ahead || along <= 0) continue;
        // Sideways distance costs double: 100 ahead and in line scores 100, while 60 ahead and 30
        // off scores 120 and loses. On a tie the earlier in draw order stays.
        const float score = along + 2 * std::fabs(across);
        if (!best || score < bestScore) best = s, bestScore = score;
    }
    if (!best) return false;
    SetFocus(best);
    return true;
}

Selectable* UiSystem::Submit() {
    Selectable* s = Focused();
    if (!s) return nullptr;
    SetFocus(s);  // remembered for when this screen is on top again
    return s->Press() ? s : nullptr;
}

bool UiSystem::Back() {
    for (Selectable* s : FocusScope().widgets)
        if (auto* b = s->As<Button>(); b && b->cancel) return b->Press();
    return false;
}

void UiSystem::PointerDown(Vec2 point, int width, int height) { pressed_ = HitTest(point, width, height); }

Selectable* UiSystem::PointerUp(Vec2 point, int width, int height) {
    Selectable* down = pressed_.Get();
    // Cleared before any return, so a release ends the press whatever comes of it.
    pressed_ = nullptr;
    if (!down || HitTest(point, width, height) != down) return nullptr;
    if (const auto* rt = down->entity().Get<RectTransform>()) {
        const UiRect r = rt->ScreenRect(width, height);
        // Passes the point as a fraction of the widget's rectangle: x 300 on one starting at 200
        // and 400 wide gives 0.25. It precedes Press so the widget has the position by then.
        if (r.width > 0 && r.height > 0) down->PointAt({(point.x - r.x) / r.width, (point.y - r.y) / r.height});
    }
    if (!down->Press()) return nullptr;
    if (ScreenOf(down)) SetFocus(down);  // keys and pads go on from where the pointer was
    // Reached only by accepted pointer presses; Click and Submit do not notify these listeners.
    onPointerPress_.Invoke(*down);
    return down;
}

}  // namespace eng
