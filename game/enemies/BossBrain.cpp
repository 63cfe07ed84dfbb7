/*
 * Turns a random draw into tween sequences that move the boss, and locks the choice while one
 * runs. A tactic checks its guards, sets ability and IsAttack, and leaves it to a later callback
 * of its sequence to clear them; 四处移动 takes neither and moves a single step. 快速近身 passes the set
 * flags on to 上钩拳, which clears them just before it calls 大招, because the guard there turns away a
 * boss still marked busy. Callbacks fetch the fighter afresh through Fighter() rather than keep a
 * pointer across the sequence.
 */
#include "game/enemies/BossBrain.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameTime.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Boss.h"
#include "game/enemies/Sword.h"
#include "game/enemies/持续伤害.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"
#include "game/world/MyTools.h"

BRAWL_COMPONENT(BossBrain);

namespace {

constexpr float kDt = eng::GameTime::kFixedDelta;

// Tornado: sent from the boss's feet, one hit, a pulse every fixed step.
constexpr eng::Vec3 kTornadoOffset{0, -2, 0};
constexpr int kTornadoHits = 1;
constexpr float kTornadoTime = 1;  ///< seconds until the boss may choose again

// Quick approach: the dash flash sits this far toward the player.
constexpr float kDashFlashGap = 0.5f;
// OutQuad runs over the whole 0.9 s, so this third of it is covered after 1 - sqrt(2/3), about
// 0.184 of the time: 0.165 s.
constexpr float kApproachMove = 0.3f;  ///< seconds of sequence time
constexpr float kApproachOpen = 0.6f;  ///< seconds of sequence time open to hits

// Uppercut
constexpr float kUppercutWindUp = 0.3f;
constexpr float kUppercutRiseTime = 1;

// Ultimate
constexpr float kUltimateWindUp = 0.4f;
constexpr float kUltimateSpinTime = 0.8f;
constexpr float kUltimateHold = 0.9f;
constexpr float kUltimateDescentTime = 0.5f;
constexpr float kSwordFadeTime = 1;
constexpr float kUltimateRest = 0.6f;
constexpr eng::Vec3 kUltimateSpin{0, 0, -360};  ///< one whole turn clockwise

// Dodge
constexpr float kDodgeMove = 0.5f;  ///< seconds of sequence time
// Under OutQuad the first half of the 1 s timeline passes in about 0.29 s, so the boss stands
// shielded for the other 0.71 s.
constexpr float kDodgeRest = 0.5f;

// Wander stops when this close (squared distance) to its target.
constexpr float kWanderArrived = 9.9999994e-11f;

constexpr float kAttackCdTime = 0.6f;

const eng::Template* Fx(std::string_view name) {
    const auto& fx = DataBase::AllFx();
    auto it = fx.find(name);
    return it == fx.end() ? nullptr : it->second;
}

eng::Entity* InstantiateFx(eng::World& world, std::string_view name, eng::Vec3 at) {
    const eng::Template* t = Fx(name);
    if (!t) return nullptr;
    eng::Entity* e = world.Instantiate(*t);
    if (e) e->transform().SetPosition(at);
    return e;
}

}  // namespace

void BossBrain::Start() { boss_ = entity().Get<Boss>(); }

Boss* BossBrain::Fighter() const {
    if (Boss* b = boss_.Get()) return b;
    return entity().Get<Boss>();
}

void BossBrain::PlayState(const char* state) const {
    if (eng::Animator* anim = entity().Get<eng::Animator>()) anim->Play(state);
}

void BossBrain::FixedUpdate() {
    // Facing comes first because a tornado chosen in the same step is launched with Direction.
    调整面朝方向();
    选择技能();
}

void BossBrain::调整面朝方向() {
    Boss* b = Fighter();
    ::Player* player = DataBase::Player();
    if (!b || !player) return;
    const float dx = player->transform().Position().x - transform().Position().x;
    b->Direction = dx < 0 ? eng::Vec3{-1, 0, 0} : eng::Vec3{1, 0, 0};
}

void BossBrain::选择技能() {
    Boss* b = Fighter();
    if (!b || b->IsAttack || b->isstop || ability) return;
    switch (world().Rng().Range(0, 6)) {
        case 1: 发射龙卷(); break;
        case 2: 快速近身(); break;
        case 3: 大招(); break;
        // 0, 4 and 5 land here. A wander step sets no flag, so the next fixed step draws again and
        // a longer walk is made of many such draws.
        default: 四处移动(); break;
    }
}

int BossBrain::选择屏幕部分() const { return transform().Position().x > kSplitX ? 1 : -1; }

