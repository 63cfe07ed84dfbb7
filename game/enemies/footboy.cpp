/*
 * Runs a footballer through two phases from FixedUpdate. Until the fighter's BrainBegin is set it
 * shuffles about the ball and kicks it; then the rise routine starts once, sends it to the station
 * looked up by its name, and hands over to the bobbing through `fly` and `skypos`. The fade of a
 * dead footballer runs alongside either phase.
 */
#include "game/enemies/footboy.h"

#include <array>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameTime.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Body2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/fighters/Base.h"
#include "game/world/DataBase.h"

BRAWL_COMPONENT(footboy);

namespace {

struct NamedStation {
    std::string_view name;
    footboy::Station station;
};

// The station's x, y and z, then its ground line: football1 hangs at y -0.71, 5.68 above its
// ground at -6.39.
constexpr std::array<NamedStation, 4> kStations{{
    {"football1", {{92.67f, -0.71f, -9}, -6.39f}},
    {"football2", {{91.25f, -10.88f, -9}, -13.03f}},
    {"football3", {{117.65f, -11.48f, -9}, -13.03f}},
    {"football4", {{116.23f, -0.96f, -9}, -6.39f}},
}};

}  // namespace

const footboy::Station* footboy::StationOf(std::string_view name) {
    for (const NamedStation& s : kStations)
        if (s.name == name) return &s.station;
    return nullptr;
}

void footboy::Start() {
    fighter_ = entity().Get<Base>();
    足球 = world().Find(kBallName);
}

void footboy::FixedUpdate() {
    Base* f = fighter_.Get();
    if (!f) return;

    if (f->BrainBegin && !gotoanimal) {
        // Raised before the routine starts, so later steps with BrainBegin still set don't launch
        // another rise.
        gotoanimal = true;
        StartRoutine(攻击());
    } else if (!f->IsAttack && !f->isstop && !f->BrainBegin && 足球) {
        GotoFootBall();
        PlayFootBall();
    }

    if (f->health <= 0) {
        if (auto* sprite = entity().Get<eng::Sprite>(); sprite && sprite->Alpha() > 0)
            sprite->color = {1, 1, 1, sprite->Alpha() - kFadeStep};
    }

    if (fly) {
        // Placed from skypos rather than from the last position, so the hover can't drift. From 0,
        // t climbs 0.03 a step, passes the limit at 1.02 after 34 steps and turns back there.
        transform().SetPosition(skypos + eng::Vec3{0, t, 0});
        t += addnum * kBobStep;
        if (t > kBobLimit)
            addnum = -1;
        else if (t < -kBobLimit)
            addnum = 1;
    }
}

void footboy::GotoFootBall() {
    Base* f = fighter_.Get();
    eng::Entity* ball = 足球.Get();
    if (!f || !ball) return;
    const eng::Vec3 me = transform().Position();
    const eng::Vec3 to = ball->transform().Position();
    f->Direction = to.x - me.x < 0 ? eng::Vec3{-1, 0, 0} : eng::Vec3{1, 0, 0};

    const eng::Vec3 n = (to - me).Normalized();
    // Each axis gets its own draw, so a step may also lead away from the ball; with both at -1 it
    // goes straight back.
    const float r1 = world().Rng().Range(-1.0f, 1.0f);
    const float r2 = world().Rng().Range(-1.0f, 1.0f);
    const float step = eng::GameTime::kFixedDelta * kShuffle;
    transform().SetPosition(me + eng::Vec3{n.x * r1 * step, n.y * r2 * step, 0});
    if (auto* anim = entity().Get<eng::Animator>()) anim->Play("walk");
}

void footboy::PlayFootBall() {
    Base* f = fighter_.Get();
    eng::Entity* ball = 足球.Get();
    if (!f || !ball) return;
    if (eng::Vec3::Distance(transform().Position(), ball->transform().Position()) >= kKickReach) return;
    Base* b = ball->Get<Base>();
    if (!b) return;
    b->Sky(true);
    if (auto* body = ball->Get<eng::Body2D>()) body->AddForce({f->FaceDirection.x * kKickForce, kKickForce});
}

eng::Routine footboy::攻击() {
    Base* f = fighter_.Get();
    if (!f) co_return;
    f->ImmuneGetattack = true;
    f->Sky(true);
    // Held up by the tween and then the hover, not by gravity: a falling
    // footballer would drop back to the street during the wait and hover
    // there.
    if (auto* body = entity().Get<eng::Body2D>()) body->SetGravityScale(0);

    // Any other name gives no station: the footballer then hovers where the wait leaves it and
    // keeps its ground line.
    const Station* station = StationOf(entity().Name());
    if (station) eng::tween::Move(entity(), station->position, kRiseTime);

    // Outlasts the 1 s tween by half a second, so skypos below reads the finished position.
    co_await eng::Seconds(kSettle);

    const auto& fx = DataBase::AllFx();
    auto it = fx.find(kRingFx);
    eng::Entity* foot = transform().Child(kRingChild);
    if (it != fx.end() && it->second && foot) {
        if (eng::Entity* ring = world().Instantiate(*it->second, foot))
            ring->transform().SetLocalPosition({0, 0, 0.001f});
    }
    // Fetched again, because the fighter may have gone during the wait.
    Base* g = fighter_.Get();
    // Killed on the way up, it keeps its dying clip: that clip's end removes it.
    if (auto* anim = entity().Get<eng::Animator>(); anim && g && g->health > 0) anim->Play("angry");
    if (g && station) g->Ground_y = station->groundY;

    // No wait lies between these lines, so FixedUpdate can't see `fly` set with a stale skypos.
    fly = true;
    skypos = transform().Position();
    isallrepare = true;
}
