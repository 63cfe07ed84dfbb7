#pragma once
// What a tween animates, filled in by the functions of Tweens.h and handed to
// TweenSystem::Create (definition first, then the factory makes it).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Vec.h"

namespace eng {

class Camera;
class Entity;
class Sprite;
class Transform;

/// The closed set of things a tween can drive.
enum class TweenProperty : uint8_t {
    Position,       ///< world position of `transform` (world units)
    LocalPosition,  ///< position relative to the parent (world units)
    Rotation,       ///< world Euler angles (degrees)
    LocalScale,
    Float,          ///< `setter(value)`, starting from `getter()`
    SpriteAlpha,    ///< Sprite::SetAlpha
    MaterialFloat,  ///< Sprite::SetFloat(materialName, value)
    CameraSize,     ///< Camera::SetSize (half the view height, world units)
    Shake,          ///< world position, jittered around where it started
};

/// Which components of a position a move writes; the others are left to whoever else moves it.
enum TweenAxes : uint8_t {
    kAxisX = 1 << 0,
    kAxisY = 1 << 1,
    kAxisZ = 1 << 2,
    kAxisAll = kAxisX | kAxisY | kAxisZ,
};

enum class RotateMode : uint8_t {
    Shortest,   ///< per axis, the short way round (350 -> 10 turns +20, reading -10 .. 10)
    Beyond360,  ///< the whole difference (0 -> 3000 turns 8 and a third times; 0 -> -360 one turn clockwise)
};

struct TweenDef {
    TweenProperty property = TweenProperty::Position;
    float seconds = 0;  ///< duration of one play
    /// The entity it dies with. Optional for transform, sprite and camera
    /// tweens (their entity), required for Float.
    Entity* owner = nullptr;

    // The target, by property
    Transform* transform = nullptr;      ///< Position, LocalPosition, Rotation, LocalScale, Shake
    Sprite* sprite = nullptr;            ///< SpriteAlpha, MaterialFloat
    Camera* camera = nullptr;            ///< CameraSize
    std::function<float()> getter;       ///< Float
    std::function<void(float)> setter;   ///< Float
    std::string materialName;            ///< MaterialFloat, e.g. "_Fade"

    /// End value: a position, Euler angles or scale; single values use `to.x`.
    Vec3 to;
    uint8_t axes = kAxisAll;                       ///< LocalPosition, Position
    RotateMode rotateMode = RotateMode::Shortest;  ///< Rotation

    // Shake
    Vec3 strength{1, 1, 0};  ///< largest offset per axis (world units)
    float vibrato = 10;      ///< kicks per second
    float randomness = 90;   ///< degrees a kick may bend away from straight back (0..180)
    bool fadeOut = true;     ///< kicks shrink to nothing towards the end
};

}  // namespace eng
