/*
 * Turns the death flags in DataBase into end screens, and button messages into menu and time
 * changes. Update polls the flags; the first sight of a death schedules a delayed action and
 * latches Gameover or GamePass. From then on Freeze does nothing, so the pause paths can no longer
 * start or stop time. The end-screen actions, Restart and Escape therefore set the time scale
 * themselves.
 */
#include "game/flow/BaseUi.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/flow/ADManager.h"
#include "game/presentation/RunStats.h"
#include "game/presentation/UiSound.h"
#include "game/world/DataBase.h"
#include "game/world/DataCenter.h"

BRAWL_COMPONENT(BaseUi);

namespace {
constexpr int kEscapePanel = 1;
constexpr int kGameOverScreen = 2;
constexpr int kStageClearScreen = 3;
// The clock label's row under each screen.
constexpr int kEscapeClockRow = 3;
constexpr int kResultClockRow = 2;
}  // namespace

void BaseUi::Awake() { Instance = this; }

void BaseUi::Fields(eng::FieldTable& t) {
    t.Add("pauseMenu", pauseMenu);
    t.Add("cheatMenu", cheatMenu);
    t.Add("cheatBtn", cheatBtn);
    t.Add("controlPanel", controlPanel);
}

void BaseUi::Messages(eng::MessageTable& t) {
    t.On("Pause", &BaseUi::Pause);
    t.On("Resume", &BaseUi::Resume);
    t.On("Continue", &BaseUi::Continue);
    t.On("Restart", &BaseUi::Restart);
    t.On("Escape", &BaseUi::Escape);
}

eng::Entity* BaseUi::Screen(int index) const { return transform().Child(index); }

bool BaseUi::Shows(int index) const {
    eng::Entity* e = Screen(index);
    return e && e->ActiveInHierarchy();
}

void BaseUi::Freeze(bool frozen) {
    // A finished stage stays frozen behind its screen.
    if (ResultScheduled()) return;
    world().SetTimeScale(frozen ? 0.0f : 1.0f);
}

void BaseUi::WriteGameTime(int screen, int row) {
    const DataCenter* dc = DataBase::DC.Get();
    eng::Entity* s = Screen(screen);
    // Each step down the tree may find nothing; the label then keeps its old text.
    eng::Entity* r = s ? s->transform().Child(row) : nullptr;
    eng::Entity* label = r ? r->transform().Child(0) : nullptr;
    eng::Text* text = label ? label->Get<eng::Text>() : nullptr;
    if (dc && text) text->text = std::to_string(dc->Gametime);
}

void BaseUi::WriteRunStats(int screen) {
    const RunStats* stats = RunStats::Instance.Get();
    eng::Entity* s = Screen(screen);
    if (!stats || !s) return;
    for (eng::Entity* child : s->transform().Children())
        if (child->Name() == kStatsLabel)
            if (auto* text = child->Get<eng::Text>()) text->text = stats->Summary();
}

// ---- Watching the flags, every frame ----

void BaseUi::Update() {
    // This runs on every frame the key is held, and letting go does not undo it: the panel stays
    // up until Continue hides it.
    if (world().Inputs().GetKey(eng::Key::Escape)) {
        if (eng::Entity* panel = Screen(kEscapePanel)) panel->SetActive(true);
        WriteGameTime(kEscapePanel, kEscapeClockRow);
        Freeze(true);
    }
    if (DataBase::Playerdie && !Gameover) {
        // The delay is queued once: Playerdie stays true on later frames, and the latch set below
        // keeps this branch from running again.
        eng::tween::NewSequence(entity()).AppendInterval(kScreenDelay).AppendCallback([this] { GameOverAction(); });
        Gameover = true;
    }
    if (GamePass) return;
    // A boss death counts only while `boss` is set too. This check is separate from the player's,
    // so if both die, both screens get scheduled.
    if (DataBase::boss && DataBase::bossdie) {
        eng::tween::NewSequence(entity()).AppendInterval(kScreenDelay).AppendCallback([this] { StageClearAction(); });
        GamePass = true;
    }
}

