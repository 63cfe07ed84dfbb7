/*
 * Turns one art entry into mesh triangles and text steps. Draw sends an entry without a rig
 * straight to DrawShapes; for a rig it also has Sample blend the pose keys into sample_ and
 * BoneTransforms chain those values into bones_, then draws bone by bone. DrawShapes filters by
 * tag, applies each shape's motion and hands it to DrawShape, which tessellates it. Draw must set
 * duration_ first, since the drift of moving shapes is worked out from it.
 */
#include "engine/render/ArtPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"

namespace eng {

namespace {

float Ease(ArtEase e, float u) {
    switch (e) {
        case ArtEase::Linear: return u;
        // Holds the earlier key's values; the jump comes when Sample moves on to the next key.
        case ArtEase::Step: return 0;
        case ArtEase::In: return u * u;
        case ArtEase::Out: return 1 - (1 - u) * (1 - u);
        case ArtEase::Smooth: break;
    }
    return u * u * (3 - 2 * u);
}

// Angles blend as plain numbers with no wrapping: from 350 to 10, halfway is 180, not 0.
ArtBoneValue Mix(const ArtBoneValue& a, const ArtBoneValue& b, float u) {
    return {a.angle + (b.angle - a.angle) * u, a.offset + (b.offset - a.offset) * u, a.scale + (b.scale - a.scale) * u};
}

Affine Local(Vec2 at, float angle, float scale) {
    return Affine::Translate(at) * Affine::Rotate(angle) * Affine::Scale({scale, scale});
}

// Where a value sits between the keys of a motion at life time u.
template <class T>
T Keyed(const std::vector<float>& t, const std::vector<T>& v, float u, T none) {
    // A motion may leave a channel empty, which yields the neutral value; a filled channel needs
    // one value per entry of t.
    if (v.empty()) return none;
    if (u <= t.front()) return v.front();
    if (u >= t.back()) return v.back();
    // Stops one short of the last key so k + 1 stays valid. With t {0, 0.5, 1} and u 0.75, k
    // becomes 1 and f is 0.5.
    size_t k = 0;
    while (k + 2 < t.size() && u >= t[k + 1]) ++k;
    const float span = t[k + 1] - t[k];
    const float f = span > 0 ? (u - t[k]) / span : 1;
    return v[k] + (v[k + 1] - v[k]) * f;
}

// Without a rig there are no tags, so a shape with `when` is then skipped and one with only
// `unless` is drawn.
bool HasTag(const std::vector<std::string>* tags, const std::string& tag) {
    return tags && std::find(tags->begin(), tags->end(), tag) != tags->end();
}

// All four corners are needed because a rotation can make any of them the extreme one. The box
// around them may be too large, which keeps a shape needlessly but never drops a visible one.
bool Outside(const ArtBounds& local, const Affine& xf, const ArtBounds& view) {
    ArtBounds out;
    out.Add(xf.Apply(local.min));
    out.Add(xf.Apply(local.max));
    out.Add(xf.Apply({local.min.x, local.max.y}));
    out.Add(xf.Apply({local.max.x, local.min.y}));
    return out.max.x < view.min.x || out.min.x > view.max.x || out.max.y < view.min.y || out.min.y > view.max.y;
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

float ArtPainter::TimelineAt(const ArtEntry& entry, double seconds) {
    if (seconds <= 0) return 0;
    const double u = seconds / entry.duration;
    // With a duration of 2, 5 seconds gives 2.5 and so 0.5 when looping, 1 otherwise.
    if (entry.loop) return static_cast<float>(u - std::floor(u));
    return static_cast<float>(std::min(u, 1.0));
}

void ArtPainter::Sample(const ArtRig& rig, int pose, float t, ArtPoseSample& out) {
    // Any index out of range, -1 included, falls back to the default pose.
    if (pose < 0 || pose >= static_cast<int>(rig.poses.size())) pose = rig.defaultPose;
    const std::vector<ArtPoseKey>& keys = rig.poses[static_cast<size_t>(pose)].keys;
    size_t k = 0;
    while (k + 1 < keys.size() && t >= keys[k + 1].t) ++k;
    const ArtPoseKey& a = keys[k];
    // Tags can't be blended: the earlier key's set holds until the next key's time is reached.
    out.tags = a.tags;
    if (k + 1 >= keys.size() || t <= a.t) {
        out.bones = a.bones;
        out.root = a.root;
        return;
    }
    const ArtPoseKey& b = keys[k + 1];
    const float span = b.t - a.t;
    const float u = Ease(a.ease, span > 0 ? std::clamp((t - a.t) / span, 0.0f, 1.0f) : 1.0f);
    out.bones.resize(a.bones.size());
    // Bones pair up by index, so b needs at least as many values as a.
    for (size_t i = 0; i < a.bones.size(); ++i) out.bones[i] = Mix(a.bones[i], b.bones[i], u);
    out.root = Mix(a.root, b.root, u);
}

void ArtPainter::BoneTransforms(const ArtRig& rig, const ArtPoseSample& s, std::vector<Affine>& out) {
    // Read right to left: the pivot moves to the origin, is scaled and turned there, then goes
    // back with the root's offset, so the rig turns about its pivot.
    const Affine root = Affine::Translate(rig.pivot + s.root.offset) * Affine::Rotate(s.root.angle) *
                        Affine::Scale({s.root.scale, s.root.scale}) * Affine::Translate(-rig.pivot);
    out.assign(rig.bones.size(), Affine{});
    // Each pass settles bones whose parent is done. A chain listed hand, arm, body takes three
    // passes, the bone count, which is the worst case; parents forming a loop would end there too,
    // unsettled.
    std::vector<char> done(rig.bones.size(), 0);
    // Parents may be listed after their children (bones are in draw order).
    for (size_t pass = 0; pass < rig.bones.size(); ++pass) {
        bool all = true;
        for (size_t i = 0; i < rig.bones.size(); ++i) {
            if (done[i]) continue;
            const ArtBone& b = rig.bones[i];
            if (b.parent >= 0 && !done[static_cast<size_t>(b.parent)]) {
                all = false;
                continue;
            }
            const ArtBoneValue& v = s.bones[i];
            const Affine parent = b.parent >= 0 ? out[static_cast<size_t>(b.parent)] : root;
            out[i] = parent * Local(b.at + v.offset, b.angle + v.angle, v.scale);
            done[i] = 1;
        }
        if (all) break;
    }
}

void ArtPainter::Draw(const ArtEntry& entry, const ArtDrawState& st) {
    duration_ = entry.duration;
    // Bounds and shapes are matched by index, hence the size check.
    if (!entry.rig && st.cull && entry.stillBounds.size() == entry.shapes.size()) {
        // Nothing moves: culled by the bounds kept apart, only the shapes in view are read.
        for (size_t i = 0; i < entry.shapes.size(); ++i)
            if (!Outside(entry.stillBounds[i], st.transform, *st.cull))
                DrawShapes({&entry.shapes[i], 1}, st.transform, st.tint, st.timeline, nullptr, nullptr);
    } else {
        DrawShapes(entry.shapes, st.transform, st.tint, st.timeline, entry.rig ? nullptr : st.cull, nullptr);
    }
    // Attachments drawn on their own (no rig under them) sit at the entity.
    if (!entry.rig) {
        for (const ArtAttachment& a : entry.attachments)
            DrawShapes(a.shapes, st.transform, st.tint, st.timeline, nullptr, nullptr);
        return;
    }
    const ArtRig& rig = *entry.rig;
    Sample(rig, st.pose, st.poseTime, sample_);
    BoneTransforms(rig, sample_, bones_);
    // Dressings follow their bone's own shapes, so a later bone still covers them. An attachment
    // whose bone name matches none in the rig is not drawn.
    for (size_t i = 0; i < rig.bones.size(); ++i) {
        const Affine xf = st.transform * bones_[i];
        DrawShapes(rig.bones[i].shapes, xf, st.tint, st.timeline, nullptr, &sample_.tags);
        for (const ArtDressing& d : st.dressings)
            for (const ArtAttachment& a : d.entry->attachments)
                if (a.bone == rig.bones[i].name)
                    DrawShapes(a.shapes, xf, Times(st.tint, d.tint), st.timeline, nullptr, &sample_.tags);
    }
}

void ArtPainter::DrawShapes(std::span<const ArtShape> shapes, const Affine& xf, Color tint, float timeline,
                            const ArtBounds* cull, const std::vector<std::string>* tags) {
    for (const ArtShape& s : shapes) {
        if (!s.when.empty() && !HasTag(tags, s.when)) continue;
        if (!s.unless.empty() && HasTag(tags, s.unless)) continue;
        const ArtMotion& m = s.motion;
        if (!m.Any()) {
            if (cull && Outside(s.bounds, xf, *cull)) continue;
            DrawShape(s, xf, tint);
            continue;
        }
        // The shape's own life within the timeline.
        const float u = (timeline - m.delay) / m.life;
        // With delay 0.2 and life 0.5 the shape shows from 0.2 to 0.7 of the timeline; at 0.45, u
        // is 0.5.
        if (u < 0 || u > 1) continue;
        const Vec2 offset = Keyed(m.t, m.offset, u, Vec2{});
        const float scale = Keyed(m.t, m.scale, u, 1.0f);
        const float rotate = Keyed(m.t, m.rotate, u, 0.0f);
        const float alpha = Keyed(m.t, m.alpha, u, 1.0f);
        if (alpha <= 0.001f || scale <= 0) continue;
        // Drift: velocity and gravity are per second of the shape's life.
        const float secs = u * m.life * duration_;
        // With a duration of 2, life 0.5 and u 0.5, secs is 0.5: velocity 4 moves the shape by 2,
        // gravity -8 by -1.
        const Vec2 drift = m.velocity * secs + m.gravity * (0.5f * secs * secs);
        const Affine local = Affine::Translate(offset + drift + m.pivot) * Affine::Rotate(rotate) *
                             Affine::Scale({scale, scale}) * Affine::Translate(-m.pivot);
        Color t = tint;
        t.a *= alpha;
        DrawShape(s, xf * local, t);
    }
}

void ArtPainter::DrawShape(const ArtShape& s, const Affine& xf, Color tint) {
    MeshBuilder mb(out_.mesh);
    mb.transform = xf;
    mb.tint = tint;
    const float ow = s.outlineWidth;
    const Paint outline = Paint::Solid(s.outlineColor);
    switch (s.kind) {
        case ArtShapeKind::Polygon:
            // The outline goes down first and the fill over it. The width is doubled because the
            // fill hides the inner half.
            if (ow > 0) mb.Polyline(s.points, ow * 2, s.outlineColor, true);
            mb.Polygon(s.points, s.fill);
            break;
        case ArtShapeKind::Ellipse:
            if (ow > 0) mb.Ellipse(s.center, s.size + Vec2{ow, ow}, outline, s.from, s.to);
            mb.Ellipse(s.center, s.size, s.fill, s.from, s.to);
            break;
        case ArtShapeKind::Rect: {
            const Vec2 h = s.size * 0.5f;
            if (ow > 0) mb.RoundedRect(s.center - h - Vec2{ow, ow}, s.center + h + Vec2{ow, ow}, s.radius + ow, outline);
            mb.RoundedRect(s.center - h, s.center + h, s.radius, s.fill);
            break;
        }
        case ArtShapeKind::Capsule:
            if (ow > 0) mb.Capsule(s.points[0], s.points[1], s.radius + ow, s.radius2 + ow, outline);
            mb.Capsule(s.points[0], s.points[1], s.radius, s.radius2, s.fill);
            break;
        case ArtShapeKind::Line:
            if (ow > 0) mb.Polyline(s.points, s.width + ow * 2, s.outlineColor, s.closed);
            mb.Polyline(s.points, s.width, s.fill.from, s.closed);
            break;
        case ArtShapeKind::Ring:
            if (ow > 0) mb.Ring(s.center, s.size, s.width + ow * 2, s.outlineColor, s.from, s.to);
            mb.Ring(s.center, s.size, s.width, s.fill.from, s.from, s.to);
            break;
        case ArtShapeKind::Text: {
            TextDraw t;
            t.text = s.text;
            // Text bypasses the mesh builder, so the transform and tint are applied by hand here.
            const Vec2 at = xf.Apply(s.center);
            t.box = {at.x, at.y, 0, 0};
            t.height = xf.ApplyVector({0, s.size.y}).Magnitude();
            // Never mirrored: a sign reads the same from both sides.
            const Vec2 right = xf.ApplyVector({1, 0});
            // Dropping the sign of x folds a mirrored direction back: (-1, 0) gives 0 degrees
            // instead of 180.
            t.angle = std::atan2(right.y, std::fabs(right.x)) * 180.0f / 3.14159265f;
            t.color = Times(s.fill.from, tint);
            t.bold = s.bold;
            if (t.height >= 2) out_.Text(std::move(t));
            break;
        }
    }
}

}  // namespace eng
