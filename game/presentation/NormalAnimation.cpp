/*
 * Plays a list of images on the entity's sprite, then carries out the configured ending. Play
 * starts the PlayAnimation routine, which shows each frame for a fixed time, repeats while Loop is
 * set, waits YieldSpawn if asked, and calls EndActions to spawn a follow-up and destroy the entity
 * or its parent.
 */
#include "game/presentation/NormalAnimation.h"

#include <stdexcept>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

BRAWL_COMPONENT(NormalAnimation);

// Checked up front, so a follow-up without an aim point fails at once and not when the animation
// ends.
void NormalAnimation::Start() {
    if (OverSpawn && !Aimpostion)
        throw std::runtime_error("NormalAnimation on \"" + entity().Name() + "\": OverSpawn \"" + OverSpawn->Name() +
                                 "\" is set but Aimpostion is not");
    if (PlayAwake) Play();
}

void NormalAnimation::Play() { StartRoutine(PlayAnimation()); }

void NormalAnimation::Fields(eng::FieldTable& t) {
    t.Add("Animation", Animation);
    t.Add("Loop", Loop);
    t.Add("PlayAwake", PlayAwake);
    t.Add("PlayOver", PlayOver);
    t.Add("IsDestroy", IsDestroy);
    t.Add("speed", speed);
    t.Add("OverSpawn", OverSpawn);
    t.Add("Aimpostion", Aimpostion);
    t.Add("YieldSpawn", YieldSpawn);
    t.Add("DestroyTime", DestroyTime);
    t.Add("DestroyParent", DestroyParent);
    t.Add("backrun", backrun);
}

// Lets a message start the animation, for instance where PlayAwake is off.
void NormalAnimation::Messages(eng::MessageTable& t) { t.On("Play", &NormalAnimation::Play); }

void NormalAnimation::Show(const eng::ImageRef& frame) {
    if (eng::Sprite* sprite = entity().Get<eng::Sprite>()) sprite->image = frame.name;
}

eng::Routine NormalAnimation::PlayAnimation() {
    // Needed for more than tidiness: with no frames and Loop set, the loop below would never reach
    // a wait and would spin forever.
    if (!Animation.empty()) {
        // Loop is tested after each pass, so clearing it lets the current pass finish; while it
        // stays set, the ending is not reached.
        do {
            // backrun is read afresh at the start of every pass.
            const bool backwards = backrun;
            const int n = static_cast<int>(Animation.size());
            for (int k = 0; k < n; ++k) {
                // Example: with 4 frames backwards, k 0 shows frame 3 and k 3 shows frame 0.
                Show(Animation[backwards ? n - 1 - k : k]);
                // A larger speed means a slower animation, since it multiplies the time per frame.
                // The last frame gets its full time too.
                co_await eng::Seconds(speed * kFrameTime);
            }
        } while (Loop);
    }
    // No pause asked: the end comes with the last frame's end, not a frame later.
    if (YieldSpawn > 0) co_await eng::Seconds(YieldSpawn);
    EndActions();
}

void NormalAnimation::EndActions() {
    PlayOver = true;
    if (OverSpawn) {
        eng::Entity* spawned = world().Instantiate(*OverSpawn);
        spawned->SetName(OverSpawn->Name());
        // An aim point gone since the start leaves the follow-up where the animation stands.
        eng::Vec3 at = Aimpostion ? Aimpostion->transform().Position() : transform().Position();
        // Keeps the follow-up from sharing the exact depth of the point it is placed on.
        at.z -= 0.01f;
        spawned->transform().SetPosition(at);
    }
    // The parent takes precedence, so IsDestroy counts only when there is no parent or
    // DestroyParent is off. DestroyTime delays either removal.
    if (eng::Entity* parent = transform().Parent(); parent && DestroyParent)
        world().Destroy(parent, DestroyTime);
    else if (IsDestroy)
        world().Destroy(&entity(), DestroyTime);
}
