#pragma once
// The fighter the user controls. One class, split over source files by concern:
//   Player.cpp          start, intro, input, locomotion, waking fighters, recovery
//   PlayerAttacks.cpp   attack orders, combo counter, hits, dust, sounds
//   PlayerDamage.cpp    taking hits, launch, landing, the god toggle
//   PlayerJumps.cpp     lunge, arc jump, flight, sword summon
//   PlayerGrab.cpp      grab, carry, throw
//   PlayerUpgrades.cpp  maximum health, power and range in the setting store
//
// Children addressed by index: 0 the shadow, 1 the hand point where carried
// props sit, 4 the marker shown when flight begins.

#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/routine/Routine.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Ref.h"
#include "game/fighters/Base.h"

namespace eng {
class Animator;
class Body2D;
struct AnimatorController;
}  // namespace eng

class Player : public Base {
public:
    /// The running player, set when it starts.
    static inline eng::Ref<Player> instance;

    // Scene-settable
    /// Hit reactions are suppressed; hits still cost health.
    bool invencible = false;
    /// The intro is over: until then input, movement and attacks are off.
    bool animaover = false;
    /// Controller used while flying.
    eng::ControllerRef Flyanimator;
    /// Effects shown on an invulnerable victim of Attack, one at random.
    std::vector<eng::TemplateRef> AttackFx;
    int lightattack = 0;  ///< kept for content; nothing reads it
    int heavyattack = 0;  ///< kept for content; nothing reads it

    /// The normal controller, taken at start and put back on every landing.
    const eng::AnimatorController* FlyanimatorNoraml = nullptr;
    /// The prop being carried, or none.
    eng::Ref<eng::Entity> holdentity;

    // Damage figures
    static constexpr float kPushBack = 0.4f;      ///< world units, after a light hit
    static constexpr float kPushBackTime = 0.3f;  ///< seconds
    static constexpr float kWakeDistance = 30;    ///< fighters closer than this (x-y plane) act
    static constexpr float kJuggleCeiling = 6;    ///< world units above the ground line a juggle may reach

    // Fighter hooks
    void GetAttack(float damage, eng::Entity* attacker) override;
    void Falldown() override;
    void MyFixedUpdate() override;
    void MyStart() override;

    // Controller
    void SpawnMonster();
    /// End of a hurt or landing: frees the player once the hurt counter is back at 1.
    void StartBrain();

    // Attacks, called by the attack clips
    void Attack(float damage);
    void AoeAttack();
    void AttackFire();
    void AttackOver();
    void SpawnAttackFx();
    void PlaySound(const std::string& SoundName);
    /// Plays `SoundName` only when the clip's last Attack or AoeAttack landed
    /// on a fighter: each step of a chain has its own impact, and a miss only
    /// whooshes.
    void HitSound(const std::string& SoundName);

    // Damage
    void HurtFly();
    void Isgod();

    // Jumps, flight, sword
    /// Lunge: 4 x Hight along the facing in 0.5 s.
    void Jump(float Hight);
    /// Arc jump: the same distance over a parabola peaking Hight above the take-off.
    void RealJump(float Hight);
    /// Flight take-off: to y -8.14 in 1 s, then the flying controller.
    eng::Routine Fly();
    /// Summons the sword at `pos`: it rises 4.5, turns once and comes back in 2 s.
    void SpawnSword(eng::Vec3 pos);

    // Grab and throw
    void Holdup();
    void HoldupOver();
    void Throw();

    // Stored upgrades ("MaxHealth", "PlayerPower", "NormAttackRange")
    /// Reads the stored power (1 if absent) and keeps it.
    float Power();
    /// Stores at least 1 and saves; the kept value waits for the next read.
    void Power(float value);
    int GetMaxHealth();
    /// Stores, saves, and takes it as MaxHealth; health is left alone.
    void SetMaxHealth(int value);
    float GetAttackRange();
    /// Stores, saves, and takes it as NormAttackRange.
    void SetAttackRange(float value);

    void Fields(eng::FieldTable& t) override;
    void Messages(eng::MessageTable& t) override;

private:
    void GetKeyDown();
    void SetAnimation();
    void PlayerMove();
    /// Holds the player on the drawn street, in the arena once the boss is out,
    /// and in flight under the top of the view.
    void KeepOnStreet();
    /// The highest y a flying player may reach: the top of the view, less the figure.
    float FlightCeiling() const;
    void AttackOder();
    void AttackAnimation(int type);
    bool judgehavegesture(const std::string& gestruename);

    /// Shows the upgrade button of the game-flow screens, where the stage has them.
    void ShowCheatButton();
    /// The largest upward launch force that keeps the peak under kJuggleCeiling.
    float JuggleLiftLimit(const eng::Body2D& body) const;
    /// The seal cast on every grab once skill 5 is unlocked.
    void CastSeal(eng::Vec3 aim);
    /// A stored range outlives the stage: a bought upgrade must not vanish on restart.
    void LoadStoredRange();

    eng::Routine JumpRoutine(float Hight);
    eng::Routine RealJumpRoutine(float Hight);
    eng::Routine SwordRoutine(eng::Vec3 pos);

    eng::Animator* Anim() const;
    void PlayState(const char* state);

    float power = 0;  ///< the last power read from the store
    bool attackLanded_ = false;  ///< the last Attack or AoeAttack hit a fighter that was not invulnerable

    // Children by role, taken at start: re-attaching the shadow after an arc
    // jump puts it last, so its index no longer names it.
    eng::Ref<eng::Entity> shadow_;
    eng::Ref<eng::Entity> hand_;
    eng::Ref<eng::Entity> flyMarker_;
};
