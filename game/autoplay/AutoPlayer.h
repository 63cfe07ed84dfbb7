#pragma once
// The autoplay bot: an input source that plays as a person would, through the
// two axes and the held keys only; it never calls into the game. It reads the
// game's state (the player, the registry's fighters and pickups) to decide,
// and draws its few choices from its own generator, seeded with the run's
// seed, so a run is the same every time and the game's draws are untouched.
//
//   nothing in reach    walk right along the street, running
//   a fighter in reach  line up in depth, stand off on its side, face it and
//                       chain attacks (J/K families, running openers); a fire
//                       fist thrower is run down and fought from just off its lane
//   a spinner, stomper  kept clear of (their reach) and walked round, not fought
//   just hurt           step away and change lane for a moment
//   low on health       walk to the nearest medical kit and grab it (L)
//   a prop at hand      pick it up and throw it at a fighter
//   the boss            line up within 0.3 in y and hit only while it can be
//                       hurt; two hits a series while it is free, since the
//                       third would make it dodge
//   shield unlocked     switch it on (I) in the boss fight or when low
//   the football squad  hit the ball (each hit sends it into a footballer);
//                       keep moving while it is up, since it smashes down
//                       where the player stood
//   the summoned sword  stand on it and press L; in flight, fly on along
//                       the street at the take-off height
//   a panel open        close it: Continue, Resume, the upgrade panel's Close
//   left behind         wanderers behind the furthest point reached are let
//                       go, so the bot never walks back along the street
//
// Profiles: the sharp bot reacts at once; the human one (`--autoplay human`)
// acts on what it saw a quarter of a second ago, keeps a looser distance and
// lane, and so dodges nothing frame-perfectly. It is the measure of difficulty.
//
// Attacks fire from held keys in the player's fixed step, so the bot presses
// a key only when the attack it asks for will start: the player is free, the
// combo counter has a clip for that key, and the axes are released in the
// same frame (a key that starts nothing would leave the player walking on).

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Vec.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/scene/Ref.h"

class Base;
class Player;

namespace eng {
class Entity;
}  // namespace eng

class AutoPlayer : public eng::InputSource {
public:
    /// How the bot plays.
    struct Profile {
        float reaction = 0;        ///< seconds between seeing and acting
        float spacingJitter = 0;   ///< the stand-off gap varies by up to this (world units)
        float laneSlack = 0;       ///< extra y gap accepted for a hit (world units)
        static Profile Sharp() { return {}; }
        static Profile Human() { return {0.25f, 0.8f, 0.2f}; }
    };

