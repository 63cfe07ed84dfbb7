#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/InputFrame.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/host/HostBridge.h"
#include "game/enemies/Jump.h"
#include "game/enemies/football.h"
#include "game/enemies/footboy.h"
#include "game/enemies/RotateManBrain.h"
#include "game/enemies/minimoss.h"
#include "game/fighters/Base.h"
#include "game/fighters/Interactive.h"
#include "game/flow/BaseUi.h"
#include "game/player/DepthBand.h"
#include "game/player/Player.h"
#include "game/player/StreetEnds.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

namespace {

// The counted attack families the chains are made of, by key.
constexpr const char* kLightFamily = "马步冲拳";
constexpr const char* kHeavyFamily = "马步重拳";
constexpr const char* kKitName = "医疗包";
constexpr const char* kSwordName = "Sword";  // a grab of it starts flight
constexpr float kGrabReachOfGame = 3.5f;     // the grab's own reach, to tell which pickup L takes

// Chains for combo counters 1, 2 and 3, one drawn per chain.
constexpr std::array<std::array<eng::Key, 3>, 5> kChains = {{
    {eng::Key::J, eng::Key::J, eng::Key::K},
    {eng::Key::J, eng::Key::J, eng::Key::J},
    {eng::Key::K, eng::Key::K, eng::Key::K},
    {eng::Key::K, eng::Key::K, eng::Key::J},
    {eng::Key::J, eng::Key::K, eng::Key::K},
}};

float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

bool HasClip(const eng::Entity& e, const std::string& name) {
    const eng::Animator* a = e.Get<eng::Animator>();
    if (!a) return false;
    const auto& clips = a->ClipNames();
    return std::find(clips.begin(), clips.end(), name) != clips.end();
}

bool IsPickup(const eng::Entity& e) {
    for (const auto& ref : DataBase::CanInteractive())
        if (ref == &e) return true;
    return false;
}

// Where a fighter stands in depth: its ground line while it is in the air.
float LaneOf(const Base& b) { return b.Sky() ? b.Ground_y : b.transform().Position().y; }

// The x range the player can stand in now: the street, or the arena once the boss is out.
float ClampX(float x) {
    if (DataBase::boss) return std::clamp(x, DepthBand::kArenaLeft + 0.2f, DepthBand::kArenaRight - 0.2f);
    if (const StreetEnds* street = StreetEnds::Running()) return std::clamp(x, street->start + 0.2f, street->end - 0.2f);
    return x;
}

// The football: hitting it is how the squad is beaten.
bool IsBall(const eng::Entity& e) { return e.Get<football>() != nullptr; }

// A footballer up at its station, or on its way there: out of reach of any punch.
bool Aloft(const eng::Entity& e) {
    const Base* b = e.Get<Base>();
    return e.Get<footboy>() && b && b->Sky();
}

// The ball rises and comes down on where the player stood: it is up while it
// is well above its ground line or tweened high.
bool BallUp(const eng::Entity& ball) {
    const Base* b = ball.Get<Base>();
    return b && ball.transform().Position().y > (b->Sky() ? b->Ground_y : DepthBand::kTop) + 1;
}

}  // namespace

AutoPlayer::AutoPlayer(uint64_t seed, Profile profile)
    : rng_(seed ^ 0x6175746f706c6179ull),  // "autoplay": apart from the game's draws
      profile_(profile),
      reactionFrames_(static_cast<int>(std::lround(profile.reaction * 60))) {}

bool AutoPlayer::BossCanBeHurt(const Base& boss) { return !boss.God && boss.health > 0; }

bool AutoPlayer::IsBoss(const eng::Entity& fighter) { return Contains(fighter.Name(), "Boss") && fighter.Get<Base>(); }

// ---- Each frame ----

