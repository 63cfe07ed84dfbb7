#pragma once
// A see-through ARGB pixel over another as SDL blends pixel alpha: each colour
// weighed by the alpha and the rest by 255 - alpha, each product shifted down
// by 8, the source's own alpha lane weighed by 255. Nothing and all are exact.
// The sum never passes 255: (255a + 255(255 - a)) / 256 < 255.

#include <cstdint>

namespace eng {

inline uint32_t BlendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t k = 255 - a;
    auto lane = [&](int shift, uint32_t weight) {
        return ((((s >> shift) & 255) * weight >> 8) + (((d >> shift) & 255) * k >> 8)) << shift;
    };
    return lane(0, a) | lane(8, a) | lane(16, a) | lane(24, 255);
}

}  // namespace eng