    // --- Figures (world units, seconds) ---------------------------------------
    static constexpr float kEngageRange = 20;         ///< fighters nearer than this in x are taken on (about two screens)
    static constexpr float kStandoff = 2;             ///< x gap kept from the target while hitting
    static constexpr float kLaneTolerance = 0.5f;     ///< y gap accepted for a hit (the reach allows 1)
    static constexpr float kBossLaneTolerance = 0.25f;///< inside the 0.3 the boss fight asks for
    static constexpr float kBandMargin = 0.2f;        ///< kept from the depth band's edges
    static constexpr float kRunBeyond = 5;            ///< run when farther than this in x from where it goes
    static constexpr float kRunDepthBeyond = 0.6f;    ///< or farther than this in y
    static constexpr float kHealBelow = 0.5f;         ///< share of MaxHealth under which a kit is fetched
    static constexpr float kKitSearch = 30;           ///< x distance within which kits are fetched
    static constexpr float kGrabReach = 3;            ///< 3D distance for L, under the grab's 3.5
    static constexpr float kPropSearch = 6;           ///< props nearer than this are picked up
    static constexpr float kPropMinGap = 4;           ///< only while the target is at least this far in x
    static constexpr float kThrowMin = 3;             ///< x gap to the target for a throw
    static constexpr float kThrowMax = 12;
    static constexpr float kThrowStandoff = 7;
    static constexpr float kCarryTimeout = 5;         ///< thrown anyway after carrying this long
    static constexpr float kPropCooldown = 4;         ///< a thrown prop is left alone this long
    static constexpr float kBackOffTime = 0.5f;       ///< the step away after a hurt
    static constexpr float kStallAfter = 8;           ///< in reach this long without doing damage: leave it
    static constexpr float kGiveUpAfter = 30;         ///< no damage to a target for this long at all: leave it
    static constexpr float kIgnoreFor = 8;            ///< how long a left target or kit stays left
    static constexpr float kFetchTimeout = 8;         ///< a kit or prop not reached in this long is left
    static constexpr int kBossDodgeCount = 2;         ///< a boss hit count above this dodges
    static constexpr int kShieldSkill = 12;           ///< the player's SKill entry that unlocks the shield (I)
    static constexpr float kShieldBelow = 0.6f;       ///< share of MaxHealth under which the shield goes on
    static constexpr float kTornadoGap = 6;           ///< the boss's tornado needs more x gap than this...
    static constexpr float kTornadoLane = 0.3f;       ///< ...and less y gap than this
    static constexpr float kTornadoDodge = 0.6f;      ///< y kept off the boss's lane while far from it
    static constexpr float kShooterLane = 0.6f;       ///< y kept off a fire-fist thrower's lane (it throws within 0.3)
    static constexpr float kShooterSlack = 0.2f;
    static constexpr float kShooterClear = 1.3f;      ///< y kept off its lane while closing in: beyond a fist's reach
    static constexpr float kShooterReach = 2.5f;      ///< x gap for a swing at a thrower, which backs off
    static constexpr float kWaveReach = 4;            ///< the stomper's landing wave, world units
    static constexpr float kHazardMargin = 0.6f;      ///< kept beyond a hazard's reach
    static constexpr float kHazardLookAhead = 1.5f;   ///< x ahead checked for hazards while walking
    static constexpr float kBacktrack = 20;           ///< fighters this far behind the furthest x reached are left (a screen)
    static constexpr float kFlyCruise = -8.14f;       ///< the height flight lifts to, kept while flying on
    static constexpr float kBallDodgeTime = 0.6f;     ///< one leg of the weave while the ball is up
    static constexpr float kSquadReach = 40;          ///< the ball is gone back for from this far in x
    static constexpr float kBallOverhead = 4;         ///< a ball up in the air this near in x is coming down on the player

    /// `seed`: the run's seed; the same seed on the same stage plays the same.
    explicit AutoPlayer(uint64_t seed, Profile profile = Profile::Sharp());

    /// Fills in this frame's axes and held keys (nothing while the player
    /// is absent, in its intro, hurt, attacking or dead).
    void Poll(eng::InputFrame& into) override;

    /// What the bot did on the last Poll: "none", "busy", "walk", "engage",
    /// "turn", "attack", "wait", "backoff", "kit", "prop", "carry", "throw",
    /// "avoid", "sword", "fly", "weave", "panel".
    std::string_view Activity() const { return activity_; }
    /// The furthest x along the street the player has reached.
    float Furthest() const { return furthest_; }
    bool Human() const { return profile_.reaction > 0; }

    // --- Reading the game ----------------------------------------------------
    /// Whether a hit on the boss does damage now: it is alive and not shielded.
    static bool BossCanBeHurt(const Base& boss);
    /// The boss is the fighter whose entity name holds "Boss", as the fighter base tests.
    static bool IsBoss(const eng::Entity& fighter);
    /// Fighters kept away from rather than fought: the spinner and the stomper.
    static bool IsHazard(const eng::Entity& fighter);

private:
    struct Command {
        float h = 0;
        float v = 0;
        bool shift = false;
        std::optional<eng::Key> key;
    };
    using Chain = std::array<eng::Key, 3>;  ///< the key for combo counter 1, 2 and 3
    struct Zone {
        eng::Vec2 centre;  ///< x and lane (y)
        float radius;
    };