void AutoPlayer::Poll(eng::InputFrame& into) {
    activity_ = "none";
    ++polls_;
    Player* p = Player::instance.Get();
    if (!p || p->health <= 0 || DataBase::Playerdie) {
        Reset();
        return;
    }
    if (player_ != p) {
        Reset();
        player_ = p;
    }
    if (ClosePanel(into)) return;
    now_ = static_cast<float>(p->world().Time().time);
    me_ = p->transform().Position();
    furthest_ = std::max(furthest_, me_.x);
    WatchHealth(*p);
    // Input is not read in these states; pressing nothing keeps the next
    // decision clean (an attack ending frees the player before the next step).
    if (!p->animaover || p->isstop || p->Seal() || p->IsAttack) {
        activity_ = "busy";
        Emit({}, false, into);
        return;
    }
    Command c = p->FlyState ? FlyOn() : Decide(*p);
    AvoidHazards(c);
    // The shield toggles on a press, so I is let go between presses.
    const bool shield = WantsShield(*p) && !shieldPressed_;
    shieldPressed_ = shield;
    Emit(c, shield, into);
}

void AutoPlayer::Emit(const Command& c, bool shield, eng::InputFrame& into) {
    Pressed out{c, shield};
    if (reactionFrames_ > 0) {
        // A person acts on what they saw a moment ago.
        delayed_.push_back(out);
        if (static_cast<int>(delayed_.size()) <= reactionFrames_) return;
        out = delayed_.front();
        delayed_.pop_front();
    }
    into.horizontal = out.command.h;
    into.vertical = out.command.v;
    if (out.command.shift) into.Hold(eng::Key::LeftShift);
    if (out.command.key) into.Hold(*out.command.key);
    if (out.shield) into.Hold(eng::Key::I);
}

bool AutoPlayer::ClosePanel(eng::InputFrame& into) {
    const BaseUi* ui = BaseUi::Instance.Get();
    const char* button = nullptr;
    if (ui && !ui->ResultScheduled()) {
        const std::string_view shown = ui->ShownScreen();
        const eng::Entity* upgrades = ui->cheatMenu.Get();
        if (shown == "escape")
            button = "ContinueButton";
        else if (shown == "pause" && ui->PausedFor() != PauseReason::Background)
            button = "ResumeButton";  // nobody can press anything while the app is away
        else if (upgrades && upgrades->ActiveInHierarchy())
            button = "CloseCheatButton";
    }
    if (!button) {
        panelSince_ = -1;
        return false;
    }
    activity_ = "panel";
    delayed_.clear();
    if (panelSince_ < 0) panelSince_ = static_cast<int64_t>(polls_);
    // Seen for a reaction's time (and a few frames even for the sharp bot), and
    // not under a full-screen advert, which takes the clicks.
    const int64_t wait = std::max(reactionFrames_, 3);
    if (static_cast<int64_t>(polls_) - panelSince_ < wait) return true;
    if (player_ && player_->world().Bridge().HostCoversGame()) return true;
    into.clicks.emplace_back(button);
    panelSince_ = static_cast<int64_t>(polls_);  // pressed: give it time to close
    return true;
}

bool AutoPlayer::WantsShield(const Player& p) const {
    if (p.God || static_cast<int>(p.SKill.size()) <= kShieldSkill || p.SKill[kShieldSkill] <= 0) return false;
    return DataBase::boss || p.health <= kShieldBelow * p.MaxHealth;
}

void AutoPlayer::Reset() {
    player_ = nullptr;
    delayed_.clear();
    panelSince_ = -1;
    weaveUntil_ = -1;
    lastHealth_ = -1;
    backOffPending_ = false;
    backOffUntil_ = -1;
    target_ = nullptr;
    fetching_ = nullptr;
    carried_ = nullptr;
    carrySince_ = -1;
    shieldPressed_ = false;
    chainUsed_ = true;
    opener_.reset();
    openerPlanned_ = false;
    ignored_.clear();
}

