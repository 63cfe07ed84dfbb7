#pragma once
// Fills triangles into 32-bit ARGB pixels exactly as SDL 2's software
// renderer does (the same pixels, colours and blending), without what it
// costs per triangle (a queued command, and for a blended one a surface of
// its own blitted back): pictures are drawn with it. Each row is filled over
// the span its edge functions allow, not tested pixel by pixel.
//
// The rules, as SDL has them: vertices are cut to whole pixels; a pixel is in
// when its centre is, ties going by the top-left rule; colours are mixed by
// the pixel's barycentric weights, rounded down; a blended pixel with alpha
// a becomes (src * a >> 8) + (dst * (255 - a) >> 8), channel by channel, alpha
// included (src alpha counted as 255 there), while alpha 0 leaves it and 255
// replaces it.
//
// Any finite input stays defined: vertices are clamped to kReach pixels either
// way and the edge sums are 64-bit (content can zoom a camera to nothing or
// scale art without bound; such triangles fill garbage, never overflow).

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

class TriangleRaster {
public:
    struct Vertex {
        int x = 0, y = 0;           ///< whole pixels
        uint8_t r = 0, g = 0, b = 0, a = 0;
    };

    /// Farthest a vertex is taken to lie from the origin, pixels, each way.
    static constexpr int kReach = 1 << 24;
    /// `v` within kReach (NaN: 0): what SDL's own rasteriser may safely be given.
    static float Clamp(float v) {
        if (std::isnan(v)) return 0;
        return std::clamp(v, static_cast<float>(-kReach), static_cast<float>(kReach));
    }
    /// `v` rounded down to a whole pixel within kReach (NaN: 0).
    static int Pixel(float v) {
        // Rounded down by hand: every vertex of every picture comes through here.
        const float c = Clamp(v);
        const int i = static_cast<int>(c);
        return static_cast<float>(i) > c ? i - 1 : i;
    }

    /// Draws into `pixels`, `width` x `height`, `pitch` pixels from row to row.
    TriangleRaster(uint32_t* pixels, int width, int height, int pitch)
        : pixels_(pixels), width_(width), rowTo_(height), pitch_(pitch) {}
    /// Draws rows `rowFrom` .. `rowTo` - 1 of such a picture, `pixels` pointing at
    /// row `rowFrom`: exactly what the whole picture gets on those rows, so
    /// several bands of one picture may be filled side by side.
    TriangleRaster(uint32_t* pixels, int width, int rowFrom, int rowTo, int pitch)
        : pixels_(pixels), width_(width), rowFrom_(rowFrom), rowTo_(rowTo), pitch_(pitch) {}

    /// One triangle; `blend` mixes it onto the pixels, otherwise it replaces them.
    void Fill(const Vertex& v0, const Vertex& v1, const Vertex& v2, bool blend);
    /// The fan of triangles (centre, rim[i], rim[i + 1]), closed back to rim[0]
    /// or not, all of one colour (the centre's): the same pixels as filling each,
    /// each row's spans found once rather than once per triangle crossing it.
    /// False, drawing nothing, when its triangles are not side by side around the
    /// centre (they turn both ways, or go round more than once).
    bool FillFan(const Vertex& centre, const Vertex* rim, int n, bool closed, bool blend);

private:
    uint32_t* pixels_;  ///< row rowFrom_
    int width_, rowFrom_ = 0, rowTo_, pitch_;
};

}  // namespace eng
