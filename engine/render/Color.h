#pragma once
// Linear RGBA, each channel 0..1.

namespace eng {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
};

}  // namespace eng
