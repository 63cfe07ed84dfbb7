/*
 * Each function here describes one tween in a TweenDef and passes it to Create on the TweenSystem
 * of the world its object lives in, returning the handle that comes back. Most transform and
 * sprite tweens share two helpers, while rotation, shake, camera size and free floats fill their
 * own definition because they need fields the helpers do not take. Float names its owner outright;
 * the others give only the object to change. Nothing is stored here, so a new kind of tween needs
 * a property, its definition fields and a function that fills them.
 */
#include "engine/tween/Tweens.h"

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

namespace eng::tween {

namespace {
// `axes` picks the components of `to` that count, so the zeros the single-axis callers pass are
// filler: MoveX to 5 gives {5, 0, 0} with kAxisX, not a move to y 0.
Tween OnTransform(Entity& entity, TweenProperty property, Vec3 to, uint8_t axes, float seconds) {
    TweenDef def;
    def.property = property;
    def.transform = &entity.transform();
    def.to = to;
    def.axes = axes;
    def.seconds = seconds;
    return entity.world().Tweens().Create(def);
}

// A single number travels in the x of `to`. `name` matters to MaterialFloat; Fade passes an empty
// one.
Tween OnSprite(Sprite& sprite, TweenProperty property, std::string_view name, float to, float seconds) {
    TweenDef def;
    def.property = property;
    def.sprite = &sprite;
    def.materialName = name;
    def.to = {to, 0};
    def.seconds = seconds;
    return sprite.world().Tweens().Create(def);
}
}  // namespace

Tween Move(Entity& e, Vec3 to, float s) { return OnTransform(e, TweenProperty::Position, to, kAxisAll, s); }
Tween MoveX(Entity& e, float x, float s) { return OnTransform(e, TweenProperty::Position, {x, 0, 0}, kAxisX, s); }
Tween MoveY(Entity& e, float y, float s) { return OnTransform(e, TweenProperty::Position, {0, y, 0}, kAxisY, s); }
Tween MoveZ(Entity& e, float z, float s) { return OnTransform(e, TweenProperty::Position, {0, 0, z}, kAxisZ, s); }

Tween LocalMove(Entity& e, Vec3 to, float s) { return OnTransform(e, TweenProperty::LocalPosition, to, kAxisAll, s); }
Tween LocalMoveX(Entity& e, float x, float s) {
    return OnTransform(e, TweenProperty::LocalPosition, {x, 0, 0}, kAxisX, s);
}
Tween LocalMoveY(Entity& e, float y, float s) {
    return OnTransform(e, TweenProperty::LocalPosition, {0, y, 0}, kAxisY, s);
}
Tween LocalMoveZ(Entity& e, float z, float s) {
    return OnTransform(e, TweenProperty::LocalPosition, {0, 0, z}, kAxisZ, s);
}

// Filled in by hand because OnTransform has no way to pass the rotate mode.
Tween Rotate(Entity& e, Vec3 euler, float seconds, RotateMode mode) {
    TweenDef def;
    def.property = TweenProperty::Rotation;
    def.transform = &e.transform();
    def.to = euler;
    def.rotateMode = mode;
    def.seconds = seconds;
    return e.world().Tweens().Create(def);
}

Tween Scale(Entity& e, Vec3 scale, float s) { return OnTransform(e, TweenProperty::LocalScale, scale, kAxisAll, s); }

// Sets no `to`: a shake has no destination and is described by its kicks instead. With a vibrato
// of 10, half a second asks for about 5 of them.
Tween Shake(Entity& e, float seconds, Vec3 strength, float vibrato, float randomness, bool fadeOut) {
    TweenDef def;
    def.property = TweenProperty::Shake;
    def.transform = &e.transform();
    def.seconds = seconds;
    def.strength = strength;
    def.vibrato = vibrato;
    def.randomness = randomness;
    def.fadeOut = fadeOut;
    return e.world().Tweens().Create(def);
}

Tween Shake(Entity& e, float seconds, float strength, float vibrato, float randomness, bool fadeOut) {
    // The explicit Vec3 selects the other overload; passing the plain float on would call this one
    // again without end.
    return Shake(e, seconds, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

Tween Fade(Sprite& sprite, float alpha, float s) { return OnSprite(sprite, TweenProperty::SpriteAlpha, {}, alpha, s); }

Tween MaterialFloat(Sprite& sprite, std::string_view name, float to, float s) {
    return OnSprite(sprite, TweenProperty::MaterialFloat, name, to, s);
}

Tween CameraSize(Camera& camera, float size, float seconds) {
    TweenDef def;
    def.property = TweenProperty::CameraSize;
    def.camera = &camera;
    def.to = {size, 0};
    def.seconds = seconds;
    return camera.world().Tweens().Create(def);
}

Tween Float(Entity& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
            float seconds) {
    TweenDef def;
    def.property = TweenProperty::Float;
    // There is no target object to take a lifetime from, so the owner supplies both the lifetime
    // and the world. Whatever the two functions capture by reference must live as long as the
    // owner, or the tween must be killed first.
    def.owner = &owner;
    def.getter = std::move(getter);
    def.setter = std::move(setter);
    def.to = {to, 0};
    def.seconds = seconds;
    return owner.world().Tweens().Create(def);
}

Sequence NewSequence(Entity& owner) { return owner.world().Tweens().NewSequence(owner); }

}  // namespace eng::tween
