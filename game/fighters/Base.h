#pragma once
// The fighter base: health and health bars, death bookkeeping in the
// registry, the airborne state with its per-frame landing test, the hit and
// combo counters with their recovery routines, the seal and facing. Every
// fighter derives from it and overrides the five hooks (slot order:
// GetAttack, Die, Falldown, MyFixedUpdate, MyStart).
//
// Derived fighters override the hooks rather than Start, FixedUpdate or
// Update; one that must override those calls the base's first.
//
// Scene fields: the public fields below by their own names, plus "health",
// "SKill" and "haveskill".

#include <functional>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng {
class Animator;
class Entity;
class Body2D;
}  // namespace eng

class Interactive;

class Base : public eng::Behaviour {
public:
    bool FlyState = false;  ///< flight mode (the player's flight)

protected:
    bool seal = false;  ///< through Seal()

public:
    bool abilitybreak = false;  ///< set by every hit; the boss tactics read and clear it
    int haveskill = 0;          ///< index into the player's SKill that this fighter unlocks on Die
    std::vector<int> SKill = std::vector<int>(10, 0);  ///< skill-unlock flags (the player's: 13 entries)
    bool BrainBegin = false;    ///< the brain may act (set by the player by distance)

protected:
    // Written directly by the derived fighters' hit and attack code.
    int continuitygetattack = 1;            ///< consecutive-hit count, picks "gethurt<n>"
    float recovergetattackcd = 0.1f;        ///< time left (in 0.01 steps) before the hit count resets
    int continuityattack = 1;               ///< combo step of the fighter's own chain
    float recoverContinuityAttackCd = 0.1f; ///< time left (in 0.01 steps) before the combo resets

public:
    bool ImmuneGetattack = false;  ///< a hit costs health but no hurt reaction nor knock-back
    bool God = false;              ///< invulnerable; also set at 0 health
    float skytime = 1;             ///< airborne-hit factor on launches; 1 on landing
    float Ground_y = 0;            ///< the ground line: follows y while grounded, held while airborne

protected:
    bool sky = false;  ///< airborne, through Sky()

public:
    float MaxHealth = 0;                ///< full health, from health at start
    float health = 0;                   ///< current health, through Health() for bookkeeping
    eng::Vec3 Direction{1, 1, 0};       ///< walking direction; x and y are -1, 0 or 1
    eng::Vec3 FaceDirection{1, 0, 0};   ///< facing: x 1 right, -1 left
    bool face = true;                   ///< facing left
    bool isstop = false;                ///< stopped: no walking, facing frozen
    bool IsAttack = false;
    bool GetHurt = false;
    bool IsRun = false;
    bool attackoder = false;            ///< an attack order is pending (player)
    float NormAttackRange = 4.5f;       ///< reach of the ordinary attack, world units
    float RunSpeed = 7;                 ///< running speed, world units per second

    // Properties
    float Health() const { return health; }
    /// Stores `value`, writes the health bar (player's or enemy's by name) and,
    /// at 0 or less, leaves allEnemy, becomes God and raises bossdie/Playerdie.
    void Health(float value);
    bool Sky() const { return sky; }
    /// True lifts the fighter 0.01 into the air on a free body (added with
    /// gravity scale 3 if missing); false puts it on Ground_y, body frozen.
    void Sky(bool value);
    bool Seal() const { return seal; }
    /// True spawns "封" for 2 s and releases the seal 2 s later.
    void Seal(bool value);
    int Continuitygetattack() const { return continuitygetattack; }
    /// Also sets the recovery delay to 0.5.
    void Continuitygetattack(int value);
    int ContinuityAttack() const { return continuityattack; }
    /// Also sets the recovery delay to 0.5.
    void ContinuityAttack(int value);

    /// A walker's turn at the stage bounds: past one, its Direction (and its
    /// body's x speed) points back inside. Nothing without bounds.
    void BounceOffStageBounds();

