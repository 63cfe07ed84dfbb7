#pragma once
// The squad's ball, a fighter of its own so attacks and queries find it. It
// waits until every footballer still in the world hovers at its station, then
// attacks the player in cycles of 4.1 s: it rises, spins, casts the seal on
// the player, smashes down there and hits everything within 3 units. Every
// hit it takes sends it into the first surviving footballer for 100 damage.
// Once no footballer is left it waits for good.
//
// Scene fields: those of Base, plus "footballer" (entity paths, in order).

#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "game/fighters/Base.h"

class football : public Base {
public:
    // Attack cycle (seconds, world units)
    static constexpr float kPlayerXLimit = 165;   ///< it attacks only while the player's x is below this
    static constexpr float kReachX = 20;          ///< ...and within this in x of the ball
    static constexpr float kPoll = 0.1f;          ///< between checks while waiting
    static constexpr float kSpinTime = 2;         ///< two whole turns anticlockwise
    static constexpr float kSpinAngle = 720;      ///< degrees
    static constexpr float kRise = 8;             ///< how far it climbs before the smash
    static constexpr float kRiseTime = 1;
    static constexpr float kSealLead = 1.2f;      ///< from the seal to the dive
    static constexpr float kDiveTime = 0.3f;
    static constexpr float kSmashRange = 3;
    static constexpr float kSmashDamage = 10;
    static constexpr float kRest = 2.5f;          ///< after the smash, before polling again
    // Rebound off a hit
    static constexpr float kReboundTime = 0.3f;   ///< flight to the footballer
    static constexpr float kReboundWait = 0.3f;   ///< then the blow lands
    static constexpr float kReboundDamage = 100;
    static constexpr int kFrontOrder = 1;         ///< sorting order while attacking

    static constexpr const char* kSealFx = "封印";
    static constexpr const char* kSealSound = "释放魔法火焰术2";

    std::vector<eng::Ref<eng::Entity>> footballer;  ///< the footballers served, in order; destroyed ones are gone
    bool isallrepare = false;  ///< every footballer still present is ready (true when none is)
    bool over = false;         ///< no footballer is left
    eng::Ref<eng::Entity> aim; ///< the footballer the ball was last sent at

    // Fighter hooks
    /// Joins the fighter list and starts the attack loop.
    void MyStart() override;
    /// Recomputes over and isallrepare.
    void MyFixedUpdate() override;
    /// Costs health (no God test) and sends the ball at the first surviving footballer.
    void GetAttack(float damage, eng::Entity* attacker) override;

    void Fields(eng::FieldTable& t) override;

    /// Polls every 0.1 s and runs one attack cycle whenever the conditions hold.
    eng::Routine 开始攻击玩家();

private:
    /// Whether the attack may start now.
    bool MayAttack() const;
    /// The area hit at the ball's position.
    void FootBallAttack();
    /// The rebound's blow on the footballer `aim` refers to when it lands.
    void FootballerGetattack();
};
