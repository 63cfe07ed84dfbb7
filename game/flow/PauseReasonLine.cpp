/*
 * Each Update polls BaseUi for the current pause reason and writes the matching text into the
 * entity's Text.
 */
#include "game/flow/PauseReasonLine.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Text.h"
#include "game/flow/BaseUi.h"

BRAWL_COMPONENT(PauseReasonLine);

void PauseReasonLine::Update() {
    eng::Text* text = entity().Get<eng::Text>();
    if (!text) return;
    const BaseUi* ui = BaseUi::Instance.Get();
    const std::optional<PauseReason> why = ui ? ui->PausedFor() : std::nullopt;
    // No BaseUi, no pause and the pause button all give an empty line; the last else shows
    // background for each remaining reason.
    if (!why || *why == PauseReason::Button) text->text.clear();
    else if (*why == PauseReason::FocusLost) text->text = focusLost;
    else if (*why == PauseReason::PadUnplugged) text->text = padUnplugged;
    else text->text = background;
}

void PauseReasonLine::Fields(eng::FieldTable& t) {
    t.Add("focusLost", focusLost);
    t.Add("padUnplugged", padUnplugged);
    t.Add("background", background);
}
