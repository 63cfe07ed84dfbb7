#pragma once
// Where the player may walk: on foot its y stays in the street's depth band,
// and from the boss's arrival on its x stays in the arena the camera holds
// (the street's own ends are the stage's: StreetEnds). World units; the
// player's controller applies the same limits to its steps.

#include <algorithm>

struct DepthBand {
    static constexpr float kTop = -5.48f;         ///< highest y on foot (farthest from the viewer)
    static constexpr float kBottom = -16.61432f;  ///< lowest y on foot
    static constexpr float kArenaLeft = 503.05f;  ///< smallest x while the boss is out
    static constexpr float kArenaRight = 542.55f; ///< largest x while the boss is out

    /// `y` pulled inside the band, `margin` away from either edge.
    static constexpr float Clamp(float y, float margin = 0) {
        return std::clamp(y, kBottom + margin, kTop - margin);
    }
    static constexpr bool Inside(float y) { return y >= kBottom && y <= kTop; }
};