void AutoPlayer::WatchHealth(const Player& p) {
    // The intro's knock is not a fight.
    if (p.animaover && lastHealth_ >= 0 && p.health < lastHealth_ - 0.001f) backOffPending_ = true;
    lastHealth_ = p.health;
}

AutoPlayer::Command AutoPlayer::Decide(Player& p) {
    std::erase_if(ignored_, [this](const auto& entry) { return !entry.first || entry.second <= now_; });

    if (eng::Entity* held = p.holdentity.Get()) {
        carried_ = held;
        return Carry(p);
    }
    if (carried_) {
        // Just thrown: leave it to land before picking it up again.
        Ignore(carried_.Get(), kPropCooldown);
        carried_ = nullptr;
    }
    carrySince_ = -1;

    if (backOffPending_) {
        backOffPending_ = false;
        backOffUntil_ = now_ + kBackOffTime;
        const eng::Entity* threat = NearestThreat(p);
        backOffH_ = threat ? Sign(me_.x - threat->transform().Position().x) : -p.FaceDirection.x;
        if (DataBase::boss && ClampX(me_.x + backOffH_ * 2) != me_.x + backOffH_ * 2) backOffH_ = -backOffH_;
        // Change lane toward the middle of the band, or either way in the middle.
        const float middle = (DepthBand::kTop + DepthBand::kBottom) / 2;
        backOffV_ = std::abs(me_.y - middle) > 2 ? Sign(middle - me_.y) : (rng_.Range(0, 2) == 0 ? -1.0f : 1.0f);
    }
    if (now_ < backOffUntil_) return BackOff();

    if (eng::Entity* kit = KitToTake(p)) return Fetch(p, *kit, "kit");
    if (eng::Entity* sword = SwordToTake()) return Fetch(p, *sword, "sword");
    eng::Entity* target = ChooseTarget(p);
    TrackProgress(target);
    if (eng::Entity* prop = PropToTake(target)) return Fetch(p, *prop, "prop");
    fetching_ = nullptr;
    if (target) return Engage(p, *target);
    return WalkOn(p);
}

// ---- Fighting ----

