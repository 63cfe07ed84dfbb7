#include "engine/render/TriangleRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/render/PixelBlend.h"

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

long long Within(int v) { return std::clamp(v, -TriangleRaster::kReach, TriangleRaster::kReach); }

// A vertex in halves of pixels, within reach.
Point Half(const TriangleRaster::Vertex& v) { return {Within(v.x) << kHalf, Within(v.y) << kHalf}; }

// The pixels a shape of these extremes (halves of pixels) may fill, cut to
// columns 0 .. w - 1 and rows rowFrom .. rowTo - 1.
struct PixelBox {
    int x0, y0, x1, y1;  // x1, y1 exclusive
    PixelBox(long long minX, long long maxX, long long minY, long long maxY, int w, int rowFrom, int rowTo) {
        const long long lx = minX >> kHalf, ly = minY >> kHalf;
        const long long hx = lx + ((maxX - minX) >> kHalf), hy = ly + ((maxY - minY) >> kHalf);
        x0 = static_cast<int>(std::max(lx, 0ll)), y0 = static_cast<int>(std::max<long long>(ly, rowFrom));
        x1 = static_cast<int>(std::min<long long>(hx, w)), y1 = static_cast<int>(std::min<long long>(hy, rowTo));
    }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// Which quarter about the origin a direction lies in (not 0, 0): each takes one of its edges.
int Quarter(long long x, long long y) {
    if (x > 0 && y >= 0) return 0;
    if (x <= 0 && y > 0) return 1;
    if (x < 0 && y <= 0) return 2;
    return 3;
}

// Pixels from .. to of a row in one colour: an opaque span is a plain fill, a clear one leaves the pixels.
void Span(uint32_t* line, int from, int to, uint32_t flat, bool blend) {
    const uint32_t a = flat >> 24;
    if (from <= to && (!blend || a == 255))
        std::fill(line + from, line + to + 1, flat);
    else if (a != 0)
        for (int i = from; i <= to; ++i) line[i] = BlendPixel(flat, line[i]);
}

}  // namespace

void TriangleRaster::Fill(const Vertex& v0, const Vertex& v1, const Vertex& v2, bool blend) {
    const Point d0 = Half(v0), d1 = Half(v1), d2 = Half(v2);
    long long area = Cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;

    // The bounding box in pixels, cut to the picture.
    const PixelBox box(std::min({d0.x, d1.x, d2.x}), std::max({d0.x, d1.x, d2.x}), std::min({d0.y, d1.y, d2.y}),
                       std::max({d0.y, d1.y, d2.y}), width_, rowFrom_, rowTo_);
    if (box.Empty()) return;
    const int bx = box.x0, by = box.y0, bw = box.x1 - box.x0, bh = box.y1 - box.y0;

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

    uint32_t* line = pixels_ + static_cast<long>(by - rowFrom_) * pitch_ + bx;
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
            Span(line, from, to, flat, blend);
            for (int k = 0; k < 3; ++k) row[k] += stepY[k];
            continue;
        }
        if (from <= to) {
            // Each channel's weighted sum grows by the same amount pixel to pixel: its
            // quotient by the area is stepped whole and remainder, exactly the division.
            struct Channel {
                long long q, r, dq, dr;
            } ch[4];
            const uint8_t c0[4] = {v0.r, v0.g, v0.b, v0.a}, c1[4] = {v1.r, v1.g, v1.b, v1.a}, c2[4] = {v2.r, v2.g, v2.b, v2.a};
            const long long w0 = row[0] + from * stepX[0], w1 = row[1] + from * stepX[1], w2 = row[2] + from * stepX[2];
            for (int k = 0; k < 4; ++k) {
                // The weights are not negative inside: so is the sum.
                const long long n = w0 * c0[k] + w1 * c1[k] + w2 * c2[k];
                const long long dn = stepX[0] * c0[k] + stepX[1] * c1[k] + stepX[2] * c2[k];
                ch[k].q = n / area, ch[k].r = n % area;
                ch[k].dq = dn / area, ch[k].dr = dn % area;
                if (ch[k].dr < 0) ch[k].dr += area, --ch[k].dq;  // rounded down, the remainder not negative
            }
            for (int i = from;; ++i) {
                const uint32_t c = argb(static_cast<uint32_t>(ch[0].q), static_cast<uint32_t>(ch[1].q), static_cast<uint32_t>(ch[2].q),
                                        static_cast<uint32_t>(ch[3].q));
                line[i] = blend ? BlendPixel(c, line[i]) : c;
                if (i == to) break;
                for (Channel& h : ch) {
                    h.q += h.dq, h.r += h.dr;
                    if (h.r >= area) h.r -= area, ++h.q;
                }
            }
        }
        for (int k = 0; k < 3; ++k) row[k] += stepY[k];
    }
}

