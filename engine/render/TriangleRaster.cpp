#include "engine/render/TriangleRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {

// Positions in halves of pixels, so pixel centres are whole numbers.
constexpr int kHalf = 1;

// 64-bit: with vertices within kReach, an edge sum times a colour stays inside it.
struct Point {
    long long x, y;
};

long long Cross(Point a, Point b, long long cx, long long cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

bool TopLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Floor and ceiling of n / d for d > 0, within [lo, hi] (the row's pixels and one beyond either end).
int FloorDiv(long long n, long long d, int lo, int hi) {
    return static_cast<int>(std::clamp<long long>(n >= 0 ? n / d : -((-n + d - 1) / d), lo, hi));
}
int CeilDiv(long long n, long long d, int lo, int hi) {
    return static_cast<int>(std::clamp<long long>(n >= 0 ? (n + d - 1) / d : -(-n / d), lo, hi));
}

uint32_t Mix(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    if (a == 0) return dst;
    if (a == 255) return src;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = (src >> shift) & 255, d = (dst >> shift) & 255;
        const uint32_t k = shift == 24 ? 255 : a;  // the source's own alpha lane counts as opaque
        const uint32_t v = std::min<uint32_t>(255, ((s * k) >> 8) + ((d * (255 - a)) >> 8));
        out |= v << shift;
    }
    return out;
}

long long Within(int v) { return std::clamp(v, -TriangleRaster::kReach, TriangleRaster::kReach); }

}  // namespace

void TriangleRaster::Fill(const Vertex& v0, const Vertex& v1, const Vertex& v2, bool blend) {
    const Point d0{Within(v0.x) << kHalf, Within(v0.y) << kHalf}, d1{Within(v1.x) << kHalf, Within(v1.y) << kHalf},
        d2{Within(v2.x) << kHalf, Within(v2.y) << kHalf};
    long long area = Cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;

    // The bounding box in pixels, cut to the picture.
    const long long lx = std::min({d0.x, d1.x, d2.x}) >> kHalf, ly = std::min({d0.y, d1.y, d2.y}) >> kHalf;
    const long long hx = lx + ((std::max({d0.x, d1.x, d2.x}) - std::min({d0.x, d1.x, d2.x})) >> kHalf);
    const long long hy = ly + ((std::max({d0.y, d1.y, d2.y}) - std::min({d0.y, d1.y, d2.y})) >> kHalf);
    const int x0 = static_cast<int>(std::max(lx, 0ll)), y0 = static_cast<int>(std::max(ly, 0ll));
    const int x1 = static_cast<int>(std::min<long long>(hx, width_)), y1 = static_cast<int>(std::min<long long>(hy, height_));
    if (x1 <= x0 || y1 <= y0) return;
    const int bx = x0, by = y0, bw = x1 - x0, bh = y1 - y0;

    const bool clockwise = area > 0;
    area = std::llabs(area);
    // Steps of the three edge functions for a pixel right and a pixel down.
    long long stepX[3] = {(d1.y - d2.y) << kHalf, (d2.y - d0.y) << kHalf, (d0.y - d1.y) << kHalf};
    long long stepY[3] = {(d2.x - d1.x) << kHalf, (d0.x - d2.x) << kHalf, (d1.x - d0.x) << kHalf};
    // Their values at the centre of the box's first pixel.
    const long long px = (static_cast<long long>(bx) << kHalf) + 1, py = (static_cast<long long>(by) << kHalf) + 1;
    long long row[3] = {Cross(d1, d2, px, py), Cross(d2, d0, px, py), Cross(d0, d1, px, py)};
    if (!clockwise)
        for (int k = 0; k < 3; ++k) stepX[k] = -stepX[k], stepY[k] = -stepY[k], row[k] = -row[k];
    const int bias[3] = {TopLeft(d1, d2, clockwise) ? 0 : -1, TopLeft(d2, d0, clockwise) ? 0 : -1,
                         TopLeft(d0, d1, clockwise) ? 0 : -1};

    const bool uniform = v0.r == v1.r && v0.g == v1.g && v0.b == v1.b && v0.a == v1.a && v1.r == v2.r &&
                         v1.g == v2.g && v1.b == v2.b && v1.a == v2.a;
    auto argb = [](uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return (a << 24) | (r << 16) | (g << 8) | b; };
    const uint32_t flat = argb(v0.r, v0.g, v0.b, v0.a);
    const double inverse = 1.0 / static_cast<double>(area);

    uint32_t* line = pixels_ + static_cast<long>(by) * pitch_ + bx;
    for (int y = 0; y < bh; ++y, line += pitch_) {
        // The pixels i of this row with row[k] + i * stepX[k] + bias[k] >= 0 for every edge.
        int from = 0, to = bw - 1;
        for (int k = 0; k < 3 && from <= to; ++k) {
            const long long w = row[k] + bias[k];
            if (stepX[k] > 0)
                from = std::max(from, CeilDiv(-w, stepX[k], -1, bw));
            else if (stepX[k] < 0)
                to = std::min(to, FloorDiv(w, -stepX[k], -1, bw));
            else if (w < 0)
                to = -1;
        }
        if (uniform) {
            // One colour: an opaque span is a plain fill, a clear one leaves the pixels.
            const uint32_t a = flat >> 24;
            if (from <= to && (!blend || a == 255))
                std::fill(line + from, line + to + 1, flat);
            else if (a != 0)
                for (int i = from; i <= to; ++i) line[i] = Mix(flat, line[i]);
            for (int k = 0; k < 3; ++k) row[k] += stepY[k];
            continue;
        }
        for (int i = from; i <= to; ++i) {
            uint32_t c = flat;
            {
                const long long w0 = row[0] + i * stepX[0];
                const long long w1 = row[1] + i * stepX[1];
                const long long w2 = row[2] + i * stepX[2];
                // The weights are not negative inside: the quotient by the reciprocal, set right
                // by one where rounding missed, is the exact whole division at a fraction of its cost.
                auto at = [&](uint8_t a0, uint8_t a1, uint8_t a2) {
                    const long long n = w0 * a0 + w1 * a1 + w2 * a2;
                    long long q = static_cast<long long>(static_cast<double>(n) * inverse);
                    if (q * area > n) --q;
                    else if ((q + 1) * area <= n) ++q;
                    return static_cast<uint32_t>(q);
                };
                c = argb(at(v0.r, v1.r, v2.r), at(v0.g, v1.g, v2.g), at(v0.b, v1.b, v2.b), at(v0.a, v1.a, v2.a));
            }
            line[i] = blend ? Mix(c, line[i]) : c;
        }
        for (int k = 0; k < 3; ++k) row[k] += stepY[k];
    }
}

}  // namespace eng