AutoPlayer::Command AutoPlayer::Engage(Player& p, eng::Entity& target) {
    activity_ = "engage";
    const Base& b = *target.Get<Base>();
    const bool boss = IsBoss(target);
    if (IsBall(target) && BallUp(target)) return Weave();
    const eng::Vec3 tp = target.transform().Position();
    const float lane = LaneOf(b);
    const float range = p.NormAttackRange;
    const float standoff = std::clamp(kStandoff + standoffJitter_, 0.8f, range - 1.0f);
    const float tol = (boss ? kBossLaneTolerance : kLaneTolerance) + profile_.laneSlack;

    // Stay on the side the player is on, unless the arena wall is there.
    float side = me_.x <= tp.x ? -1.0f : 1.0f;
    float standX = tp.x + side * standoff;
    if (ClampX(standX) != standX) {
        side = -side;
        standX = tp.x + side * standoff;
    }
    standX = ClampX(standX);

    const float dx = tp.x - me_.x;
    const bool shooter = target.Get<minimoss>() != nullptr;
    float wantY = DepthBand::Clamp(lane, kBandMargin);
    // A lane outside the band is fought from the band's edge, while the reach (1) allows.
    bool laneOk = std::abs(lane - me_.y) <= tol ||
                  (std::abs(wantY - me_.y) <= 0.15f && std::abs(lane - me_.y) <= 0.85f);
    if (shooter) {
        // It throws a fire fist along its lane the moment the player is level
        // with it: fight it from just off that lane, still within the reach's 1.
        // Closing in, keep beyond the fist's reach in depth; step in only to swing.
        const bool close = std::abs(tp.x - me_.x) <= kShooterReach + 0.5f;
        const float keep = close ? kShooterLane : kShooterClear;
        float off = me_.y >= lane ? keep : -keep;
        if (DepthBand::Clamp(lane + off, kBandMargin) != lane + off) off = -off;
        wantY = DepthBand::Clamp(lane + off, kBandMargin);
        const float gap = std::abs(lane - me_.y);
        laneOk = gap >= kShooterLane - kShooterSlack && gap <= 0.95f;
    }
    const bool highOk = !b.Sky() || std::abs(tp.y - me_.y) <= range - 0.3f;
    // A thrower backs off at 7 units a second: close in further before swinging.
    const bool reachX = std::abs(dx) <= (shooter ? kShooterReach : range - 0.6f) && std::abs(dx) >= 0.5f;
    const float face = Sign(dx);
    const bool facing = p.FaceDirection.x == face || p.Direction.x == face;

    if (!(laneOk && highOk && reachX)) reachSince_ = now_;
    if (laneOk && highOk && reachX) {
        if (!facing) return Turn(face);
        if (std::optional<eng::Key> key = NextKey(p, b, boss)) {
            activity_ = "attack";
            return {0, 0, false, key};
        }
        activity_ = "wait";
        Command hold;
        if (std::abs(wantY - me_.y) > std::max(tol * 0.5f, 0.1f)) hold.v = Sign(wantY - me_.y);
        return hold;
    }

    // A running opener on the way in: the lunge closes the last of the gap.
    if (laneOk && highOk && facing && std::abs(dx) >= 0.5f) {
        if (std::optional<eng::Key> key = Opener(p, std::abs(dx), boss)) {
            activity_ = "attack";
            opener_.reset();
            chainUsed_ = true;
            return {0, 0, true, key};
        }
    }

    float goY = wantY;
    if (boss && std::abs(dx) > kTornadoGap + 0.5f) {
        // Far from the boss, keep off its lane: the tornado needs it.
        const float up = lane + kTornadoDodge;
        goY = up <= DepthBand::kTop - kBandMargin ? up : lane - kTornadoDodge;
        goY = DepthBand::Clamp(goY, kBandMargin);
    }
    Command c = MoveTo(reachX ? me_.x : standX, goY, 0.2f, shooter ? kShooterSlack * 0.5f : std::max(tol * 0.5f, 0.1f));
    // A thrower keeps its distance as fast as the player walks: run it down.
    if (shooter && !reachX) c.shift = true;
    if (!openerPlanned_ && !boss && c.shift) {
        // Plan this approach's opener: mostly none, sometimes a running J, K or L.
        openerPlanned_ = true;
        const int roll = rng_.Range(0, 10);
        if (roll >= 6) opener_ = roll < 8 ? eng::Key::J : roll < 9 ? eng::Key::K : eng::Key::L;
    }
    return c;
}

std::optional<eng::Key> AutoPlayer::Opener(const Player& p, float gap, bool boss) const {
    if (boss || !opener_ || p.ContinuityAttack() != 1) return std::nullopt;
    const float range = p.NormAttackRange;
    // Lunges: J 2 units, K 3 units; L arcs 4 units and lands with an area hit.
    switch (*opener_) {
        case eng::Key::J:
            if (gap >= 3 && gap <= range - 0.2f && HasClip(p.entity(), "冲刺轻拳1")) return eng::Key::J;
            break;
        case eng::Key::K:
            if (gap >= 3.8f && gap <= range - 0.1f && HasClip(p.entity(), "冲刺重拳1")) return eng::Key::K;
            break;
        case eng::Key::L:
            if (gap >= 3.6f && gap <= range - 0.1f && HasClip(p.entity(), "冲刺铁拳1")) return eng::Key::L;
            break;
        default:
            break;
    }
    return std::nullopt;
}

