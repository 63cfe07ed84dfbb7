/*
 * Turns the UI's draw order into drawing commands, one widget at a time. For each rect it maps the
 * reference rect into the window, works out one look from the widget's selectable state, and lets
 * that look shift, shade or fade what is drawn. The body goes out as one group, in the order focus
 * ring, images, fallback button, slider, toggle, and the text follows outside the group. Later
 * pieces cover earlier ones, so the order of the blocks matters.
 */
#include "engine/render/UiPainter.h"

#include <algorithm>

#include "engine/render/ArtPainter.h"
#include "engine/render/MeshBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// Scales the colour but not the alpha, capping each channel at 1: 0.9 shaded by 1.18 gives 1.062,
// stored as 1.
Color Shade(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

// The first active and enabled selectable wins. A switched-off one counts as none, so its widget
// gets square corners, no state look and no fallback body.
const Selectable* SelectableOn(const Entity& e) {
    for (const Selectable* s : e.GetAll<Selectable>())
        if (s->IsActiveAndEnabled()) return s;
    return nullptr;
}

// How a button or toggle looks in its state: pressed darker and a little
// lower, hovered lighter, unpressable faded.
struct Look {
    float shade = 1;
    float alpha = 1;
    float drop = 0;  // pixels down
};

// The checks go by priority: a widget that cannot be pressed only fades, even under the mouse, and
// a pressed one stays dark although it is hovered too.
Look LookOf(const Selectable* s, const UiSystem& ui, const Selectable* hovered, float scale) {
    Look l;
    if (!s) return l;
    if (!s->CanPress()) {
        l.alpha = 0.45f;
        return l;
    }
    if (ui.Pressed() == s) {
        l.shade = 0.72f;
        l.drop = 2 * scale;
    } else if (hovered == s) {
        l.shade = 1.18f;
    }
    return l;
}

void Box(DrawCommands& out, const UiRect& r, float radius, Color c) {
    MeshBuilder mb(out.mesh);
    mb.RoundedRect({r.x, r.y}, {r.Right(), r.Bottom()}, radius, Paint::Solid(c));
}

}  // namespace