bool TriangleRaster::FillFan(const Vertex& centre, const Vertex* rim, int n, bool closed, bool blend) {
    // The fan's outline in halves of pixels, without repeats (a small fan's rim points meet on one pixel).
    constexpr int kMost = 258;
    Point d[kMost];
    int m = 0;
    auto add = [&](const Vertex& v) {
        const Point p = Half(v);
        if (m > 0 && p.x == d[m - 1].x && p.y == d[m - 1].y) return true;
        if (m == kMost) return false;
        d[m++] = p;
        return true;
    };
    if (!closed && !add(centre)) return false;
    for (int i = 0; i < n; ++i)
        if (!add(rim[i])) return false;
    while (m > 1 && d[m - 1].x == d[0].x && d[m - 1].y == d[0].y) --m;

    // Side by side: every triangle winds the same way about the centre, and
    // together they go round it once at most (closed: exactly once).
    const Point c = Half(centre);
    const int triangles = closed ? n : n - 1;
    int winding = 0, quarters = 0;  // quarter turns about the centre crossed, going round
    for (int i = 0; i < triangles; ++i) {
        const Point a = Half(rim[i]), b = Half(rim[(i + 1) % n]);
        const long long area = Cross(c, a, b.x, b.y);
        const long long ax = a.x - c.x, ay = a.y - c.y, bx = b.x - c.x, by = b.y - c.y;
        if ((ax == 0 && ay == 0) || (bx == 0 && by == 0)) return false;  // a rim point on the centre
        if (area == 0) {
            if (ax * bx + ay * by < 0) return false;  // the centre on the rim between them
            continue;
        }
        const int w = area > 0 ? 1 : -1;
        if (winding != 0 && w != winding) return false;
        winding = w;
        // Less than half a turn, one way: at most two quarters are crossed.
        const int crossed = ((Quarter(bx, by) - Quarter(ax, ay)) * w + 4) % 4;
        if (crossed == 3) return false;
        quarters += crossed;
    }
    if (winding == 0 || m < 3) return true;  // no area: no triangle of it fills a pixel either
    // Closed, the fan goes round exactly once; open, less than once for sure.
    if (closed ? quarters != 4 : quarters > 3) return false;
    const bool clockwise = winding > 0;

    long long minX = d[0].x, maxX = d[0].x, minY = d[0].y, maxY = d[0].y;
    for (int i = 1; i < m; ++i)
        minX = std::min(minX, d[i].x), maxX = std::max(maxX, d[i].x), minY = std::min(minY, d[i].y), maxY = std::max(maxY, d[i].y);
    const PixelBox box(minX, maxX, minY, maxY, width_, rowFrom_, rowTo_);
    if (box.Empty()) return true;
    const int bx = box.x0, bw = box.x1 - box.x0, y0 = box.y0, y1 = box.y1;
    const long long px = (static_cast<long long>(bx) << kHalf) + 1;
    const uint32_t flat = (static_cast<uint32_t>(centre.a) << 24) | (static_cast<uint32_t>(centre.r) << 16) |
                          (static_cast<uint32_t>(centre.g) << 8) | centre.b;

    // The outline's edges by the rows whose pixel centres they cross (a centre
    // lies between whole pixels, a vertex on them: a row never meets a corner),
    // with their edge function stepped row to row.
    struct Edge {
        int first, last;           // rows
        long long w, down, stepX;  // at the first row's first pixel (the tie-break in), per row, per pixel
    };
    Edge edges[kMost];
    int count = 0;
    for (int e = 0; e < m; ++e) {
        const Point a = d[e], b = d[(e + 1) % m];
        if (a.y == b.y) continue;  // along a row: never crossed
        // Rows y with centre 2y + 1 strictly between the ends' y.
        const int first = static_cast<int>(std::max<long long>(y0, (std::min(a.y, b.y) >> kHalf)));
        const int last = static_cast<int>(std::min<long long>(y1 - 1, ((std::max(a.y, b.y) - 1) >> kHalf)));
        if (first > last) continue;
        const long long py = (static_cast<long long>(first) << kHalf) + 1;
        Edge& g = edges[count];
        g.first = first, g.last = last;
        g.stepX = (a.y - b.y) << kHalf;
        g.w = Cross(a, b, px, py);
        g.down = (b.x - a.x) << kHalf;
        if (!clockwise) g.stepX = -g.stepX, g.w = -g.w, g.down = -g.down;
        g.w += TopLeft(a, b, clockwise) ? 0 : -1;
        const int row = g.first;
        for (int j = count++; j > 0 && edges[j - 1].first > row; --j) std::swap(edges[j], edges[j - 1]);
    }

    // Each crossing edge puts the pixels on its inner side in (from its first,
    // or up to its last); a pixel is inside where it is in once more than out, so
    // a zero-wide spike of the outline, crossed twice at one place, cancels itself.
    struct Event {
        int at, delta;
    };
    Event events[kMost];
    int active[kMost];
    int live = 0, next = 0;
    uint32_t* line = pixels_ + static_cast<long>(y0 - rowFrom_) * pitch_ + bx;
    for (int y = y0; y < y1; ++y, line += pitch_) {
        while (next < count && edges[next].first == y) active[live++] = next++;
        int k = 0;
        for (int q = 0; q < live;) {
            Edge& g = edges[active[q]];
            const Event ev = g.stepX > 0 ? Event{CeilDiv(-g.w, g.stepX, -1, bw), 1} : Event{FloorDiv(g.w, -g.stepX, -1, bw) + 1, -1};
            int j = k++;
            for (; j > 0 && events[j - 1].at > ev.at; --j) events[j] = events[j - 1];
            events[j] = ev;
            g.w += g.down;
            if (g.last == y) active[q] = active[--live];
            else ++q;
        }
        int depth = 0, spanFrom = 0;
        for (int j = 0; j < k;) {
            const int at = events[j].at;
            const bool wasIn = depth > 0;
            while (j < k && events[j].at == at) depth += events[j++].delta;
            if (!wasIn && depth > 0) spanFrom = at;
            if (wasIn && depth <= 0) Span(line, std::max(0, spanFrom), std::min(bw - 1, at - 1), flat, blend);
        }
        if (depth > 0) Span(line, std::max(0, spanFrom), bw - 1, flat, blend);
    }
    return true;
}

}  // namespace eng