std::optional<eng::Key> AutoPlayer::NextKey(const Player& p, const Base& target, bool boss) {
    const int c = p.ContinuityAttack();
    if (c == 1 && chainUsed_) NewChain();
    if (c < 1 || c > static_cast<int>(chain_.size())) return std::nullopt;
    if (boss) {
        if (!BossCanBeHurt(target)) return std::nullopt;
        // While the boss is free a third hit in a series makes it dodge, and a
        // finisher would launch it out of reach: two hits, then let both counters rest.
        if (!target.IsAttack && (target.Continuitygetattack() > kBossDodgeCount || c > kBossDodgeCount))
            return std::nullopt;
    }
    // The boss takes two hits a series: make them the heavy ones.
    const eng::Key key = boss && c <= kBossDodgeCount ? eng::Key::K : chain_[static_cast<size_t>(c - 1)];
    const std::string clip = std::string(key == eng::Key::J ? kLightFamily : kHeavyFamily) + std::to_string(c);
    if (!HasClip(p.entity(), clip)) return std::nullopt;
    chainUsed_ = true;
    return key;
}

void AutoPlayer::NewChain() {
    chain_ = kChains[static_cast<size_t>(rng_.Range(0, static_cast<int>(kChains.size())))];
    chainUsed_ = false;
}

AutoPlayer::Command AutoPlayer::Turn(float face) {
    activity_ = "turn";
    Command c;
    c.h = face;
    return c;
}

// ---- Pickups ----

AutoPlayer::Command AutoPlayer::Fetch(Player& p, eng::Entity& pickup, const char* activity) {
    activity_ = activity;
    if (fetching_ != &pickup) {
        fetching_ = &pickup;
        fetchSince_ = now_;
    } else if (now_ - fetchSince_ > kFetchTimeout) {
        Ignore(&pickup, kIgnoreFor);
        fetching_ = nullptr;
        return WalkOn(p);
    }
    const eng::Vec3 at = pickup.transform().Position();
    const float d = eng::Vec3::Distance(me_, at);
    if (d <= kGrabReach) {
        // L takes the nearest pickup in reach: only press once this one is it.
        bool nearest = true;
        for (const auto& ref : DataBase::CanInteractive()) {
            const eng::Entity* e = ref.Get();
            if (e && e != &pickup && eng::Vec3::Distance(me_, e->transform().Position()) < std::min(d, kGrabReachOfGame))
                nearest = false;
        }
        if (nearest || d < 0.5f) {
            Command c;
            c.key = eng::Key::L;  // no Shift: running L is a jump attack, not a grab
            return c;
        }
    }
    Command c = MoveTo(ClampX(at.x), DepthBand::Clamp(at.y, kBandMargin), 0.2f, 0.15f);
    c.shift = c.shift && d > kRunBeyond;
    return c;
}

eng::Entity* AutoPlayer::SwordToTake() const {
    for (const auto& ref : DataBase::CanInteractive()) {
        eng::Entity* e = ref.Get();
        if (!e || Ignored(e) || !Contains(e->Name(), kSwordName)) continue;
        const eng::Vec3 at = e->transform().Position();
        if (DepthBand::Clamp(at.y, kBandMargin) != at.y && std::abs(DepthBand::Clamp(at.y) - at.y) > kGrabReach) continue;
        return e;
    }
    return nullptr;
}

eng::Entity* AutoPlayer::KitToTake(const Player& p) const {
    if (p.health > kHealBelow * p.MaxHealth) return nullptr;
    eng::Entity* best = nullptr;
    float bestGap = kKitSearch;
    for (const auto& ref : DataBase::CanInteractive()) {
        eng::Entity* e = ref.Get();
        if (!e || !Contains(e->Name(), kKitName) || Ignored(e)) continue;
        const eng::Vec3 at = e->transform().Position();
        // Out of reach from anywhere the player may stand (beyond the arena wall, off the band).
        const eng::Vec3 stand{ClampX(at.x), DepthBand::Clamp(at.y, kBandMargin), 0};
        const eng::Vec3 standZ{stand.x, stand.y, stand.y * 0.5f};
        if (eng::Vec3::Distance(standZ, at) > kGrabReach) continue;
        const float gap = std::abs(at.x - me_.x);
        if (gap < bestGap) {
            best = e;
            bestGap = gap;
        }
    }
    return best;
}

