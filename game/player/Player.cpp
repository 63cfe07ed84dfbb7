// Start, intro, input, locomotion, waking nearby fighters and recovery.

#include "game/player/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Body2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/World.h"
#include "game/player/DepthBand.h"
#include "game/player/StreetEnds.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/AudioCenter.h"
#include "game/presentation/MyCamera.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(Player);

namespace {
// Stage limits: the boss arena and the depth band.
constexpr float kArenaLeft = DepthBand::kArenaLeft;
constexpr float kArenaRight = DepthBand::kArenaRight;
constexpr float kDepthTop = DepthBand::kTop;
constexpr float kDepthBottom = DepthBand::kBottom;
// Half the horizontal step of 1, so moving in depth on foot is half as fast as moving along the
// street.
constexpr float kDepthStep = 0.5f;
constexpr float kFlightHeadroom = 2.2f;  // the figure's top, above its origin, and a margin

constexpr float kWalkSpeed = 7;
constexpr float kRunSpeed = 13;
constexpr float kFlyRunSpeed = 16;
constexpr float kCarrySpeed = 4;

// The intro: a knock at 0.2 s, a smack 0.2 s later, input 2.6 s after that.
constexpr float kIntroHitAt = 0.2f;
constexpr float kIntroSmackAfter = 0.2f;
constexpr float kIntroEndAfter = 2.6f;
constexpr float kIntroDamage = 4;
}  // namespace

eng::Animator* Player::Anim() const { return entity().Get<eng::Animator>(); }

void Player::PlayState(const char* state) {
    if (eng::Animator* a = Anim()) a->Play(state);
}

// ---- Start ----

void Player::MyStart() {
    instance = this;
    if (eng::Animator* a = Anim()) FlyanimatorNoraml = a->Controller();
    shadow_ = transform().Child(0);
    hand_ = transform().Child(1);
    flyMarker_ = transform().Child(4);
    // The player joins the same list as the fighters, so loops over AllEnemy, such as the one in
    // SpawnMonster, meet it too.
    DataBase::AllEnemy().push_back(&entity());
    DataBase::GameBegin = true;

    // The steps fall at 0.2 s, 0.4 s and 3.0 s after the start; the last sets animaover, which
    // opens the controls in MyFixedUpdate.
    eng::Sequence intro = eng::tween::NewSequence(entity());
    intro.AppendInterval(kIntroHitAt)
        .AppendCallback([this] { GetAttack(kIntroDamage, nullptr); })
        .AppendInterval(kIntroSmackAfter)
        .AppendCallback([this] {
            PlaySound("24_sound_GoodSmack1.wav");
            if (DataCenter* dc = DataBase::DC.Get()) dc->SpawnFx("attackfx4", transform().Position(), 1);
        })
        .AppendInterval(kIntroEndAfter)
        .AppendCallback([this] {
            animaover = true;
            PlayState("idle");
        });

    // The sequence above only queues its steps, so health is filled before the intro's hit lands.
    MaxHealth = health = static_cast<float>(GetMaxHealth());
    LoadStoredRange();
    ShowCheatButton();
}

// ---- Fixed step ----

void Player::MyFixedUpdate() {
    if (animaover) {
        // The order matters: GetKeyDown sets Direction and IsRun, SetAnimation turns them into
        // RunSpeed, and PlayerMove uses Direction and RunSpeed in the same step.
        GetKeyDown();
        SetAnimation();
        AttackOder();
        PlayerMove();
        SpawnMonster();
    }
    // Stands outside the check so that the limits hold during the intro too, and after PlayerMove
    // so that they correct this step's movement.
    KeepOnStreet();
    // The camera's own step came before this one: it follows again now that
    // the player has moved, so the view never trails the player by a step.
    if (eng::Camera* cam = eng::Camera::Main(world()))
        if (auto* follow = cam->entity().Get<MyCamera>()) follow->Follow();
}

void Player::GetKeyDown() {
    // Returning here keeps the previous Direction and IsRun rather than zeroing them.
    if (attackoder || isstop || Seal()) return;
    eng::Input& in = world().Inputs();
    const float h = in.GetAxis("Horizontal");
    const float v = in.GetAxis("Vertical");
    Direction = {h, v, 0};
    const float x = transform().Position().x;
    const float y = transform().Position().y;
    // Any tilt becomes a full step, so an h of 0.3 gives 1. Once the boss is out, a step further
    // beyond an arena edge becomes 0 while the way back stays open.
    if (h < 0)
        Direction.x = (DataBase::boss && x < kArenaLeft) ? 0.0f : -1.0f;
    else if (h > 0)
        Direction.x = (DataBase::boss && x > kArenaRight) ? 0.0f : 1.0f;
    // On foot only the outward step is dropped: at y -5.3, just above kDepthTop, up gives 0 and
    // down still gives -0.5. In flight Direction.y keeps the axis value as read.
    if (!FlyState) {
        if (v > 0)
            Direction.y = y > kDepthTop ? 0.0f : kDepthStep;
        else if (v < 0)
            Direction.y = y < kDepthBottom ? 0.0f : -kDepthStep;
    }
    IsRun = in.GetKey(eng::Key::LeftShift);
}

