#pragma once
// What the player feels through the pad: hits taken, heavy hits landed and
// explosions, stronger for heavier ones. Off when the "Rumble" setting is 0
// (read at each call, so the settings screen applies at once).

namespace eng {
class World;
}

namespace PadRumble {

/// Damage from which a landed hit is felt (a heavy hit).
inline constexpr float kHeavyHit = 9;

/// The player took `damage`.
void HitTaken(eng::World& world, float damage);
/// The player landed a hit of `damage`; felt only from kHeavyHit.
void HitLanded(eng::World& world, float damage);
/// Something blew up.
void Explosion(eng::World& world);

}  // namespace PadRumble