eng::Entity* AutoPlayer::PropToTake(const eng::Entity* target) const {
    // Props are worth a throw only with a fighter to throw at, not already in a brawl.
    if (!target || IsBoss(*target) || std::abs(target->transform().Position().x - me_.x) < kPropMinGap) return nullptr;
    eng::Entity* best = nullptr;
    float bestD = kPropSearch;
    for (const auto& ref : DataBase::CanInteractive()) {
        eng::Entity* e = ref.Get();
        if (!e || Ignored(e) || Interactive::Carried(*e)) continue;
        if (Contains(e->Name(), kKitName) || Contains(e->Name(), kSwordName)) continue;
        const Base* b = e->Get<Base>();
        if (!b || b->health <= 0 || b->Sky()) continue;  // only what can be carried, lying still
        const eng::Vec3 at = e->transform().Position();
        if (!DepthBand::Inside(DepthBand::Clamp(at.y, kBandMargin)) || ClampX(at.x) != at.x) continue;
        const float d = eng::Vec3::Distance(me_, at);
        if (d < bestD) {
            best = e;
            bestD = d;
        }
    }
    return best;
}

AutoPlayer::Command AutoPlayer::Carry(Player& p) {
    activity_ = "carry";
    if (carrySince_ < 0) carrySince_ = now_;
    const bool late = now_ - carrySince_ > kCarryTimeout;
    eng::Entity* target = ChooseTarget(p);
    if (!target) {
        if (!late) return WalkOn(p);
        activity_ = "throw";
        return {0, 0, false, eng::Key::J};
    }
    const Base& b = *target->Get<Base>();
    const eng::Vec3 tp = target->transform().Position();
    const float lane = LaneOf(b);
    const float dx = tp.x - me_.x;
    const float face = Sign(dx);
    const bool aligned = std::abs(lane - me_.y) <= 0.6f;
    const bool inRange = std::abs(dx) >= kThrowMin && std::abs(dx) <= kThrowMax;
    if ((aligned && inRange) || late) {
        if (p.FaceDirection.x != face && p.Direction.x != face) return Turn(face);
        activity_ = "throw";
        return {0, 0, false, eng::Key::J};  // J while carrying throws
    }
    const float side = me_.x <= tp.x ? -1.0f : 1.0f;
    Command c = MoveTo(inRange ? me_.x : ClampX(tp.x + side * kThrowStandoff), DepthBand::Clamp(lane, kBandMargin), 0.3f,
                       0.2f);
    c.shift = false;  // carrying forbids running
    return c;
}

// ---- Moving ----

AutoPlayer::Command AutoPlayer::BackOff() {
    activity_ = "backoff";
    Command c;
    c.h = backOffH_;
    const float y = me_.y + backOffV_ * 0.2f;
    if (DepthBand::Clamp(y, kBandMargin) == y) c.v = backOffV_;
    c.shift = true;
    return c;
}

AutoPlayer::Command AutoPlayer::WalkOn(const Player& p) {
    activity_ = "walk";
    Command c;
    c.h = 1;
    c.shift = p.holdentity == nullptr;
    const float y = DepthBand::Clamp(me_.y, kBandMargin + 0.3f);
    if (std::abs(y - me_.y) > 0.1f) c.v = Sign(y - me_.y);
    return c;
}

AutoPlayer::Command AutoPlayer::FlyOn() {
    // Flight ends only at the boss's arrival: fly on along the street to it.
    activity_ = "fly";
    Command c;
    c.h = ClampX(me_.x + 1) > me_.x ? 1.0f : 0.0f;
    c.shift = true;
    if (std::abs(kFlyCruise - me_.y) > 0.2f) c.v = Sign(kFlyCruise - me_.y);
    return c;
}

