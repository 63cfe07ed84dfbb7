#pragma once
// Starting tweens: one line each in game code.
//
//   tween::MoveX(entity(), x - 0.4f * face, 0.3f);
//   tween::Rotate(ball, {0, 0, 720}, 2, RotateMode::Beyond360);
//   tween::Fade(*sprite, 1, 2).OnComplete([this] { ... });
//   auto s = tween::NewSequence(entity());
//   s.Append(tween::Move(entity(), to, 0.5f).SetEase(Ease::Linear)).AppendInterval(0.5f)
//    .AppendCallback([this] { ... }).SetEase(Ease::OutQuad);
//   co_await Done(s);
//
// Units: positions world units, angles degrees, times seconds of game time.
// Every tween dies with its entity (the target's, or the owner given) and
// runs no callback after that. A tween reads its start value at its first
// step, which is the coming tween step of the frame it was made in. Tweens
// default to Ease::OutQuad, shakes to Ease::Linear, sequences to Ease::Linear.

#include <functional>
#include <string_view>

#include "engine/core/Vec.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenDef.h"
#include "engine/tween/TweenHandle.h"

namespace eng {
class Camera;
class Entity;
class Sprite;
}  // namespace eng

namespace eng::tween {

// Transform
/// World position to `to`.
Tween Move(Entity& entity, Vec3 to, float seconds);
/// One axis of the world position; the other axes stay free for others to move.
Tween MoveX(Entity& entity, float x, float seconds);
Tween MoveY(Entity& entity, float y, float seconds);
Tween MoveZ(Entity& entity, float z, float seconds);
/// Position relative to the parent.
Tween LocalMove(Entity& entity, Vec3 to, float seconds);
Tween LocalMoveX(Entity& entity, float x, float seconds);
Tween LocalMoveY(Entity& entity, float y, float seconds);
Tween LocalMoveZ(Entity& entity, float z, float seconds);
/// World Euler angles to `euler` degrees, the short way or the whole way round.
Tween Rotate(Entity& entity, Vec3 euler, float seconds, RotateMode mode = RotateMode::Shortest);
/// Local scale.
Tween Scale(Entity& entity, Vec3 scale, float seconds);
/// Jitters the world position around where it was at the first step and ends exactly there.
/// `strength`: largest offset per axis (world units); `vibrato`: kicks per second;
/// `randomness`: degrees a kick may bend away from straight back; `fadeOut`: kicks shrink
/// to nothing. Directions come from the world's seeded generator.
Tween Shake(Entity& entity, float seconds, Vec3 strength, float vibrato = 10, float randomness = 90,
            bool fadeOut = true);
/// As above, `strength` on x and y (z is depth and stays put).
Tween Shake(Entity& entity, float seconds, float strength = 1, float vibrato = 10, float randomness = 90,
            bool fadeOut = true);

// Presentation
/// Sprite alpha (0 transparent .. 1 opaque).
Tween Fade(Sprite& sprite, float alpha, float seconds);
/// A material float of the sprite, e.g. "_Fade".
Tween MaterialFloat(Sprite& sprite, std::string_view name, float to, float seconds);
/// Orthographic size (half the view height, world units).
Tween CameraSize(Camera& camera, float size, float seconds);

// Anything
/// From `getter()` at the first step to `to`, through `setter`; dies with `owner`.
Tween Float(Entity& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
            float seconds);
/// An empty sequence that dies with `owner`.
Sequence NewSequence(Entity& owner);

}  // namespace eng::tween
