/*
 * Rewrites the counter's text and colour every frame from the combo held by RunStats, keeping no
 * state of its own.
 */
#include "game/presentation/ComboCounter.h"

#include <algorithm>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Text.h"
#include "game/presentation/RunStats.h"

BRAWL_COMPONENT(ComboCounter);

void ComboCounter::LateUpdate() {
    eng::Text* text = entity().Get<eng::Text>();
    if (!text) return;
    const RunStats* stats = RunStats::Instance.Get();
    // No stats object counts as a chain of 0, which clears the text below.
    const int n = stats ? stats->Combo() : 0;
    if (n < kShownFrom) {
        text->text.clear();
        return;
    }
    text->text = std::to_string(n) + " HITS";
    // Example: 6 hits give (6 - 2) / (10 - 2) = 0.5, so green is 0.575 and blue 0.15.
    const float heat = std::clamp(static_cast<float>(n - kShownFrom) / (kHotAt - kShownFrom), 0.0f, 1.0f);
    text->color = {1, 0.9f - 0.65f * heat, 0.2f - 0.1f * heat, 1};
}