AutoPlayer::Command AutoPlayer::Weave() {
    // The ball seals and smashes where the player stood: keep changing lane.
    activity_ = "weave";
    if (now_ >= weaveUntil_) {
        weaveUntil_ = now_ + kBallDodgeTime;
        const float middle = (DepthBand::kTop + DepthBand::kBottom) / 2;
        weaveV_ = std::abs(me_.y - middle) > 2.5f ? Sign(middle - me_.y) : -weaveV_;
    }
    Command c;
    c.v = weaveV_;
    c.shift = true;
    return c;
}

AutoPlayer::Command AutoPlayer::MoveTo(float x, float y, float slack, float ySlack) const {
    Command c;
    const float ex = x - me_.x;
    const float ey = y - me_.y;
    if (std::abs(ex) > slack) c.h = Sign(ex);
    if (std::abs(ey) > ySlack) c.v = Sign(ey);
    // Running also doubles the speed in depth, where a wandering fighter is hardest to catch.
    c.shift = std::abs(ex) > kRunBeyond || std::abs(ey) > kRunDepthBeyond;
    return c;
}

// ---- Hazards ----

bool AutoPlayer::IsHazard(const eng::Entity& fighter) {
    // The spinner hurts on contact 10 times a second and the stomper's every
    // landing sends a wave: trading blows with either costs more than it wins.
    return fighter.Get<RotateManBrain>() || fighter.Get<Jump>();
}

std::vector<AutoPlayer::Zone> AutoPlayer::Hazards() const {
    std::vector<Zone> zones;
    for (const auto& ref : DataBase::AllEnemy()) {
        const eng::Entity* e = ref.Get();
        const Base* b = e ? e->Get<Base>() : nullptr;
        if (!b || b->health <= 0) continue;
        const eng::Vec3 at = e->transform().Position();
        if (e->Get<RotateManBrain>()) {
            // The whole circle it rides round its axle.
            const eng::Entity* axle = e->transform().Parent();
            const eng::Vec2 centre = axle ? axle->transform().Position().xy() : at.xy();
            zones.push_back({centre, eng::Vec2::Distance(centre, at.xy()) + RotateManBrain::kContactRange + kHazardMargin});
        } else if (e->Get<Jump>()) {
            zones.push_back({{at.x, LaneOf(*b)}, kWaveReach + kHazardMargin});
        }
    }
    return zones;
}

void AutoPlayer::AvoidHazards(Command& c) {
    const float middle = (DepthBand::kTop + DepthBand::kBottom) / 2;
    for (const Zone& z : Hazards()) {
        const float dx = me_.x - z.centre.x;
        const float dy = me_.y - z.centre.y;
        // Round it on the side of the band with more room.
        const float around = std::abs(dy) > 0.05f ? Sign(dy) : Sign(z.centre.y < middle ? 1.0f : -1.0f);
        const float edge = z.centre.y + around * (z.radius + kBandMargin);
        const float roundBy = DepthBand::Clamp(edge, kBandMargin) == edge ? around : -around;
        if (std::hypot(dx, dy) < z.radius) {
            // Inside: straight out, whatever was planned.
            activity_ = "avoid";
            c = Command{};
            c.h = Sign(dx);
            c.v = roundBy;
            c.shift = true;
            return;
        }
        // About to walk in: step round it in depth.
        const float ahead = me_.x + c.h * kHazardLookAhead;
        if (c.h != 0 && std::hypot(ahead - z.centre.x, dy) < z.radius + kHazardMargin) {
            activity_ = "avoid";
            c.v = roundBy;
            c.key.reset();
        }
    }
}

// ---- Choosing ----

