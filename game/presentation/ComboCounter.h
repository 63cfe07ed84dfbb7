#pragma once
// The HUD's combo counter, on a Text: "N HITS" while the player's blows
// chain (two or more), warming from yellow to red as the chain grows, and
// empty otherwise.

#include "engine/scene/Behaviour.h"

class ComboCounter : public eng::Behaviour {
public:
    static constexpr int kShownFrom = 2;  ///< a single blow is no combo
    static constexpr int kHotAt = 10;     ///< the chain length drawn fully red

    void LateUpdate() override;
};
