#pragma once
// Linear RGBA, each channel 0..1.

#include <cstdint>

namespace eng {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
};

/// A channel 0..1 as a byte: times 255, rounded half away from zero (as std::lround
/// does, without its call: a picture's every vertex takes four); NaN gives 0.
inline uint8_t ColorByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    const float x = v * 255.0f;
    const int whole = static_cast<int>(x);
    return static_cast<uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

}  // namespace eng