void BaseUi::GameOverAction() {
    // Set directly, because Gameover is already latched and Freeze would return without stopping
    // anything.
    world().SetTimeScale(0);
    if (eng::Entity* s = Screen(kGameOverScreen)) s->SetActive(true);
    WriteGameTime(kGameOverScreen, kResultClockRow);
    WriteRunStats(kGameOverScreen);
    UiSound::Open();
    if (eng::Entity* c = controlPanel.Get()) c->SetActive(false);
}

void BaseUi::StageClearAction() {
    // GamePass is latched by now, so Freeze would refuse here as well.
    world().SetTimeScale(0);
    if (eng::Entity* s = Screen(kStageClearScreen)) s->SetActive(true);
    WriteGameTime(kStageClearScreen, kResultClockRow);
    WriteRunStats(kStageClearScreen);
    UiSound::Open();
    if (eng::Entity* c = controlPanel.Get()) c->SetActive(false);
}

// ---- Buttons ----

void BaseUi::Pause() { PauseFor(PauseReason::Button); }

void BaseUi::PauseFor(PauseReason why) {
    if (why == PauseReason::Button) ADManager::ShowAD(world(), ADName::PauseAD);
    // Kept after the menu closes, which is why PausedFor checks that the menu is showing before it
    // reports a reason.
    pauseReason_ = why;
    if (eng::Entity* m = pauseMenu.Get()) m->SetActive(true);
    UiSound::Open();
    Freeze(true);
}

std::optional<PauseReason> BaseUi::PausedFor() const {
    eng::Entity* m = pauseMenu.Get();
    if (!m || !m->ActiveInHierarchy()) return std::nullopt;
    return pauseReason_;
}

void BaseUi::HoldForPanel(bool open) {
    // Closed over the pause menu or the escape panel, the game stays stopped.
    if (!open && (PausedFor() || Shows(kEscapePanel))) return;
    Freeze(open);
}

void BaseUi::Resume() {
    UiSound::Click();
    ADManager::ShowAD(world(), ADName::ResumeAD);
    if (eng::Entity* m = pauseMenu.Get()) m->SetActive(false);
    // With a result already scheduled this changes nothing, so closing the menu cannot set time
    // running behind an end screen.
    Freeze(false);
}

void BaseUi::Continue() {
    UiSound::Click();
    ADManager::ShowAD(world(), ADName::ResumeAD);
    if (eng::Entity* panel = Screen(kEscapePanel)) panel->SetActive(false);
    Freeze(false);
}

void BaseUi::Restart() {
    UiSound::Click();
    ADManager::ShowAD(world(), ADName::RestartAD);
    // Not through Freeze: from a game-over screen it would return early and leave the scale at 0.
    world().SetTimeScale(1);
    world().LoadScene(world().SceneName());
    DataBase::Reset();
}

void BaseUi::Escape() {
    UiSound::Click();
    world().SetTimeScale(1);
    // With no player registered, code that asks DataBase for one, such as lookatpoint, stops
    // acting.
    DataBase::Player(nullptr);
    // The next stage opens on a clean run, not on the game over this one left.
    DataBase::GameBegin = false;
    DataBase::Playerdie = false;
    // Both boss flags have to go: left set, they would make the next BaseUi schedule a stage-clear
    // screen on its first update.
    DataBase::boss = false;
    DataBase::bossdie = false;
    world().LoadScene(kStartScene);
}

std::string_view BaseUi::ShownScreen() const {
    // A result screen outranks the menus; of the two, stage clear is drawn on top.
    if (Shows(kStageClearScreen)) return "stageclear";
    if (Shows(kGameOverScreen)) return "gameover";
    // Reached only with no result screen up. If the escape panel and the pause menu both show, the
    // answer is "escape".
    if (Shows(kEscapePanel)) return "escape";
    if (eng::Entity* m = pauseMenu.Get(); m && m->ActiveInHierarchy()) return "pause";
    return "none";
}
