#pragma once
// The game-flow controller on the root of a stage's interface. It pauses the
// game while Escape is held, shows the game-over or stage-clear screen one
// second of game time after the player or the revealed boss dies, and carries
// the operations the interface's buttons are bound to: Pause, Resume,
// Continue, Restart and Escape. All freezing is the time scale: 0 or 1.
//
// Children by index: 0 free for the layout, 1 the escape panel, 2 the
// game-over screen, 3 the stage-clear screen. Each screen's game-clock label
// is a Text at 1/3/0, 2/2/0 and 3/2/0; the result screens' child "Stats"
// gets the run's figures.
//
// Scene fields: pauseMenu, cheatMenu, cheatBtn, controlPanel (entities).

#include <optional>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
class Text;
}  // namespace eng

/// Why the game is paused. Every pause goes through BaseUi::PauseFor, so the
/// rule that a finished stage stays frozen is kept in one place.
enum class PauseReason {
    Button,        ///< the pause button (asks for PauseAD)
    Background,    ///< the app went to the background
    FocusLost,     ///< the window lost the keyboard focus
    PadUnplugged,  ///< the only pad was unplugged
};

class BaseUi : public eng::Behaviour {
public:
    /// The interface of the running stage; every BaseUi that wakes takes it over.
    static inline eng::Ref<BaseUi> Instance;

    /// The scene the leave operation goes to.
    static constexpr const char* kStartScene = "StartPage";
    /// Game time between a death and its screen, seconds.
    static constexpr float kScreenDelay = 1;

    eng::Ref<eng::Entity> pauseMenu;
    eng::Ref<eng::Entity> cheatMenu;     ///< the upgrade panel; only the layout's bindings use it
    eng::Ref<eng::Entity> cheatBtn;      ///< the upgrade button, shown when the player starts
    eng::Ref<eng::Entity> controlPanel;  ///< the touch controls, hidden on a result screen

    // Bound to buttons
    /// Advert PauseAD; shows the pause menu; freezes.
    void Pause();
    /// Shows the pause menu and freezes; only the button asks for an advert.
    /// Nothing resumes by itself: the player presses Resume.
    void PauseFor(PauseReason why);
    /// The reason of the pause menu on show, if it is.
    std::optional<PauseReason> PausedFor() const;
    /// Stops or restarts time for a panel drawn over the play (the upgrade
    /// panel), through the same rule: a finished stage stays frozen, and a
    /// panel closed over the pause menu or the escape panel leaves the game paused.
    void HoldForPanel(bool open);
    /// Advert ResumeAD; hides the pause menu; unfreezes.
    void Resume();
    /// Advert ResumeAD; hides the escape panel; unfreezes.
    void Continue();
    /// Advert RestartAD; reloads the running stage with the world flags cleared.
    void Restart();
    /// Leaves for the start page.
    void Escape();

    /// A result screen (game over or stage clear) has been scheduled: from then
    /// on nothing here but Restart and Escape touches the time scale.
    bool ResultScheduled() const { return Gameover || GamePass; }
    /// The screen that matters most of those shown: "stageclear", "gameover",
    /// "escape", "pause", or "none".
    std::string_view ShownScreen() const;

    void Awake() override;
    void Update() override;
    void Fields(eng::FieldTable& t) override;
    void Messages(eng::MessageTable& t) override;

private:
    void GameOverAction();
    void StageClearAction();
    /// Writes the game clock into the label at child `screen`, then `row`, then 0.
    void WriteGameTime(int screen, int row);
    /// Writes the run's kills, best combo and damage taken into the screen's "Stats" label.
    void WriteRunStats(int screen);
    static constexpr const char* kStatsLabel = "Stats";
    eng::Entity* Screen(int index) const;
    bool Shows(int index) const;
    /// Sets the time scale unless a result screen is on its way.
    void Freeze(bool frozen);

    bool Gameover = false;  ///< the game-over screen is scheduled
    PauseReason pauseReason_ = PauseReason::Button;
    bool GamePass = false;  ///< the stage-clear screen is scheduled
};
