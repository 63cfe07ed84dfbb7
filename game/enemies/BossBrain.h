#pragma once
// The boss's tactics. Every fixed step it turns the boss toward the player
// and, while the boss is free (no tactic running, not attacking, not
// stopped), draws 0..5 to pick one: 1 a tornado, 2 a quick approach that
// chains into an uppercut and the ultimate, 3 the ultimate alone, 0/4/5 one
// wander step. The boss body starts the dodge on the third hit of a series.
// Each tactic is a tween sequence whose callbacks switch the fighter's flags
// (God, IsAttack, abilitybreak) and `ability`.
//
//   tactic          length  open to hits
//   tornado          1 s    as God was
//   quick approach   0.9 s  only from ~0.165 s to 0.9 s
//    + uppercut      1.3 s  no
//    + ultimate      3.7 s  no
//   ultimate alone   3.7 s  as God was (its end clears God)
//   dodge            1 s    no
//
// "Side" is +1 right of the arena's split line x 523, -1 otherwise: the
// quick approach ends on the player's side facing the split, the dodge away
// from it.

#include "engine/core/Vec.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"

class Boss;
class Player;

class BossBrain : public eng::Behaviour {
public:
    // Figures
    static constexpr float kSplitX = 523;             ///< the arena's split line, world x
    static constexpr float kTornadoDepth = 0.3f;      ///< the player's y must be nearer than this
    static constexpr float kTornadoMinGap = 6;        ///< and its x farther than this
    static constexpr float kTornadoDamage = 3;
    static constexpr float kTornadoRange = 2;
    static constexpr float kTornadoSpeed = 40;        ///< world units per second
    static constexpr float kApproachGap = 2;          ///< where the quick approach stops, x from the player
    static constexpr float kApproachTime = 0.9f;      ///< the quick approach's sequence, seconds
    static constexpr float kUppercutReach = 2.5f;     ///< distance within which the uppercut lands
    static constexpr float kUppercutDamage = 10;
    static constexpr float kUppercutRise = 10;        ///< world units the boss is thrown up
    static constexpr float kWanderSpeed = 7;          ///< world units per second
    static constexpr float kWanderOffset = 10;        ///< the wander target, x right of the player
    static constexpr int kDodgeMin = 6;               ///< dodge distance from the player, drawn in [6, 15)
    static constexpr int kDodgeMax = 15;

    /// A dodge is on: the afterimages trail the boss while it is set.
    bool 正在闪避 = false;

    /// A tactic runs (no other may start).
    bool Ability() const { return ability; }

    void Start() override;
    void FixedUpdate() override;  ///< face adjustment, then the skill choice
    /// "闪避", "AttackCd" (starts the routine), and each tactic by its name
    /// ("发射龙卷", "快速近身", "上钩拳", "大招", "四处移动"), for clips and tools.
    void Messages(eng::MessageTable& t) override;

    /// The dodge, started by the boss body on the third hit of a series.
    /// Starts only when no tactic runs and the boss is not attacking.
    void 闪避();
    /// +1 when the boss stands right of the split line, otherwise -1.
    int 选择屏幕部分() const;

    /// Waits 0.6 s, then clears IsAttack and plays "idle" (for clips).
    eng::Routine AttackCd();

private:
    void 选择技能();
    void 发射龙卷();
    void 快速近身();
    void 上钩拳();
    void 大招();
    void 四处移动();
    void 调整面朝方向();

    Boss* Fighter() const;
    void PlayState(const char* state) const;

    bool ability = false;
    eng::Ref<Boss> boss_;
    eng::Sequence approach_;          ///< the quick approach's sequence, killed by its last callback
    eng::Ref<eng::Entity> sword_;     ///< the ultimate's sword, until its last callback destroys it
};
