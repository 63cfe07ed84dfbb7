// Attack orders from held keys, the combo counter that numbers the chains,
// and what the attack clips call at their authored moments.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/presentation/PadRumble.h"
#include "game/player/Player.h"
#include "game/presentation/AudioCenter.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

namespace {
// Turns held J, K and L into one attack at a time and deals the hits. AttackOder picks a type from
// 1 to 8, AttackAnimation starts its state and raises IsAttack, and AttackOver lowers it again and
// moves the combo counter on. Attack and AoeAttack leave their outcome in attackLanded_, which
// HitSound reads, so a clip has to call the damage before the sound.
constexpr float kAoeRange = 4;
constexpr float kAoeDamage = 10;
const eng::Vec3 kHitFxOffset{0, 0, -0.0001f};  // just in front of the victim
const eng::Vec3 kDustOffset{0, -1.69f, 0.0001f};  // under the player's feet, just behind
constexpr float kHitFxLife = 1;
constexpr float kDustLife = 10;
constexpr int kFireSkill = 1;

// The animator state of each attack type; counted ones get the combo counter appended.
struct AttackState {
    const char* name;
    bool counted;
};
// Indexed by attack type. Entry 0 has no name, and the range check in AttackAnimation keeps it
// from being made into a string.
constexpr AttackState kAttackStates[9] = {
    {nullptr, false},
    {"马步冲拳", true},   // 1: J
    {"马步重拳", true},   // 2: K
    {"冲刺轻拳1", false}, // 3: J running
    {"冲刺重拳", true},   // 4: K running
    {"holdup", false},    // 5: L
    {"throw", false},     // 6: J carrying
    {"throw", false},     // 7: K carrying
    {"冲刺铁拳1", false}, // 8: L running
};
}  // namespace

void Player::AttackOder() {
    if (isstop || Seal()) return;
    eng::Input& in = world().Inputs();
    const bool carrying = holdentity != nullptr;
    const bool j = in.GetKey(eng::Key::J);
    const bool k = in.GetKey(eng::Key::K);
    const bool l = in.GetKey(eng::Key::L);
    if (j) {
        attackoder = true;
        AttackAnimation(carrying ? 6 : IsRun ? 3 : 1);
    }
    // With J and K both held, J goes first and the IsAttack it raises turns this call away; K
    // still gets a try when J's counted state was refused.
    if (k) {
        attackoder = true;
        AttackAnimation(carrying ? 7 : IsRun ? 4 : 2);
    }
    // L while carrying starts nothing, yet it still counts as held below, so attackoder keeps its
    // value.
    if (l && !carrying) {
        attackoder = true;
        AttackAnimation(IsRun ? 8 : 5);
    }
    if (!j && !k && !l) attackoder = false;
}

void Player::AttackAnimation(int type) {
    if (IsAttack || type < 1 || type > 8) return;
    const AttackState& s = kAttackStates[type];
    // Tested before anything changes, so a refused attack leaves the run and the movement as they
    // were.
    if (s.counted && !judgehavegesture(s.name)) return;
    IsRun = false;
    IsAttack = true;
    Direction = {0, 0, 0};
    eng::Animator* a = Anim();
    if (!a) return;
    a->SetBool("idle", false);
    a->SetBool("walk", false);
    // With the counter at 2, type 1 restarts "马步冲拳2", while type 3 uses "冲刺轻拳1" whatever the
    // counter says.
    a->Restart(s.counted ? std::string(s.name) + std::to_string(continuityattack) : std::string(s.name));
}

bool Player::judgehavegesture(const std::string& gestruename) {
    eng::Animator* a = Anim();
    if (!a) return false;
    const std::string wanted = gestruename + std::to_string(continuityattack);
    for (const std::string& clip : a->ClipNames())
        if (clip == wanted) return true;
    return false;
}

void Player::Attack(float damage) {
    // Cleared before the early return, so a swing that finds nobody cannot inherit the previous
    // hit's sound.
    attackLanded_ = false;
    DataCenter* dc = DataBase::DC.Get();
    if (!dc) return;
    // The query returns the player too; it never hits itself.
    for (eng::Entity* victim : dc->GetNearestEnemies(transform().Position(), NormAttackRange)) {
        if (victim == &entity()) continue;
        // Taken before the effect spawns, so that a victim gone by then is skipped and b is not
        // touched.
        eng::Ref<eng::Entity> alive(victim);
        Base* b = victim->Get<Base>();
        if (!b) continue;
        if (b->God && !AttackFx.empty()) {
            const int i = world().Rng().Range(0, static_cast<int>(AttackFx.size()));
            dc->SpawnFx(AttackFx[static_cast<size_t>(i)], victim->transform().Position() + kHitFxOffset, kHitFxLife);
        }
        if (!alive) continue;
        // One victim without God is enough, and a later shielded one does not undo it.
        attackLanded_ = attackLanded_ || !b->God;
        // Power() rereads the stored upgrade: a power of 3 and a clip damage of 2 deal 6.
        b->GetAttack(Power() * damage, &entity());
        PadRumble::HitLanded(world(), Power() * damage);
    }
}

// Deals a flat kAoeDamage that Power() does not scale.
void Player::AoeAttack() {
    attackLanded_ = false;
    DataCenter* dc = DataBase::DC.Get();
    if (!dc) return;
    for (eng::Entity* victim : dc->GetNearestEnemiesRange(transform().Position(), kAoeRange)) {
        if (victim == &entity()) continue;
        if (Base* b = victim->Get<Base>()) {
            attackLanded_ = attackLanded_ || !b->God;
            b->GetAttack(kAoeDamage, &entity());
        }
    }
}

void Player::AttackFire() {
    // The fire skill's caster answers "Fir" on the player's entity once it is unlocked.
    if (SKill.size() > kFireSkill && SKill[kFireSkill] > 0) entity().SendMessage("Fir");
}

void Player::SpawnAttackFx() {
    if (DataCenter* dc = DataBase::DC.Get()) dc->SpawnFx("拳头烟雾", transform().Position() + kDustOffset, kDustLife);
}

void Player::PlaySound(const std::string& SoundName) {
    if (AudioCenter* audio = DataBase::AudioCenter()) audio->PlaySound(SoundName);
}

void Player::HitSound(const std::string& SoundName) {
    if (attackLanded_) PlaySound(SoundName);
}

void Player::AttackOver() {
    // The next counted attack builds its state name from the counter this leaves.
    ContinuityAttack(continuityattack + 1);
    if (eng::Animator* a = Anim()) {
        a->SetBool("walk", false);
        a->SetBool("idle", true);
        a->Play("idle");
    }
    IsAttack = false;
}
