/*
 * Turns finger and mouse events into stick axes and held keys, and draws the controls that take
 * them. Handle converts an event to a window point and passes it to Down, Move or Up, which keep
 * one entry per finger in touches_; Poll and BuildOverlay then read that list. A touch belongs to
 * the control it started on until release. Hit tests and drawing both take positions from Layout
 * and StickCentre, so a change of growth, size or hand moves them together.
 */
#include "engine/input/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputFrame.h"
#include "engine/input/SdlEvent.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiViewport.h"

namespace eng {

namespace {

// The stick takes any touch that starts in the lower left part of the screen.
bool InStickZone(Vec2 ref) { return ref.x < 560 && ref.y > 260; }

constexpr Vec2 kReference{1280, 720};
constexpr float kKnobRadius = 46;

// The corner a control grows away from: the stick's lower left, the
// buttons' right-hand corner on their half of the screen.
Vec2 Anchor(Vec2 centre) {
    if (centre.x < kReference.x * 0.5f) return {0, kReference.y};
    return {kReference.x, centre.y < kReference.y * 0.5f ? 0.0f : kReference.y};
}

// Scales the distance to the corner, so a control grows inwards, away from the screen's edges. The
// pause button at {1226, 56} is {-54, 56} from its corner {1280, 0}; a growth of 1.5 makes that
// {-81, 84} and puts it at {1199, 84}.
Vec2 Grown(Vec2 centre, float growth) {
    const Vec2 a = Anchor(centre);
    return a + (centre - a) * growth;
}

constexpr long long kMouseFinger = -1;

// Left-handed players get the stick on the right and the buttons on the left.
Vec2 Side(Vec2 p, bool leftHanded) { return leftHanded ? Vec2{kReference.x - p.x, p.y} : p; }

}  // namespace

// The order matters: Touch::button is an index into this list, and Layout keeps the same order, so
// one index finds both the key and the drawn spot.
const std::vector<TouchControls::ButtonSpot>& TouchControls::Buttons() {
    static const std::vector<ButtonSpot> spots{
        {Key::J, {1160, 612}, 64, "J"},
        {Key::K, {1028, 648}, 54, "K"},
        {Key::L, {1178, 470}, 50, "L"},
        {Key::LeftShift, {1036, 520}, 48, "RUN"},
        {Key::Escape, {1226, 56}, 34, "II"},
    };
    return spots;
}

bool TouchControls::ShownByDefault(std::string_view platform, bool touchScreen) {
    return touchScreen || platform == "Android" || platform == "iOS";
}

void TouchControls::FitToDisplay(float dpi, int pixelWidth, int pixelHeight) {
    if (!(dpi > 0) || pixelWidth <= 0 || pixelHeight <= 0) return;
    const float pixelsPerReference =
        std::min(static_cast<float>(pixelWidth) / kReference.x, static_cast<float>(pixelHeight) / kReference.y);
    const float mmPerReference = pixelsPerReference / dpi * 25.4f;
    float smallest = kStickRadius;
    for (const ButtonSpot& b : Buttons()) smallest = std::min(smallest, b.radius);
    // A 2400x1080 output at 400 dpi has 1.5 pixels, or about 0.095 mm, to a reference pixel. The
    // smallest button, radius 34, is then about 6.48 mm across, so the layout grows by 9 / 6.48,
    // about 1.39. The lower bound of 1 keeps large screens from shrinking it.
    growth_ = std::clamp(kMinButtonMm / (2 * smallest * mmPerReference), 1.0f, kMaxGrowth);
}

std::vector<TouchControls::ButtonSpot> TouchControls::Layout() const {
    std::vector<ButtonSpot> spots = Buttons();
    // Growing comes before mirroring because Anchor picks its corner from the right-handed
    // position.
    for (ButtonSpot& b : spots) {
        // The pause button stays in its corner for either hand.
        b.centre = b.key == Key::Escape ? Grown(b.centre, Scale()) : Side(Grown(b.centre, Scale()), leftHanded);
        b.radius *= Scale();
    }
    return spots;
}

Vec2 TouchControls::StickCentre() const { return Side(Grown(kStickCentre, Scale()), leftHanded); }

void TouchControls::Down(long long finger, Vec2 point, int width, int height) {
    const Vec2 ref = UiViewport::Letterbox(width, height).ToReference(point);
    // A second press with the same id replaces the first, so a finger holds one control at most.
    Up(finger);
    const auto spots = Layout();
    for (size_t i = 0; i < spots.size(); ++i) {
        // A little slack around each button: thumbs are wide.
        if ((ref - spots[i].centre).Magnitude() <= spots[i].radius * 1.2f) {
            touches_.push_back({finger, static_cast<int>(i), ref});
            return;
        }
    }
    const bool onStick = (ref - StickCentre()).Magnitude() <= StickRadius() * 1.2f;
    // Mirroring is its own inverse, so Side also brings a left-handed touch back to the side
    // InStickZone is written for.
    if (!onStick && !InStickZone(Side(ref, leftHanded))) return;
    if (!onStick && ui && ui->HitTest(point, width, height)) return;
    touches_.push_back({finger, -1, ref});
}

void TouchControls::Move(long long finger, Vec2 point, int width, int height) {
    // The button index stays as it was, so a thumb that slides off a button still holds it. An
    // unknown finger changes nothing.
    for (Touch& t : touches_)
        if (t.finger == finger) t.reference = UiViewport::Letterbox(width, height).ToReference(point);
}

void TouchControls::Up(long long finger) {
    std::erase_if(touches_, [&](const Touch& t) { return t.finger == finger; });
}

Vec2 TouchControls::Stick() const {
    for (const Touch& t : touches_) {
        if (t.button >= 0) continue;
        Vec2 d = (t.reference - StickCentre()) / StickRadius();
        d.y = -d.y;  // screen y grows downwards, the axis upwards
        const float m = d.Magnitude();
        // Leaving here also keeps the exact centre, where m is 0, from reaching the division by m
        // below.
        if (m <= kStickDeadZone) return {};
        // Rescales the travel past the dead zone to 0..1, so the axis starts from 0 instead of
        // jumping. At 66 of 110 pixels m is 0.6 and the strength (0.6 - 0.2) / 0.8 = 0.5; beyond
        // the rim it stays 1.
        const float k = std::min(1.0f, (m - kStickDeadZone) / (1 - kStickDeadZone)) / m;
        return d * k;
    }
    return {};
}

bool TouchControls::Handle(const PlatformEvent& pe, int width, int height) {
    if (!visible) return false;
    const SDL_Event& e = pe.sdl;
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 p{e.tfinger.x * static_cast<float>(width), e.tfinger.y * static_cast<float>(height)};
            const long long id = static_cast<long long>(e.tfinger.fingerId);
            // Taken before Up removes the entry, so the release of a held control is still
            // reported as taken.
            const bool mine = std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger == id; });
            if (e.type == SDL_FINGERDOWN) {
                Down(id, p, width, height);
                return std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger == id; });
            }
            if (e.type == SDL_FINGERMOTION) Move(id, p, width, height);
            else Up(id);
            return mine;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            const bool synthetic = (e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID;
            const Vec2 p = e.type == SDL_MOUSEMOTION ? Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}
                                                     : Vec2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            if (synthetic) return true;  // a finger's copy: the finger itself was handled above
            if (!mouseDrives) return false;
            const bool mine = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return t.finger == kMouseFinger; });
            if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
                Down(kMouseFinger, p, width, height);
                return std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return t.finger == kMouseFinger; });
            }
            if (e.type == SDL_MOUSEMOTION) Move(kMouseFinger, p, width, height);
            if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) Up(kMouseFinger);
            return mine;
        }
        default: return false;
    }
}