    Command Decide(Player& p);
    Command Engage(Player& p, eng::Entity& target);
    Command Carry(Player& p);
    Command Fetch(Player& p, eng::Entity& pickup, const char* activity);
    Command BackOff();
    Command WalkOn(const Player& p);
    Command FlyOn();
    /// Weaves in depth under the football while it is up.
    Command Weave();
    /// Presses the button that closes the panel on show, once it has been seen
    /// for the reaction time. True while a panel is open.
    bool ClosePanel(eng::InputFrame& into);
    /// Hands `c` (and the shield press) to the frame, through the reaction delay.
    void Emit(const Command& c, bool shield, eng::InputFrame& into);
    /// The key for the attack that would start now, or none while no attack
    /// should (the counter has no clip for it, or the boss would dodge or be shielded).
    std::optional<eng::Key> NextKey(const Player& p, const Base& target, bool boss);
    /// A running opener for an approach at this x gap, or none.
    std::optional<eng::Key> Opener(const Player& p, float gap, bool boss) const;
    Command Turn(float face);

    eng::Entity* ChooseTarget(const Player& p) const;
    eng::Entity* KitToTake(const Player& p) const;
    eng::Entity* PropToTake(const eng::Entity* target) const;
    eng::Entity* SwordToTake() const;
    eng::Entity* NearestThreat(const Player& p) const;
    void TrackProgress(eng::Entity* target);
    void Ignore(eng::Entity* e, float seconds);
    bool Ignored(const eng::Entity* e) const;
    void WatchHealth(const Player& p);
    /// Where the hazards reach now.
    std::vector<Zone> Hazards() const;
    /// Turns `c` away from, or round, any hazard in the way.
    void AvoidHazards(Command& c);
    bool WantsShield(const Player& p) const;
    void NewChain();
    void Reset();

    /// Moves toward (x, y): full speed in x beyond `slack`, in y beyond `ySlack`.
    Command MoveTo(float x, float y, float slack, float ySlack) const;

    struct Pressed {
        Command command;
        bool shield = false;
    };

    eng::Random rng_;
    Profile profile_;
    int reactionFrames_ = 0;        ///< the reaction, in frames of 1/60 s
    std::deque<Pressed> delayed_;   ///< decided, not yet acted on (human profile)
    uint64_t polls_ = 0;
    int64_t panelSince_ = -1;       ///< the poll a panel was first seen open
    float furthest_ = -std::numeric_limits<float>::max();
    float standoffJitter_ = 0;      ///< this target's stand-off variation
    float weaveUntil_ = -1;
    float weaveV_ = 1;
    eng::Ref<Player> player_;
    std::string_view activity_ = "none";
    float now_ = 0;   ///< game time of this Poll
    eng::Vec3 me_{};  ///< the player's position this Poll

    Chain chain_{};
    bool chainUsed_ = true;          ///< the current chain has begun; draw another at counter 1
    std::optional<eng::Key> opener_; ///< the running opener planned for the current target, if any
    bool openerPlanned_ = false;     ///< the opener of the current approach has been drawn

    float lastHealth_ = -1;
    bool backOffPending_ = false;
    float backOffUntil_ = -1;
    float backOffH_ = 0;
    float backOffV_ = 0;

    eng::Ref<eng::Entity> target_;  ///< the fighter being fought
    float targetHealth_ = 0;
    float targetSince_ = 0;         ///< last time the target lost health, or was chosen
    float reachSince_ = 0;          ///< since then, the last time it was out of reach
    eng::Ref<eng::Entity> fetching_;
    float fetchSince_ = 0;
    eng::Ref<eng::Entity> carried_;
    float carrySince_ = -1;
    bool shieldPressed_ = false;  ///< I was held on the last Poll
    std::vector<std::pair<eng::Ref<eng::Entity>, float>> ignored_;  ///< entity, until (game time)
};
