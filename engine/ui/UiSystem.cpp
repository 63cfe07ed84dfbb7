#include "engine/ui/UiSystem.h"

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiViewport.h"

namespace eng {

namespace {

template <class Fn>
void Walk(Entity& e, Fn& fn) {
    if (!e.ActiveInHierarchy()) return;
    fn(e);
    for (Entity* c : e.transform().Children()) Walk(*c, fn);
}

// Active entities in hierarchy order.
template <class Fn>
void WalkActive(World& world, Fn&& fn) {
    std::vector<Entity*> roots;
    world.ForEachEntity([&](Entity& e) {
        if (!e.transform().Parent()) roots.push_back(&e);
    });
    for (Entity* r : roots) Walk(*r, fn);
}

Selectable* ActiveSelectableOn(const Entity& e) {
    for (Selectable* s : e.GetAll<Selectable>())
        if (s->IsActiveAndEnabled()) return s;
    return nullptr;
}

bool CoversTheScreen(const RectTransform& rt) {
    const UiRect r = rt.ReferenceRect();
    return r.x <= 0 && r.y <= 0 && r.Right() >= UiViewport::kReferenceWidth && r.Bottom() >= UiViewport::kReferenceHeight;
}

bool IsPointerTarget(const Entity& e) {
    if (Selectable* s = ActiveSelectableOn(e); s && s->interactable) return true;
    for (Image* img : e.GetAll<Image>())
        if (img->raycastTarget && img->IsActiveAndEnabled()) return true;
    return false;
}

}  // namespace

std::vector<RectTransform*> UiSystem::DrawOrder() const {
    std::vector<RectTransform*> out;
    WalkActive(world_, [&](Entity& e) {
        if (auto* rt = e.Get<RectTransform>()) out.push_back(rt);
    });
    return out;
}

std::vector<Selectable*> UiSystem::ActiveSelectables() const {
    std::vector<Selectable*> out;
    WalkActive(world_, [&](Entity& e) {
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
    return found->Press();
}

Selectable* UiSystem::HitTest(Vec2 point, int width, int height) const {
    const std::vector<RectTransform*> order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Entity& e = (*it)->entity();
        if (!IsPointerTarget(e) || !(*it)->Contains(point, width, height)) continue;
        // The topmost target takes the hit; it presses the nearest widget on or above it.
        for (Entity* at = &e; at; at = at->transform().Parent())
            if (Selectable* s = ActiveSelectableOn(*at)) return s->CanPress() ? s : nullptr;
        return nullptr;
    }
    return nullptr;
}

Selectable* UiSystem::DefaultButton() const {
    const std::vector<RectTransform*> order = DrawOrder();
    size_t screen = order.size();
    for (size_t i = order.size(); i-- > 0;)
        if (IsPointerTarget(order[i]->entity()) && CoversTheScreen(*order[i])) {
            screen = i;
            break;
        }
    // Reference pixels are the window pixels of a 1280x720 window.
    constexpr int w = static_cast<int>(UiViewport::kReferenceWidth), h = static_cast<int>(UiViewport::kReferenceHeight);
    for (size_t i = screen; i < order.size(); ++i) {
        Selectable* s = ActiveSelectableOn(order[i]->entity());
        if (s && s->CanPress() && HitTest(order[i]->ReferenceRect().Center(), w, h) == s) return s;
    }
    return nullptr;
}

Selectable* UiSystem::Submit() {
    Selectable* s = DefaultButton();
    return s && s->Press() ? s : nullptr;
}

void UiSystem::PointerDown(Vec2 point, int width, int height) { pressed_ = HitTest(point, width, height); }

Selectable* UiSystem::PointerUp(Vec2 point, int width, int height) {
    Selectable* down = pressed_.Get();
    pressed_ = nullptr;
    if (!down || HitTest(point, width, height) != down) return nullptr;
    return down->Press() ? down : nullptr;
}

}  // namespace eng
