/*
 * Turns the world's draw list into ArtDraw commands, in list order. Paint derives one
 * world-to-view transform from the camera, then for each item resolves the image, places it, drops
 * what is invisible, chooses the pose, gathers dressings and sets the timeline. Clip and age
 * fractions go through StepToFrame first and NextFrame second, because NextFrame counts on from
 * the stepped value.
 */
#include "engine/render/StagePainter.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/ArtPainter.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

bool IsDressing(const ArtEntry& e) { return !e.rig && !e.attachments.empty(); }

// 0..1 through the clip playing on the base layer.
float ClipFraction(const Animator& a) {
    const AnimClip* clip = a.CurrentClip();
    // Without a clip, or with one of no length, the fraction counts as finished, which also avoids
    // dividing by zero.
    if (!clip || clip->length <= 0) return 1;
    return std::clamp(a.StateTime() / clip->length, 0.0f, 1.0f);
}

const Animator* PlayingAnimator(const Entity& e) {
    const Animator* a = e.Get<Animator>();
    return a && a->Enabled() && a->CurrentClip() ? a : nullptr;
}

float Fade(const Sprite& s) { return std::clamp(s.GetFloat("_Fade"), 0.0f, 1.0f); }

}  // namespace

namespace {
// At least one frame, so callers can divide by it: 2 seconds give 30 frames, 0 seconds give 1.
float Frames(float seconds) { return std::max(1.0f, std::round(seconds * StagePainter::kFramesPerSecond)); }
}  // namespace

float StagePainter::StepToFrame(float t, float seconds, bool loop) {
    const float frames = Frames(seconds);
    const float stepped = std::clamp(std::round(t * frames) / frames, 0.0f, 1.0f);
    // With 15 frames, t = 0.97 rounds to frame 15, which is 1; a loop shows frame 0 there instead.
    return loop && stepped >= 1 ? 0.0f : stepped;
}

float StagePainter::NextFrame(float t, float seconds, bool loop) {
    const float frames = Frames(seconds);
    const float next = (std::round(t * frames) + 1) / frames;
    // The half-frame margin absorbs float rounding at the end. With 15 frames the limit is about
    // 0.967: 14/15 passes as a frame of its own, 15/15 wraps or holds.
    if (next < 1 - 0.5f / frames) return next;
    return loop ? 0.0f : 1.0f;
}