void BossBrain::发射龙卷() {
    Boss* b = Fighter();
    ::Player* player = DataBase::Player();
    if (!b || !player) return;
    const eng::Vec3 me = transform().Position();
    const eng::Vec3 p = player->transform().Position();
    // The tornado needs a player nearly level and far off: 0.2 apart in y and 8 in x passes, 0.2
    // and 6 does not. Turning away here sets nothing, so the next step draws afresh.
    if (!(std::abs(me.y - p.y) < kTornadoDepth) || !(std::abs(me.x - p.x) > kTornadoMinGap)) return;
    if (ability || b->IsAttack || b->isstop) return;

    ability = true;
    b->IsAttack = true;
    if (eng::Entity* tornado = InstantiateFx(world(), "龙卷风", me + kTornadoOffset)) {
        if (auto* zone = tornado->Get<持续伤害>())
            zone->Init(kTornadoDamage, kTornadoHits, kDt, kTornadoRange, "Player", eng::Vec2{b->Direction.x, b->Direction.y},
                       kTornadoSpeed);
    }
    eng::tween::NewSequence(entity()).AppendInterval(kTornadoTime).AppendCallback([this] {
        ability = false;
        if (Boss* f = Fighter()) f->IsAttack = false;
    });
}

void BossBrain::快速近身() {
    Boss* b = Fighter();
    ::Player* player = DataBase::Player();
    if (!b || !player || ability || b->isstop) return;

    ability = true;
    b->God = true;
    b->IsAttack = true;
    PlayState("forward");

    const eng::Vec3 p = player->transform().Position();
    const float s = static_cast<float>(选择屏幕部分());
    const eng::Vec3 me = transform().Position();
    InstantiateFx(world(), "冲刺", MyTools::GetBetweenPointDistance(me, {p.x + kApproachGap * s, p.y, p.z}, kDashFlashGap));

    // The player's place is read once, at the start. Boss at 535 and player at 527 give s = 1 and
    // a stop at 525, past the player on the split's side; a player who then walks off is not
    // followed.
    const eng::Vec3 to{p.x - kApproachGap * s, p.y, p.z};
    // The easing is the whole timeline's: the move is over, and the boss
    // open to hits, about 0.165 s in; it is shielded again at 0.9 s.
    approach_ = eng::tween::NewSequence(entity());
    approach_
        .AppendCallback([] {
            if (::AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound("瞬间移动");
        })
        .Append(eng::tween::Move(entity(), to, kApproachMove))
        .AppendCallback([this] {
            if (Boss* f = Fighter()) f->God = false;
        })
        .AppendInterval(kApproachOpen)
        .AppendCallback([this] {
            if (Boss* f = Fighter()) f->God = true;
        })
        .AppendCallback([this] {
            Boss* f = Fighter();
            if (f && !f->abilitybreak) {
                上钩拳();
                return;
            }
            // Hit since the flag was last cleared: no uppercut, and the
            // shield stays up until a later move takes it down.
            ability = false;
            if (f) {
                f->IsAttack = false;
                f->abilitybreak = false;
            }
            approach_.Kill();
        })
        .SetEase(eng::Ease::OutQuad);
}

// Neither checks nor sets the flags: it relies on 快速近身 having set them and clears them at its end.
void BossBrain::上钩拳() {
    PlayState("upattack");
    eng::tween::NewSequence(entity())
        .AppendInterval(kUppercutWindUp)
        .AppendCallback([this] {
            ::Player* player = DataBase::Player();
            // Measured after the wind-up, not when the punch starts. The approach stops 2 away,
            // inside the 2.5 reach, so a player who stands still is in range and one who gets
            // clear within 0.3 s is not.
            if (player && eng::Vec3::Distance(player->transform().Position(), transform().Position()) < kUppercutReach)
                player->GetAttack(kUppercutDamage, &entity());
        })
        .AppendCallback([this] {
            // Made inside the callback so that it reads the height at that moment. It is not part
            // of the sequence, hence the equal interval that follows to wait it out.
            eng::tween::MoveY(entity(), transform().Position().y + kUppercutRise, kUppercutRiseTime)
                .SetEase(eng::Ease::OutQuad);
        })
        .AppendInterval(kUppercutRiseTime)
        .AppendCallback([this] { PlayState("wavesword"); })
        .AppendCallback([this] {
            // Both must be down before 大招 is called, or its guard would return at once and the
            // chain would end here.
            ability = false;
            if (Boss* f = Fighter()) f->IsAttack = false;
            大招();
        });
}

void BossBrain::大招() {
    Boss* b = Fighter();
    if (!b || ability || b->IsAttack || b->isstop) return;

    ability = true;
    b->IsAttack = true;

    eng::Entity* marker = transform().Child(1);
    const eng::Vec3 at = marker ? marker->transform().Position() : transform().Position();
    eng::Entity* sword = InstantiateFx(world(), "BossSword", at);
    sword_ = sword;
    if (sword) {
        if (auto* swing = sword->Get<Sword>()) swing->Attack();
    }

    // The turn is read from the angle as it stands; after a turn that is
    // -360, so start each one from the same angle in [0, 360).
    eng::Vec3 euler = transform().EulerAngles();
    euler.z = std::fmod(euler.z, 360.0f);
    // fmod keeps the sign: -90 stays -90 and becomes 270 here.
    if (euler.z < 0) euler.z += 360;
    // A tiny negative such as -0.000001 plus 360 rounds to 360 in a float, which is outside the
    // wanted range.
    if (euler.z >= 360) euler.z = 0;
    transform().SetEulerAngles(euler);

    eng::Sequence seq = eng::tween::NewSequence(entity());
    seq.AppendInterval(kUltimateWindUp)
        .Append(eng::tween::Rotate(entity(), kUltimateSpin, kUltimateSpinTime, eng::RotateMode::Beyond360)
                    .SetEase(eng::Ease::OutCubic))
        .AppendInterval(kUltimateHold)
        .AppendCallback([this] {
            PlayState("idle");
            // The player's height is read only now, 2.1 s in, so the boss comes down level with
            // where the player is then; after an uppercut this brings it back from the 10 unit
            // rise.
            if (::Player* player = DataBase::Player())
                eng::tween::MoveY(entity(), player->transform().Position().y, kUltimateDescentTime);
        });
    eng::Sprite* blade = sword ? sword->Get<eng::Sprite>() : nullptr;
    // Both branches last 1 s, so the flags come back on time without a blade to fade.
    if (blade)
        seq.Append(eng::tween::MaterialFloat(*blade, "_Fade", 0, kSwordFadeTime));
    else
        seq.AppendInterval(kSwordFadeTime);
    seq.AppendInterval(kUltimateRest).AppendCallback([this] {
        if (eng::Entity* s = sword_.Get()) world().Destroy(s);
        sword_ = nullptr;
        ability = false;
        if (Boss* f = Fighter()) {
            f->IsAttack = false;
            // Lowers the shield that 快速近身 raised again and 上钩拳 left up.
            f->God = false;
        }
    });
}

void BossBrain::四处移动() {
    Boss* b = Fighter();
    ::Player* player = DataBase::Player();
    if (!b || !player || b->Sky() || b->Seal() || b->isstop) return;
    const eng::Vec3 target = player->transform().Position() + eng::Vec3{kWanderOffset, 0, 0};
    const eng::Vec3 me = transform().Position();
    const eng::Vec3 to = target - me;
    if (to.SqrMagnitude() < kWanderArrived) return;
    transform().SetPosition(me + to.Normalized() * (kWanderSpeed * kDt));
}

void BossBrain::闪避() {
    Boss* b = Fighter();
    // isstop is not checked, unlike in the tactics 选择技能 draws, because the dodge ends a stop
    // itself a few lines down.
    if (!b || ability || b->IsAttack) return;
    ::Player* player = DataBase::Player();
    // Tested before a flag is set, since without a sequence nothing would clear them.
    if (!player) return;

    ability = true;
    正在闪避 = true;
    b->God = true;
    b->IsAttack = true;
    b->isstop = false;

    const eng::Vec3 p = player->transform().Position();
    const float s = static_cast<float>(选择屏幕部分());
    const int a = world().Rng().Range(kDodgeMin, kDodgeMax);
    const eng::Vec3 to{p.x + static_cast<float>(a) * s, p.y, p.z};
    eng::tween::NewSequence(entity())
        .Append(eng::tween::Move(entity(), to, kDodgeMove))
        .AppendInterval(kDodgeRest)
        .AppendCallback([this] {
            ability = false;
            正在闪避 = false;
            if (Boss* f = Fighter()) {
                f->IsAttack = false;
                // Hits taken before the dodge must not cost the next quick approach its uppercut.
                f->abilitybreak = false;
                f->God = false;
            }
        })
        .SetEase(eng::Ease::OutQuad);
}

eng::Routine BossBrain::AttackCd() {
    co_await eng::Seconds(kAttackCdTime);
    // ability is left alone, so a tactic still running keeps the choice closed after this.
    if (Boss* b = Fighter()) b->IsAttack = false;
    PlayState("idle");
}

void BossBrain::Messages(eng::MessageTable& t) {
    t.On("闪避", &BossBrain::闪避);
    t.On("发射龙卷", &BossBrain::发射龙卷);
    t.On("快速近身", &BossBrain::快速近身);
    t.On("上钩拳", &BossBrain::上钩拳);
    t.On("大招", &BossBrain::大招);
    t.On("四处移动", &BossBrain::四处移动);
    // A clip's event starts the routine; calling it bare would drop it unrun.
    t.On("AttackCd", &BossBrain::AttackCd);
}