void UiPainter::Paint(const UiSystem& ui, const UiViewport& vp, const Selectable* hovered, DrawCommands& out) {
    ArtPainter painter(out);
    const Selectable* focused = ui.Focused();
    for (const RectTransform* rt : ui.DrawOrder()) {
        const Entity& e = rt->entity();
        UiRect r = vp.ToWindow(rt->ReferenceRect());
        const Selectable* sel = SelectableOn(e);
        Look look = LookOf(sel, ui, hovered, vp.scale);
        // Focus brightens only a look that nothing else has shaded, so pressed (0.72) and hovered
        // (1.18) keep their own shade.
        if (sel && sel == focused && look.shade == 1) look.shade = 1.15f;
        // Moved before anything is drawn, so ring, body and text sink together.
        r.y += look.drop;
        const float round = sel ? 10 * vp.scale : 0;

        // The widget's body is one group: kept as a picture until it changes.
        out.BeginGroup();
        if (sel && sel == focused) {
            // Keyboard and pad players see where they are: a ring round the widget.
            const float g = 5 * vp.scale;
            MeshBuilder mb(out.mesh);
            mb.Polyline({{r.x - g, r.y - g}, {r.Right() + g, r.y - g}, {r.Right() + g, r.Bottom() + g}, {r.x - g, r.Bottom() + g}},
                        std::max(2.0f, 3 * vp.scale), sel->focusColor, true);
        }
        // Set by any enabled image, even one that falls back to a plain box; disabled images leave
        // it false.
        bool drewBody = false;
        for (const Image* img : e.GetAll<Image>()) {
            if (!img->Enabled()) continue;
            Color c = Shade(img->color, look.shade);
            c.a *= look.alpha;
            drewBody = true;
            const ArtLibrary::Resolved art = img->image.name.empty() ? ArtLibrary::Resolved{} : art_.Find(img->image.name);
            // No name, no art found or art with empty bounds: the rect is filled with the image's
            // colour instead.
            if (!art || art.entry->bounds.Empty()) {
                Box(out, r, round, c);
                continue;
            }
            // The art's bounds stretched over the rect (art is y-up, the screen y-down).
            const ArtBounds& b = art.entry->bounds;
            const Vec2 size = b.max - b.min;
            ArtDrawState st;
            // Applied right to left: the bounds' minimum goes to the origin, the size is scaled
            // with y flipped, and the result hangs from the rect's bottom left. Bounds
            // (10,20)-(110,70) in a 200x100 rect at (300,100) scale by 2 and -2, so the art's top
            // left (10,70) lands on (300,100). The floor of 1e-4 keeps flat art from dividing by
            // zero.
            st.transform = Affine::Translate({r.x, r.Bottom()}) *
                           Affine::Scale({r.width / std::max(size.x, 1e-4f), -r.height / std::max(size.y, 1e-4f)}) *
                           Affine::Translate(-b.min);
            st.tint = c;
            st.pose = art.pose;
            // A negative fixed time means none is set, and the art is shown at time 0.
            st.timeline = art.fixedTime >= 0 ? art.fixedTime : 0;
            painter.Draw(*art.entry, st);
        }
        if (sel && !drewBody && sel->As<Button>()) {
            // A button without an image still needs a body to be seen and hit.
            Color edge = Shade({0.56f, 0.64f, 0.75f, 1}, look.shade), body = Shade({0.17f, 0.2f, 0.27f, 0.95f}, look.shade);
            edge.a *= look.alpha, body.a *= look.alpha;
            Box(out, r, round, edge);
            // Inset by 2 on each side with the radius cut by 2 as well, so the edge keeps an even
            // width round the corners.
            Box(out, {r.x + 2 * vp.scale, r.y + 2 * vp.scale, r.width - 4 * vp.scale, r.height - 4 * vp.scale},
                round - 2 * vp.scale, body);
        }

        if (const Slider* s = e.Get<Slider>(); s && s->Enabled()) {
            // At least one pixel, so the dark frame survives in a small window.
            const float pad = std::max(1.0f, 2 * vp.scale);
            Box(out, r, 4 * vp.scale, {0, 0, 0, 0.55f});
            const UiRect inner{r.x + pad, r.y + pad, r.width - 2 * pad, r.height - 2 * pad};
            Box(out, inner, 3 * vp.scale, s->backgroundColor);
            const UiRect fill = s->FillRect(inner);
            if (fill.width > 0.5f) {
                MeshBuilder mb(out.mesh);
                // A light band on top gives the bar some body.
                mb.RoundedRect({fill.x, fill.y}, {fill.Right(), fill.Bottom()}, 3 * vp.scale,
                               Paint::Linear({0, fill.y}, Shade(s->fillColor, 1.25f), {0, fill.Bottom()},
                                             Shade(s->fillColor, 0.8f)));
            }
        }

        if (const Toggle* t = e.Get<Toggle>(); t && t->Enabled()) {
            // A short row limits the box, a tall one centres it: at scale 1 and height 50 the side
            // is 30, starting 10 down.
            const float side = std::min(r.height, 30 * vp.scale);
            const UiRect box{r.x + 4 * vp.scale, r.y + (r.height - side) * 0.5f, side, side};
            Color edge = Shade({0.9f, 0.92f, 0.95f, 1}, look.shade);
            edge.a *= look.alpha;
            Box(out, box, 5 * vp.scale, edge);
            Box(out, {box.x + 3 * vp.scale, box.y + 3 * vp.scale, box.width - 6 * vp.scale, box.height - 6 * vp.scale},
                3 * vp.scale, {0.12f, 0.14f, 0.18f, look.alpha});
            if (t->IsOn()) {
                MeshBuilder mb(out.mesh);
                mb.Polyline({{box.x + side * 0.22f, box.y + side * 0.52f},
                             {box.x + side * 0.42f, box.y + side * 0.74f},
                             {box.x + side * 0.8f, box.y + side * 0.28f}},
                            std::max(2.0f, side * 0.14f), {0.35f, 0.9f, 0.45f, look.alpha});
            }
        }

        // Reached for every widget, since the continues above belong to the image loop; each group
        // begun is ended.
        out.EndGroup();

        if (const Text* text = e.Get<Text>(); text && text->Enabled() && !text->text.empty()) {
            TextDraw td;
            td.text = text->text;
            td.box = r;
            td.height = std::max(1.0f, static_cast<float>(text->fontSize) * vp.scale);
            td.color = text->color;
            td.color.a *= look.alpha;
            // Judged by the unscaled size, so resizing the window never changes the weight.
            td.bold = text->fontSize >= 28;
            td.align = text->Alignment();
            td.wrap = true;
            out.Text(std::move(td));
        }
    }
}

}  // namespace eng
