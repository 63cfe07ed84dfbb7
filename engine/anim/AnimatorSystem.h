#pragma once
// Steps every animator once per frame (frame step 6, see World::Frame).
// Animators join on enable and leave on disable or destruction, so an
// animator whose entity is inactive or gone is never stepped.

#include <cstddef>
#include <vector>

namespace eng {

class World;
class Animator;
class AnimatorLibrary;

class AnimatorSystem {
public:
    explicit AnimatorSystem(World& world);
    ~AnimatorSystem();
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    /// Advances every enabled animator on an active entity by `dt` scaled
    /// seconds (times its own speed), fires the events crossed, then takes
    /// the transitions that hold. In the order the animators were enabled;
    /// one enabled during the step waits for the next frame.
    void Advance(float dt);

    /// Where this world's animators find controllers by name. Null (the
    /// default) means AnimatorLibrary::Default(), the game's content; tests
    /// and tools set their own. The library must outlive the animators using it.
    void SetLibrary(const AnimatorLibrary* library) { library_ = library; }
    const AnimatorLibrary& Library() const;

    /// Animators currently stepped.
    size_t Count() const;

private:
    friend class Animator;
    void Join(Animator* a);
    void Leave(Animator* a);
    void Settle();

    const AnimatorLibrary* library_ = nullptr;
    std::vector<Animator*> animators_;  ///< enable order; nulls are ones that left mid-step
    std::vector<Animator*> joining_;    ///< enabled mid-step, stepped from the next frame
    bool stepping_ = false;
    bool dirty_ = false;
};

}  // namespace eng