void StagePainter::Paint(World& world, const Camera& camera, const UiRect& view, DrawCommands& out) {
    drawn_ = 0;
    list_.Build(world);
    // The floor keeps the division below finite and positive for a zero or negative size.
    const float size = camera.orthographicSize > 1e-4f ? camera.orthographicSize : 1e-4f;
    const float ppu = view.height / (2 * size);
    const Vec3 c = camera.ViewCentre();
    // Applied right to left: the camera centre goes to the origin, units become pixels with y
    // flipped, then the origin goes to the view's middle. A view 720 high with size 5 gives 72
    // pixels per unit.
    const Affine toView = Affine::Translate({view.x + view.width * 0.5f, view.y + view.height * 0.5f}) *
                          Affine::Scale({ppu, -ppu}) * Affine::Translate({-c.x, -c.y});
    ArtBounds cull;
    cull.Add({view.x, view.y});
    cull.Add({view.Right(), view.Bottom()});
    const double now = world.Time().time;

    // Whether an entity carries a drawn rig (so its dressing children are drawn with it).
    auto hasRig = [&](const Entity* e) {
        if (!e || !e->ActiveInHierarchy()) return false;
        for (const Sprite* s : e->GetAll<Sprite>())
            if (s->Enabled() && !s->image.empty())
                if (auto r = art_.Find(s->image); r && r.entry->rig) return true;
        return false;
    };

    for (const DrawItem& d : list_.Items()) {
        const ArtLibrary::Resolved r = art_.Find(d.sprite->image);
        if (!r) continue;
        const Entity& e = d.sprite->entity();
        const ArtEntry& entry = *r.entry;
        // Dressing is skipped only while its direct parent shows a rig; otherwise it is drawn on
        // its own.
        if (IsDressing(entry) && hasRig(e.transform().Parent())) continue;

        ArtDraw st;
        st.entry = &entry;
        const float sx = d.scale.x * (d.flipX ? -1.0f : 1.0f);
        st.origin = toView.Apply({d.position.x, d.position.y});
        st.scale = {ppu * sx, -ppu * d.scale.y};
        // The screen's y points down: anticlockwise in the world stays so. A whole turn is none.
        st.rotation = std::remainder(-d.rotation, 360.0f);
        // Residue near a whole turn becomes exactly 0: 359.995 degrees leaves 0.005.
        if (std::fabs(st.rotation) < 0.01f) st.rotation = 0;
        st.unit = ppu;
        st.tint = d.color;
        st.tint.a *= std::clamp(d.fade, 0.0f, 1.0f);
        if (st.tint.a <= 0.002f) continue;
        const Affine transform = st.Transform();
        if (entry.rig) {
            ArtBounds coarse = entry.bounds;
            coarse.Grow(2.5f);  // poses reach beyond the rest bounds
            ArtBounds px;
            // All four corners are needed, since after a rotation any of them can be the extreme
            // one.
            for (Vec2 p : {coarse.min, coarse.max, Vec2{coarse.min.x, coarse.max.y}, Vec2{coarse.max.x, coarse.min.y}})
                px.Add(transform.Apply(p));
            if (px.max.x < cull.min.x || px.min.x > cull.max.x || px.max.y < cull.min.y || px.min.y > cull.max.y)
                continue;
        }

        const Animator* anim = PlayingAnimator(e);
        // A pose that came with the image's name wins over the animator's.
        if (r.pose >= 0) {
            st.pose = r.pose;
        } else if (entry.rig && anim) {
            const std::string_view controller = anim->Controller() ? std::string_view(anim->Controller()->name) : "";
            st.pose = entry.rig->FindPose(controller, anim->CurrentClip()->name);
            const AnimClip& clip = *anim->CurrentClip();
            st.poseTime = StepToFrame(ClipFraction(*anim), clip.length, clip.loop);
            st.nextPoseTime = NextFrame(st.poseTime, clip.length, clip.loop);
        }
        // One moving dressing is enough to run the timeline of an otherwise still rig.
        bool moves = entry.moves;
        if (entry.rig) {
            for (const Entity* child : e.transform().Children()) {
                if (!child->ActiveInHierarchy()) continue;
                for (const Sprite* s : child->GetAll<Sprite>()) {
                    if (!s->Enabled() || s->image.empty()) continue;
                    const ArtLibrary::Resolved dr = art_.Find(s->image);
                    if (!dr || !IsDressing(*dr.entry)) continue;
                    Color tint = s->color;
                    tint.a *= Fade(*s);
                    st.dressings.push_back({dr.entry, tint});
                    moves = moves || dr.entry->moves;
                }
            }
        }
        // A timeline that moves nothing stays at 0, so equal looks compare equal.
        if (!moves) {
            st.timeline = 0;
        } else if (r.fixedTime >= 0) {
            // A fixed time has no following frame, so both times are the same.
            st.timeline = st.nextTimeline = r.fixedTime;
        } else if (entry.clock == ArtEntry::Clock::Clip && anim) {
            const AnimClip& clip = *anim->CurrentClip();
            st.timeline = StepToFrame(ClipFraction(*anim), clip.length, clip.loop);
            st.nextTimeline = NextFrame(st.timeline, clip.length, clip.loop);
        } else {
            // The age is subtracted from the world time before it is turned into a fraction, so
            // each sprite runs from its own waking.
            st.timeline = StepToFrame(ArtPainter::TimelineAt(entry, now - d.sprite->WokeAt()), entry.duration, entry.loop);
            st.nextTimeline = NextFrame(st.timeline, entry.duration, entry.loop);
        }
        out.Art(std::move(st));
        ++drawn_;
    }
}

}  // namespace eng
