#pragma once
// The basketball of the street court. While the player is near (and left of
// where the court's play ends) it flies in high arcs between the ball-game
// players of the registry's Players list; after four passes, and then after
// every three, it is lobbed at the player instead, and when the lob comes
// down a picked player teleports onto it and slams it (basktballer). A player
// is open to hits only while a pass is flying to it.
//
// Every flight starts from beforpos, the end of the flight before it, not
// from wherever the ball was knocked to since.

#include "engine/core/Vec.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
}
class basktballer;

class 篮球 : public eng::Behaviour {
public:
    // Trigger
    static constexpr float kCourtEndX = 249.9f;  ///< no new flight with the player's x at or past this
    static constexpr float kNear = 20;           ///< player-ball distance below which play goes on, world units
    // Flights
    static constexpr int kPassesPerLob = 4;      ///< playtime at which the next flight is a lob
    static constexpr float kPassTime = 1.5f;     ///< seconds
    static constexpr float kLobTime = 0.3f;      ///< seconds
    static constexpr eng::Vec3 kOverPlayer{0, 7, 0};  ///< where a lob comes down, from the player
    static constexpr float kArcLift = 5;         ///< added to the start-target distance for the arc's height
    static constexpr float kLobFollow = 0.8f;    ///< share of a lob during which its end follows the player
    static constexpr float kSample = 0.01f;      ///< seconds between placements (at most one per frame)
    static constexpr int kPicks = 100;           ///< draws of one getplayer
    static constexpr const char* kBounceSound = "拍篮球";

    // State
    eng::Ref<eng::Entity> ower;  ///< the current target; none while the ball rests
    eng::Vec3 beforpos;          ///< start point of the next flight
    int playtime = 0;            ///< flights finished since the last lob at the player
    bool iscd = false;           ///< a flight or a slam is in progress
    float move = 0;              ///< progress of the current flight, 0..1

    // Properties
    eng::Entity* Ower() const { return ower.Get(); }
    /// Stores the target and, when there is one, starts its flight.
    void Ower(eng::Entity* value);

    // Lifecycle
    void Start() override;        ///< beforpos := where the ball is
    void FixedUpdate() override;  ///< the trigger

private:
    /// Passes to a random player, or lobs at the player once playtime reaches 4.
    void FindBasketball();
    /// The last of up to 100 random picks among Players, dropping the
    /// destroyed entries it lands on; none when that pick was one of them.
    eng::Entity* getplayer();
    /// One flight to `target`.
    eng::Routine bounce(eng::Ref<eng::Entity> target);

    // The thrower of the slam now running; its end releases the ball.
    eng::Ref<basktballer> slammer_;
    bool slamming_ = false;
};
