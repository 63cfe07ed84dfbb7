#pragma once
// Short prompts for the three encounters a player cannot guess, each shown
// the first time it is needed in a run and gone as soon as it is done (or
// after `showFor` seconds of play): the summoned sword (stand on it, L), the
// football squad (hit the ball) and the basketball court (hit the baller the
// pass flies to). One at a time, at the top of the screen under the HUD.
//
// Scene fields: label (Text), backing (the entity shown with it), swordText,
// ballText, courtText, showFor (seconds of game time).

#include <array>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class football;
class 篮球;

namespace eng {
class Entity;
class Text;
}  // namespace eng

class StreetPrompts : public eng::Behaviour {
public:
    enum class Topic { Sword, Ball, Court };

    eng::Ref<eng::Text> label;
    eng::Ref<eng::Entity> backing;
    std::string swordText;
    std::string ballText;
    std::string courtText;
    float showFor = 6;

    /// The prompt on show, if any.
    const Topic* Showing() const { return showing_ ? &topic_ : nullptr; }
    /// Whether this prompt has been shown in this run.
    bool Shown(Topic t) const { return shown_[static_cast<size_t>(t)]; }

    void Start() override;
    void Update() override;
    void Fields(eng::FieldTable& t) override;

private:
    /// Needed now (its encounter is on and the player has not done it yet).
    bool Needed(Topic t) const;
    /// Done: the player has done what it says.
    bool Done(Topic t) const;
    void Show(Topic t);
    void Hide();

    eng::Ref<football> ball_;
    eng::Ref<篮球> court_;
    std::array<bool, 3> shown_{};
    bool showing_ = false;
    Topic topic_ = Topic::Sword;
    double since_ = 0;  ///< game time the prompt came up
    float ballHealth_ = -1;   ///< the footballers' total health when the ball prompt came up
    float courtHealth_ = -1;  ///< the ballers' total health when the court prompt came up
};