    // Hooks, in slot order
    /// Base: Health := health - damage, abilitybreak := true.
    virtual void GetAttack(float damage, eng::Entity* attacker);
    /// Unlocks the player's SKill[haveskill], leaves the registry's lists,
    /// deactivates the entity and destroys it 3 s later.
    virtual void Die();
    /// Called once on landing, after the fighter is back on its ground line.
    virtual void Falldown();
    /// Called every fixed step after the facing step.
    virtual void MyFixedUpdate();
    /// Called last in the start-up.
    virtual void MyStart();

    // Called by the enemies' clips (listed by ListEnemyClipCalls)
    /// Leaves the hurt state once the hit count is back at 1: clears GetHurt,
    /// plays "idle", sets the bool "idle" and clears isstop.
    void StartBrain();
    /// Launches into the air, away from the way it faces.
    void HurtFly() { Launch(); }

    // Lifecycle
    void Start() override;
    void FixedUpdate() override;
    void Update() override;  ///< the landing test, skipped while carried (Interactive)
    void Fields(eng::FieldTable& t) override;
    void Messages(eng::MessageTable& t) override;  ///< "Die"

    // Recovery routines, 0.01 off per resumption
    eng::Routine getattackrecover();
    eng::Routine AttackCCd();
    eng::Routine SealRestart();

    /// The sound of every hit a fighter takes.
    static constexpr const char* kHitSound = "14_sound_HardPunch3.wav";
    // Figures of a hit
    static constexpr float kHeavyHit = 9;          ///< damage that launches
    static constexpr float kKnockBack = 0.4f;      ///< world units, away from the attacker
    static constexpr float kKnockBackTime = 0.3f;  ///< seconds
    // Launch: force (-(skytime + 300) * facing, 2 * (skytime + 300)); skytime
    // grows by 20 per launch while airborne, and is held at 100 past it.
    static constexpr float kLaunchBase = 300;
    static constexpr float kSkytimeStep = 20;
    static constexpr float kSkytimeCap = 100;

protected:
    /// The entity's body, or nullptr.
    eng::Body2D* Body() const;
    /// The shield flash "盾" as a child, in front of the fighter; it removes
    /// itself and never its parent.
    void ShowShield() const;
    static void PlayHitSound();
    /// The start of every hit taken: the shield flash while God; else the hit
    /// sound, health, the hurt flags, turning to face the attacker and the
    /// blood splash. False when the hit ends there (shielded, or already dead).
    bool TakeHit(float damage, eng::Entity* attacker);
    /// Plays "gethurt<n>" and counts the hit, when the controller has that clip.
    void PlayHurt(eng::Animator& anim);
    /// How a struck enemy takes the hit after TakeHit: the hurt clip; at no
    /// health `die` and nothing more; one already flying keeps flying and a
    /// heavy hit launches it; else, unless immune, it slides back from the
    /// attacker it now faces.
    void ReactToHit(float damage, const std::function<void()>& die);
    /// A struck enemy's launch: airborne, thrown up and back from its facing
    /// by (skytime + kLaunchBase), skytime growing while it stays up.
    void Launch();
    /// The killing blow's reward: the player's skill slot `haveskill` unlocks.
    void UnlockSkill() const;
    /// Out of the registry's fighter, pickup and player lists.
    void LeaveLists() const;
    /// Base's operations, "StartBrain" and "HurtFly": what an enemy's clips call.
    void ListEnemyClipCalls(eng::MessageTable& t);
    static constexpr float kHurtWindow = 0.5f;  ///< recovergetattackcd after a counted hurt
    static constexpr float kBloodLife = 10;     ///< seconds the blood splash lasts

private:
    void TurnFace();
    // Behaviours of this entity read every frame, found once (behaviours are
    // never taken off an entity, so the pointers live as long as this one).
    const Interactive* pickup_ = nullptr;    ///< looked up at Start
    mutable eng::Body2D* body_ = nullptr;    ///< looked up until there is one (Sky adds it)
};