void Player::SetAnimation() {
    if (isstop) return;
    eng::Animator* a = Anim();
    constexpr float kZero = 0.00001f;
    // Squared lengths are compared, so the threshold is squared as well; anything shorter than
    // 0.00001 counts as standing still.
    if (Direction.SqrMagnitude() >= kZero * kZero) {
        if (a) a->SetBool("idle", false);
        if (holdentity == nullptr) {
            if (IsRun) {
                RunSpeed = FlyState ? kFlyRunSpeed : kRunSpeed;
                if (a) {
                    a->SetBool("Run", true);
                    a->SetBool("walk", false);
                }
            } else {
                RunSpeed = kWalkSpeed;
                if (a) {
                    a->SetBool("walk", true);
                    a->SetBool("Run", false);
                }
            }
        } else {
            // Carrying forbids running.
            IsRun = false;
            RunSpeed = kCarrySpeed;
            if (a) a->SetBool("walk", true);
        }
    } else if (!IsAttack) {
        // Reached only outside an attack, so during one the animator flags and IsRun stay as they
        // were.
        if (a) {
            a->SetBool("Run", false);
            a->SetBool("walk", false);
            a->SetBool("idle", true);
        }
        IsRun = false;
    }
}

void Player::KeepOnStreet() {
    // Walking, knock-backs and lunges all end on the drawn street. From the
    // boss's arrival the camera holds still on the arena for good: hits must
    // not knock the player out of its view (nor into the fighters left behind).
    eng::Vec3 p = transform().Position();
    float x = p.x;
    // Before the boss is out the limits come from the running StreetEnds; with none, x is left
    // free.
    if (DataBase::boss)
        x = std::clamp(x, kArenaLeft, kArenaRight);
    else if (const StreetEnds* street = StreetEnds::Running())
        x = std::clamp(x, street->start, street->end);
    float y = p.y;
    // On foot y is not touched here, as GetKeyDown drops the steps that lead out of the band.
    // std::clamp needs its bounds in order, so the ceiling must not lie below kDepthBottom.
    if (FlyState) y = std::clamp(y, kDepthBottom, FlightCeiling());
    // std::clamp returns a value inside the bounds unchanged, so exact equality means nothing was
    // corrected and the position need not be written.
    if (x == p.x && y == p.y) return;
    // A knock-back's push ends at the edge too, not one physics step past it.
    if (eng::Body2D* body = Body(); body && x != p.x) body->SetVelocity({0, body->Velocity().y});
    p.x = x;
    p.y = y;
    transform().SetPosition(p);
}

float Player::FlightCeiling() const {
    // Flight keeps the whole figure under the top of the view.
    eng::Camera* cam = eng::Camera::Main(world());
    // Without a camera there is no view to stay under, so the ceiling becomes a height that is
    // never reached.
    if (!cam) return std::numeric_limits<float>::max();
    // Size counts as the distance from the view's centre to its top: a camera at y -10 with Size
    // 12 gives -10 + 12 - 2.2 = -0.2.
    return cam->transform().Position().y + cam->Size() - kFlightHeadroom;
}

void Player::PlayerMove() {
    if (IsAttack || isstop || Seal()) return;
    const float dt = world().Time().deltaTime;
    // Direction is not normalised, so a diagonal keeps both full steps: walking at 7 for 0.02 s
    // moves 0.14 in x and 0.07 in y.
    transform().SetPosition(transform().Position() + Direction * (dt * RunSpeed));
}

// Creates nothing: it sets BrainBegin on the listed fighters both ways, so one that ends up 30
// units away or more is switched off again.
void Player::SpawnMonster() {
    const eng::Vec2 me = transform().Position().xy();
    for (const eng::Ref<eng::Entity>& ref : DataBase::AllEnemy()) {
        // An entry whose entity can no longer be reached gives null and is passed over; the list
        // itself is not trimmed here.
        eng::Entity* e = ref.Get();
        if (!e) continue;
        if (Base* b = e->Get<Base>()) b->BrainBegin = eng::Vec2::Distance(e->transform().Position().xy(), me) < kWakeDistance;
    }
}

void Player::StartBrain() {
    // At any other count the call changes nothing, so a player held by isstop is not freed by it.
    if (continuitygetattack != 1) return;
    GetHurt = false;
    if (eng::Animator* a = Anim()) {
        a->Play("idle");
        a->SetBool("idle", true);
    }
    isstop = false;
    IsAttack = false;
}

// ---- Content binding ----

void Player::Fields(eng::FieldTable& t) {
    // The base's fields are registered as well; without this call, content could not set them on a
    // player.
    Base::Fields(t);
    t.Add("invencible", invencible);
    t.Add("animaover", animaover);
    t.Add("Flyanimator", Flyanimator);
    t.Add("AttackFx", AttackFx);
    t.Add("lightattack", lightattack);
    t.Add("heavyattack", heavyattack);
}

void Player::Messages(eng::MessageTable& t) {
    Base::Messages(t);
    // The strings are the names by which messages reach these methods, so changing one cuts off
    // any clip or call that still sends the old name.
    t.On("StartBrain", &Player::StartBrain);
    t.On("SpawnMonster", &Player::SpawnMonster);
    t.On("Attack", &Player::Attack);
    t.On("AoeAttack", &Player::AoeAttack);
    t.On("AttackFire", &Player::AttackFire);
    t.On("AttackOver", &Player::AttackOver);
    t.On("SpawnAttackFx", &Player::SpawnAttackFx);
    t.On("PlaySound", &Player::PlaySound);
    t.On("HitSound", &Player::HitSound);
    t.On("HurtFly", &Player::HurtFly);
    t.On("Isgod", &Player::Isgod);
    t.On("Jump", &Player::Jump);
    t.On("RealJump", &Player::RealJump);
    t.On("Holdup", &Player::Holdup);
    t.On("HoldupOver", &Player::HoldupOver);
    t.On("Throw", &Player::Throw);
}
