/*
 * Runs the ball as a chain of single flights. FixedUpdate waits until the ball is idle and the
 * player is near, FindBasketball chooses a target, and storing it through Ower starts bounce,
 * which moves the ball and clears the target at the end. A new flight needs both ower empty and
 * iscd false: ower covers the flight, and iscd also covers a slam that goes on after it. beforpos
 * carries the end of one flight into the next.
 */
#include "game/enemies/篮球.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/basktballer.h"
#include "game/fighters/Base.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"
#include "game/world/MyTools.h"

BRAWL_COMPONENT(篮球);

namespace {
eng::Entity* PlayerEntity() {
    ::Player* p = DataBase::Player();
    return p ? &p->entity() : nullptr;
}
}  // namespace

void 篮球::Ower(eng::Entity* value) {
    ower = value;
    if (value) StartRoutine(bounce(value));
}

void 篮球::Start() { beforpos = transform().Position(); }

void 篮球::FixedUpdate() {
    // A thrower taken out of play in mid-slam never gets to free the ball.
    if (slamming_) {
        const basktballer* t = slammer_.Get();
        // A cleared iscd means the slam has already released the ball, so only the watch ends.
        // Otherwise a missing or inactive thrower makes this step release it, or no flight could
        // start again.
        if (!iscd) {
            slamming_ = false;
        } else if (!t || !t->entity().ActiveInHierarchy()) {
            slamming_ = false;
            iscd = false;
        }
    }

    if (!DataBase::GameBegin) return;
    const eng::Entity* player = PlayerEntity();
    DataCenter* dc = DataBase::DC.Get();
    if (!player || !dc) return;
    const eng::Vec3 at = player->transform().Position();
    if (at.x >= kCourtEndX || ower || dc->Players.empty() || iscd) return;
    if (eng::Vec3::Distance(at, transform().Position()) >= kNear) return;
    FindBasketball();
}

void 篮球::FindBasketball() {
    if (ower) return;
    eng::Entity* pick = getplayer();  // drawn even when a lob follows
    if (playtime < kPassesPerLob) {
        Ower(pick);
    } else {
        // The lob itself adds 1 when it lands, so passes follow at playtime 1, 2 and 3 and the
        // next lob comes at 4.
        playtime = 0;
        Ower(PlayerEntity());
    }
}

eng::Entity* 篮球::getplayer() {
    DataCenter* dc = DataBase::DC.Get();
    if (!dc) return nullptr;
    DataBase::EntityList& list = dc->Players;
    eng::Entity* pick = nullptr;
    for (int i = 0; i < kPicks && !list.empty(); ++i) {
        const int at = world().Rng().Range(0, static_cast<int>(list.size()));
        pick = list[static_cast<size_t>(at)].Get();
        if (!pick) list.erase(list.begin() + at);
    }
    return pick;
}

eng::Routine 篮球::bounce(eng::Ref<eng::Entity> target) {
    eng::Entity* t = target.Get();
    if (!t) co_return;
    iscd = true;
    move = 0;
    slamming_ = false;

    const bool atPlayer = t == PlayerEntity();
    float length = kLobTime;
    if (!atPlayer) {
        // The catcher can be hurt while the ball is on its way.
        if (Base* catcher = t->Get<Base>()) catcher->God = false;
        length = kPassTime;
    }
    // The tween only advances move from 0 to 1. The loop below turns it into a position, because
    // the end point can shift during the flight.
    const eng::Tween flight = eng::tween::Float(
                                  entity(), [this] { return move; }, [this](float v) { move = v; }, 1, length)
                                  .SetEase(eng::Ease::Linear);

    const eng::Vec3 start = beforpos;
    const eng::Vec3 aim = t->transform().Position();
    eng::Vec3 end = atPlayer ? aim + kOverPlayer : aim;
    // A target 10 units from the ball gives a lift of 15, added to the midpoint's y. The midpoint
    // is not recomputed when the target moves.
    const float lift = eng::Vec3::Distance(aim, transform().Position()) + kArcLift;
    eng::Vec3 mid = MyTools::GetBetweenPoint(start, end, 0.5f);
    mid.y += lift;

    // A target gone in mid-flight leaves the end where it last was.
    while (move < 1 && flight.IsActive()) {
        // A pass tracks its catcher all the way. A lob tracks the player for the first 0.24 of its
        // 0.3 seconds, then keeps its end fixed.
        if (eng::Entity* now = target.Get()) {
            if (!atPlayer)
                end = now->transform().Position();
            else if (move < kLobFollow)
                end = now->transform().Position() + kOverPlayer;
        }
        transform().SetPosition(MyTools::GetBezierPoint(move, start, mid, end));
        co_await eng::Seconds(kSample);
    }

    if (!atPlayer) {
        iscd = false;
        if (eng::Entity* caught = target.Get())
            if (Base* catcher = caught->Get<Base>()) catcher->God = true;
    } else {
        eng::Entity* thrower = getplayer();
        basktballer* slam = thrower ? thrower->Get<basktballer>() : nullptr;
        if (slam) {
            if (Base* f = thrower->Get<Base>()) f->isstop = true;
            slammer_ = slam;
            // iscd stays true from here, so clearing ower below does not let FixedUpdate start a
            // pass during the slam.
            slamming_ = true;
            slam->Attack(&entity());
        } else {
            // Nobody to slam it: the ball rests where the lob ended and plays
            // on if a player is still there to pass to.
            iscd = false;
        }
    }

    beforpos = end;
    ower = nullptr;
    if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(kBounceSound, transform().Position());
    ++playtime;
}