eng::Entity* AutoPlayer::ChooseTarget(const Player& p) const {
    DataCenter* dc = DataBase::DC.Get();
    if (!dc) return nullptr;
    const float range = p.NormAttackRange;
    eng::Entity* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& ref : dc->allEnemy) {
        eng::Entity* e = ref.Get();
        if (!e || e == &p.entity()) continue;
        const Base* b = e->Get<Base>();
        if (!b || b->health <= 0 || IsPickup(*e) || Ignored(e)) continue;  // props are thrown, not punched
        const bool boss = IsBoss(*e);
        if (!boss && b->God) continue;  // cannot be hurt now: walk on
        if (IsHazard(*e)) continue;     // kept away from, not fought
        if (Aloft(*e)) continue;        // the ball is sent up to it instead
        const eng::Vec3 at = e->transform().Position();
        const float lane = LaneOf(*b);
        const float dx = at.x - me_.x;
        // While the squad has footballers the ball is the fight, wherever it lies.
        const bool ballUp = IsBall(*e) && BallUp(*e);
        // Sent up to a footballer and left there: out of reach until it comes down.
        if (ballUp && std::abs(dx) > kBallOverhead) continue;
        const bool ball = IsBall(*e) && !e->Get<football>()->over && std::abs(dx) < kSquadReach;
        // Left behind: the street is walked once (and its start is a wall).
        if (!boss && !ball && at.x < furthest_ - kBacktrack) continue;
        if (!boss && !ball) {
            // One wandering off the band is waited for under it; the give-up
            // timer leaves it if it never comes back.
            if (std::abs(dx) > kEngageRange) continue;
            if (DataBase::boss && ClampX(at.x) != at.x && std::abs(ClampX(at.x) - at.x) > range - 0.6f) continue;
        }
        // The boss, once out, is the fight.
        const float score = std::abs(dx) + 2 * std::abs(lane - me_.y) - (boss ? 1e6f : 0.0f) - (ball ? 1e5f : 0.0f);
        if (score < bestScore) {
            best = e;
            bestScore = score;
        }
    }
    return best;
}

eng::Entity* AutoPlayer::NearestThreat(const Player& p) const {
    DataCenter* dc = DataBase::DC.Get();
    if (!dc) return nullptr;
    eng::Entity* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (const auto& ref : dc->allEnemy) {
        eng::Entity* e = ref.Get();
        if (!e || e == &p.entity() || IsPickup(*e)) continue;
        const float d = eng::Vec3::Distance(e->transform().Position(), me_);
        if (d < bestD) {
            best = e;
            bestD = d;
        }
    }
    return best;
}

void AutoPlayer::TrackProgress(eng::Entity* target) {
    if (!target) {
        target_ = nullptr;
        return;
    }
    const float health = target->Get<Base>()->health;
    if (target_ != target) {
        target_ = target;
        targetHealth_ = health;
        standoffJitter_ = profile_.spacingJitter > 0 ? rng_.Range(-0.5f, 1.0f) * profile_.spacingJitter : 0.0f;
        targetSince_ = reachSince_ = now_;
        opener_.reset();
        openerPlanned_ = false;
        return;
    }
    if (health < targetHealth_) {
        targetHealth_ = health;
        targetSince_ = reachSince_ = now_;
    } else if ((now_ - reachSince_ > kStallAfter || now_ - targetSince_ > kGiveUpAfter) && !IsBoss(*target) &&
               !(IsBall(*target) && now_ - targetSince_ <= kGiveUpAfter)) {
        // Hit in reach to no effect (a shield it never drops), or never
        // reached (a lane it never leaves): leave it for a while.
        Ignore(target, kIgnoreFor);
        target_ = nullptr;
    }
}

void AutoPlayer::Ignore(eng::Entity* e, float seconds) {
    if (e) ignored_.emplace_back(e, now_ + seconds);
}

bool AutoPlayer::Ignored(const eng::Entity* e) const {
    for (const auto& [ref, until] : ignored_)
        if (ref == e && until > now_) return true;
    return false;
}
