#include "engine/render/TriangleRaster.h"

#include <algorithm>
#include <cstdlib>

namespace eng {

namespace {

// Positions in halves of pixels, so pixel centres are whole numbers.
constexpr int kHalf = 1;

struct Point {
    int x, y;
};

int Cross(Point a, Point b, int cx, int cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

bool TopLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Floor and ceiling of n / d for d > 0.
int FloorDiv(long long n, long long d) { return static_cast<int>(n >= 0 ? n / d : -((-n + d - 1) / d)); }
int CeilDiv(long long n, long long d) { return static_cast<int>(n >= 0 ? (n + d - 1) / d : -(-n / d)); }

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

}  // namespace

void TriangleRaster::Fill(const Vertex& v0, const Vertex& v1, const Vertex& v2, bool blend) {
    const Point d0{v0.x << kHalf, v0.y << kHalf}, d1{v1.x << kHalf, v1.y << kHalf}, d2{v2.x << kHalf, v2.y << kHalf};
    int area = Cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;

    // The bounding box in pixels, cut to the picture.
    int bx = std::min({d0.x, d1.x, d2.x}) >> kHalf, by = std::min({d0.y, d1.y, d2.y}) >> kHalf;
    int bw = (std::max({d0.x, d1.x, d2.x}) - std::min({d0.x, d1.x, d2.x})) >> kHalf;
    int bh = (std::max({d0.y, d1.y, d2.y}) - std::min({d0.y, d1.y, d2.y})) >> kHalf;
    const int x0 = std::max(bx, 0), y0 = std::max(by, 0);
    const int x1 = std::min(bx + bw, width_), y1 = std::min(by + bh, height_);
    if (x1 <= x0 || y1 <= y0) return;
    bx = x0, by = y0, bw = x1 - x0, bh = y1 - y0;

    const bool clockwise = area > 0;
    area = std::abs(area);
    // Steps of the three edge functions for a pixel right and a pixel down.
    int stepX[3] = {(d1.y - d2.y) << kHalf, (d2.y - d0.y) << kHalf, (d0.y - d1.y) << kHalf};
    int stepY[3] = {(d2.x - d1.x) << kHalf, (d0.x - d2.x) << kHalf, (d1.x - d0.x) << kHalf};
    // Their values at the centre of the box's first pixel.
    const int px = (bx << kHalf) + 1, py = (by << kHalf) + 1;
    int row[3] = {Cross(d1, d2, px, py), Cross(d2, d0, px, py), Cross(d0, d1, px, py)};
    if (!clockwise)
        for (int k = 0; k < 3; ++k) stepX[k] = -stepX[k], stepY[k] = -stepY[k], row[k] = -row[k];
    const int bias[3] = {TopLeft(d1, d2, clockwise) ? 0 : -1, TopLeft(d2, d0, clockwise) ? 0 : -1,
                         TopLeft(d0, d1, clockwise) ? 0 : -1};

    const bool uniform = v0.r == v1.r && v0.g == v1.g && v0.b == v1.b && v0.a == v1.a && v1.r == v2.r &&
                         v1.g == v2.g && v1.b == v2.b && v1.a == v2.a;
    auto argb = [](uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return (a << 24) | (r << 16) | (g << 8) | b; };
    const uint32_t flat = argb(v0.r, v0.g, v0.b, v0.a);
    const double inverse = 1.0 / area;

    uint32_t* line = pixels_ + static_cast<long>(by) * pitch_ + bx;
    for (int y = 0; y < bh; ++y, line += pitch_) {
        // The pixels i of this row with row[k] + i * stepX[k] + bias[k] >= 0 for every edge.
        int from = 0, to = bw - 1;
        for (int k = 0; k < 3 && from <= to; ++k) {
            const long long w = static_cast<long long>(row[k]) + bias[k];
            if (stepX[k] > 0)
                from = std::max(from, CeilDiv(-w, stepX[k]));
            else if (stepX[k] < 0)
                to = std::min(to, FloorDiv(w, -stepX[k]));
            else if (w < 0)
                to = -1;
        }
        for (int i = from; i <= to; ++i) {
            uint32_t c = flat;
            if (!uniform) {
                const long long w0 = row[0] + static_cast<long long>(i) * stepX[0];
                const long long w1 = row[1] + static_cast<long long>(i) * stepX[1];
                const long long w2 = row[2] + static_cast<long long>(i) * stepX[2];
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