void TouchControls::Poll(InputFrame& into) {
    if (!visible) return;
    const Vec2 s = Stick();
    into.horizontal = s.x;
    into.vertical = s.y;
    for (const Touch& t : touches_)
        if (t.button >= 0) into.Hold(Buttons()[static_cast<size_t>(t.button)].key);
}

void TouchControls::BuildOverlay(ScreenOverlay& out, int width, int height) const {
    // Cleared before the visibility test, so hiding the controls leaves an empty overlay instead
    // of the last one drawn.
    out.mesh.Clear();
    out.labels.clear();
    if (!visible) return;
    const UiViewport vp = UiViewport::Letterbox(width, height);
    MeshBuilder mb(out.mesh);
    // Shapes are given in reference pixels and placed by this transform; labels are outside the
    // mesh, so they are converted one by one below.
    mb.transform = Affine::Translate({vp.x, vp.y}) * Affine::Scale({vp.scale, vp.scale});
    const float a = std::clamp(opacity, 0.0f, 1.0f);
    const Color rim{1, 1, 1, 0.35f * a}, fill{0.1f, 0.12f, 0.16f, 0.28f * a}, lit{1, 0.85f, 0.4f, 0.45f * a};
    // Stick: a base ring and the knob where the finger holds it.
    const Vec2 stick = StickCentre();
    const float travel = StickRadius(), knobRadius = kKnobRadius * Scale();
    mb.Ellipse(stick, {travel, travel}, Paint::Solid(fill));
    mb.Ring(stick, {travel, travel}, 4, rim);
    Vec2 knob = stick;
    for (const Touch& t : touches_)
        if (t.button < 0) {
            Vec2 d = t.reference - stick;
            if (d.Magnitude() > travel) d = d.Normalized() * travel;
            knob = stick + d;
        }
    mb.Ellipse(knob, {knobRadius, knobRadius}, Paint::Radial(knob, knobRadius, {1, 1, 1, 0.5f * a}, {1, 1, 1, 0.22f * a}));
    const auto spots = Layout();
    for (size_t i = 0; i < spots.size(); ++i) {
        const bool held = std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.button == static_cast<int>(i); });
        const ButtonSpot& b = spots[i];
        mb.Ellipse(b.centre, {b.radius, b.radius}, Paint::Solid(held ? lit : fill));
        mb.Ring(b.centre, {b.radius, b.radius}, 3, rim);
        ScreenLabel l;
        l.text = b.label;
        l.center = vp.ToWindow(b.centre);
        // A second character that is not the terminator marks a longer label, which gets smaller
        // text to fit: J is 64 * 0.8 = 51.2 reference pixels high, RUN 48 * 0.55 = 26.4.
        l.height = b.radius * (b.label[1] ? 0.55f : 0.8f) * vp.scale;
        l.color = {1, 1, 1, 0.7f * a};
        out.labels.push_back(l);
    }
}

}  // namespace eng
