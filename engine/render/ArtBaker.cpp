#include "engine/render/ArtBaker.h"

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>

#include "engine/core/WorkerPool.h"
#include "engine/render/SdlFonts.h"
#include "engine/render/TriangleRaster.h"

namespace eng {

namespace {

// Alpha at which a baked pixel counts as fully covered.
constexpr Uint32 kCovered = 248;

// Reciprocals for turning premultiplied colours back: (n * r[a]) >> 32 is n / a,
// rounded down, for every n below 2^16 (n is at most 255 * 255 + 127).
using Recips = std::array<uint64_t, 256>;
const Recips& Reciprocals() {
    static const Recips r = [] {
        Recips t{};
        for (uint64_t a = 1; a < 256; ++a) t[a] = ((1ull << 32) + a - 1) / a;
        return t;
    }();
    return r;
}

// The corners of a text's block, turned as it is drawn (about the block's centre).
void TextCorners(const TextDraw& t, int w, int h, Vec2 out[4]) {
    const Vec2 at = SdlFonts::Place(t, w, h);
    const Vec2 c = at + Vec2{w * 0.5f, h * 0.5f};
    const float a = t.angle * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
    const Vec2 half[4] = {{-w * 0.5f, -h * 0.5f}, {w * 0.5f, -h * 0.5f}, {w * 0.5f, h * 0.5f}, {-w * 0.5f, h * 0.5f}};
    for (int i = 0; i < 4; ++i) out[i] = c + Vec2{half[i].x * cs - half[i].y * sn, half[i].x * sn + half[i].y * cs};
}

}  // namespace

ArtBaker::ArtBaker(SdlFonts& fonts) : fonts_(fonts) {}

ArtBaker::~ArtBaker() = default;

void ArtBaker::ToSdl(const Mesh& mesh, Vec2 offset, std::vector<SDL_Vertex>& out, bool software) {
    out.resize(mesh.vertices.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const MeshVertex& v = mesh.vertices[i];
        out[i].position = {TriangleRaster::Clamp(v.position.x + offset.x), TriangleRaster::Clamp(v.position.y + offset.y)};
        if (software) out[i].position = {std::floor(out[i].position.x), std::floor(out[i].position.y)};
        out[i].color = {ColorByte(v.color.r), ColorByte(v.color.g), ColorByte(v.color.b), ColorByte(v.color.a)};
        out[i].tex_coord = {0, 0};
    }
}

void ArtBaker::FillTriangles(SDL_Renderer* r, const std::vector<SDL_Vertex>& verts, const std::vector<int>& idx,
                             size_t from, size_t to, bool software) {
    if (to <= from) return;
    const int count = static_cast<int>(verts.size());
    if (!software) {
        SDL_RenderGeometry(r, nullptr, verts.data(), count, idx.data() + from, static_cast<int>(to - from));
        return;
    }
    auto opaque = [&](size_t t) {
        return verts[static_cast<size_t>(idx[t])].color.a == 255 && verts[static_cast<size_t>(idx[t + 1])].color.a == 255 &&
               verts[static_cast<size_t>(idx[t + 2])].color.a == 255;
    };
    size_t run = from;
    while (run < to) {
        const bool op = opaque(run);
        size_t end = run + 3;
        while (end < to && opaque(end) == op) end += 3;
        SDL_SetRenderDrawBlendMode(r, op ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, nullptr, verts.data(), count, idx.data() + run, static_cast<int>(end - run));
        run = end;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

bool ArtBaker::InBands(const DrawCommands& cmds, int w, int h) const {
    if (!pool_ || pool_->Helpers() == 0 || !cmds.Texts().empty()) return false;
    const long size = static_cast<long>(w) * h;
    const long triangles = static_cast<long>(cmds.mesh.indices.size() / 3);
    // Half as big is worth it for a picture of few, large triangles (an effect's
    // glow): its rows cost more than walking its triangles again for each band.
    return size >= kBandPixels || (size >= kBandPixels / 2 && size >= kPixelsPerTriangle * triangles);
}

ArtBounds ArtBaker::Bounds(const DrawCommands& cmds) {
    ArtBounds b;
    for (int i : cmds.mesh.indices) b.Add(cmds.mesh.vertices[static_cast<size_t>(i)].position);
    for (const TextDraw& t : cmds.Texts()) {
        int w = 0, h = 0;
        if (t.color.a <= 0.004f || !fonts_.Measure(t, w, h)) continue;
        Vec2 corners[4];
        TextCorners(t, w, h, corners);
        for (Vec2 p : corners) b.Add(p);
    }
    return b;
}

ArtBaker::Picture ArtBaker::Bake(const DrawCommands& cmds, const PixelRect& area) {
    Picture pic;
    if (area.w <= 0 || area.h <= 0) return pic;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return pic;
    pic = BakeInto(cmds, area, s);
    if (pic.empty) {
        SDL_FreeSurface(s);
        pic.surface = nullptr;
    }
    return pic;
}

size_t ArtBaker::FanAt(const std::vector<int>& idx, size_t t, size_t end) const {
    // Triangles (c, r0, r1), (c, r1, r2), ... of the centre's colour, each vertex of it.
    const TriangleRaster::Vertex& c = verts_[static_cast<size_t>(idx[t])];
    auto same = [&c](const TriangleRaster::Vertex& v) { return v.r == c.r && v.g == c.g && v.b == c.b && v.a == c.a; };
    if (!same(verts_[static_cast<size_t>(idx[t + 1])])) return 0;
    size_t n = 0;
    while (t + 3 * n + 2 < end && idx[t + 3 * n] == idx[t] && same(verts_[static_cast<size_t>(idx[t + 3 * n + 2])]) &&
           (n == 0 || idx[t + 3 * n + 1] == idx[t + 3 * n - 1]))
        ++n;
    return n;
}

void ArtBaker::FillSteps(const DrawCommands& cmds, TriangleRaster& raster, std::vector<TriangleRaster::Vertex>& rim,
                         SDL_Renderer* r, Vec2 offset) {
    const std::vector<int>& idx = cmds.mesh.indices;
    size_t from = 0;
    for (const DrawCommands::Step& step : cmds.Steps()) {
        for (size_t t = from; t + 2 < step.indexEnd;) {
            // A fan of one colour (an ellipse, a rounded box) is filled whole, row by row.
            const size_t fan = FanAt(idx, t, step.indexEnd);
            if (fan >= 3) {
                const TriangleRaster::Vertex& centre = verts_[static_cast<size_t>(idx[t])];
                const bool closed = idx[t + 3 * fan - 1] == idx[t + 1];
                rim.clear();
                rim.push_back(verts_[static_cast<size_t>(idx[t + 1])]);
                for (size_t k = 0; k < (closed ? fan - 1 : fan); ++k) rim.push_back(verts_[static_cast<size_t>(idx[t + 3 * k + 2])]);
                if (raster.FillFan(centre, rim.data(), static_cast<int>(rim.size()), closed, centre.a != 255)) {
                    t += 3 * fan;
                    continue;
                }
            }
            for (const size_t end = t + 3 * std::max<size_t>(1, fan); t < end; t += 3) {
                const TriangleRaster::Vertex& a = verts_[static_cast<size_t>(idx[t])];
                const TriangleRaster::Vertex& b = verts_[static_cast<size_t>(idx[t + 1])];
                const TriangleRaster::Vertex& c = verts_[static_cast<size_t>(idx[t + 2])];
                // Opaque triangles replace what is there: SDL draws those without blending too.
                raster.Fill(a, b, c, a.a != 255 || b.a != 255 || c.a != 255);
            }
        }
        from = step.indexEnd;
        if (step.text < 0 || !r) continue;
        const TextDraw& t = cmds.Texts()[static_cast<size_t>(step.text)];
        if (t.color.a <= 0.004f) continue;
        SDL_Surface* text = fonts_.Render(t);
        if (!text) continue;
        if (SDL_Texture* tex = SDL_CreateTextureFromSurface(r, text)) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(tex, ColorByte(t.color.r), ColorByte(t.color.g), ColorByte(t.color.b));
            SDL_SetTextureAlphaMod(tex, ColorByte(t.color.a));
            const Vec2 at = SdlFonts::Place(t, text->w, text->h) + offset;
            const SDL_FRect dst{std::floor(at.x), std::floor(at.y), static_cast<float>(text->w), static_cast<float>(text->h)};
            if (std::fabs(t.angle) < 0.01f)
                SDL_RenderCopyF(r, tex, nullptr, &dst);
            else
                SDL_RenderCopyExF(r, tex, nullptr, &dst, t.angle, nullptr, SDL_FLIP_NONE);
            SDL_RenderFlush(r);
            SDL_DestroyTexture(tex);
        }
        SDL_FreeSurface(text);
    }
}

ArtBaker::Look ArtBaker::Straighten(SDL_Surface* s, int y0, int y1, bool cells) {
    // SDL's blend loses a step of alpha each time it mixes onto a covered pixel
    // (it divides by 256): nearly covered is covered, its colour already final.
    Look look;
    const Recips& recip = Reciprocals();
#if defined(__SSE2__)
    // Alpha >= kCovered: as signed after flipping the top bit (unsigned order), above (kCovered << 24) - 1.
    const __m128i full = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i coveredFrom = _mm_xor_si128(_mm_set1_epi32(static_cast<int>(kCovered << 24) - 1), flip);
#endif
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        const int cellRow = (y / kCell) * kCellsAcross;
        // A cell's stretch of the row at a time: its bits are told once for the stretch.
        for (int x0 = 0; x0 < s->w; x0 += kCell) {
            const int x1 = std::min(s->w, x0 + kCell);
            bool covered = true, clear = true;
            int x = x0;
#if defined(__SSE2__)
            // Four at a time while all four are covered or all clear (most of a picture).
            for (; x + 4 <= x1; x += 4) {
                __m128i* at = reinterpret_cast<__m128i*>(row + x);
                const __m128i p = _mm_loadu_si128(at);
                const int cov = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_xor_si128(p, flip), coveredFrom)));
                const int none = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_srli_epi32(p, 24), _mm_setzero_si128())));
                if (cov == 15) {
                    _mm_storeu_si128(at, _mm_or_si128(p, full));
                    clear = false;
                } else if (none == 15) {
                    _mm_storeu_si128(at, _mm_setzero_si128());
                    covered = false;
                } else {
                    break;
                }
            }
#endif
            for (; x < x1; ++x) {
                const Uint32 p = row[x];
                const Uint32 a = p >> 24;
                if (a >= kCovered) {
                    row[x] = p | 0xFF000000u;
                    clear = false;
                    continue;
                }
                covered = false;
                if (a == 0) {
                    row[x] = 0;
                    continue;
                }
                clear = false;
                const uint64_t m = recip[a];
                auto un = [a, m](Uint32 c) {
                    return std::min<Uint32>(255, static_cast<Uint32>((static_cast<uint64_t>(c * 255 + a / 2) * m) >> 32));
                };
                row[x] = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
            }
            look.opaque = look.opaque && covered;
            look.empty = look.empty && clear;
            if (!cells) continue;
            const uint64_t cell = 1ull << (cellRow + x0 / kCell);
            if (!covered) look.opaqueCells &= ~cell;
            if (!clear) look.emptyCells &= ~cell;
        }
    }
    return look;
}

ArtBaker::Picture ArtBaker::BakeInto(const DrawCommands& cmds, const PixelRect& area, SDL_Surface* s) {
    Picture pic;
    const Vec2 offset{static_cast<float>(-area.x), static_cast<float>(-area.y)};
    // Each vertex put on whole pixels once: triangles share them (an ellipse's fan its rim).
    const std::vector<MeshVertex>& mv = cmds.mesh.vertices;
    verts_.resize(mv.size());
    for (size_t i = 0; i < mv.size(); ++i) {
        const MeshVertex& m = mv[i];
        TriangleRaster::Vertex& v = verts_[i];
        v.x = TriangleRaster::Pixel(m.position.x + offset.x);
        v.y = TriangleRaster::Pixel(m.position.y + offset.y);
        v.r = ColorByte(m.color.r), v.g = ColorByte(m.color.g), v.b = ColorByte(m.color.b), v.a = ColorByte(m.color.a);
    }
    const bool cells = s->w <= kCell * kCellsAcross && s->h <= kCell * kCellsAcross;
    auto* pixels = static_cast<uint32_t*>(s->pixels);
    const int pitch = s->pitch / 4;
    // A big picture (texts aside: SDL draws those) is filled and straightened a
    // band of rows on each thread; every band gets what the whole picture would there.
    int bands = 1;
    if (InBands(cmds, s->w, s->h)) bands = std::min({2 * (pool_->Helpers() + 1), kMostBands, (s->h + kCell - 1) / kCell});
    if (rims_.size() < static_cast<size_t>(bands)) rims_.resize(static_cast<size_t>(bands));
    Look look;
    if (bands > 1) {
        // Whole cells to a band, so no cell's bits are told from two.
        const int rows = ((s->h + bands - 1) / bands + kCell - 1) / kCell * kCell;
        std::array<Look, kMostBands> looks{};
        pool_->Run(bands, [&](int b) {
            const int y0 = std::min(s->h, b * rows), y1 = std::min(s->h, y0 + rows);
            if (y0 >= y1) return;
            TriangleRaster raster(pixels + static_cast<ptrdiff_t>(y0) * pitch, s->w, y0, y1, pitch);
            FillSteps(cmds, raster, rims_[static_cast<size_t>(b)], nullptr, offset);
            looks[static_cast<size_t>(b)] = Straighten(s, y0, y1, cells);
        });
        for (int b = 0; b < bands; ++b) {
            const Look& l = looks[static_cast<size_t>(b)];
            look.opaque = look.opaque && l.opaque, look.empty = look.empty && l.empty;
            look.opaqueCells &= l.opaqueCells, look.emptyCells &= l.emptyCells;
        }
    } else {
        // Triangles go straight into the pixels; texts (rare in pictures) through a renderer of their own.
        SDL_Renderer* r = cmds.Texts().empty() ? nullptr : SDL_CreateSoftwareRenderer(s);
        if (r) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        TriangleRaster raster(pixels, s->w, s->h, pitch);
        FillSteps(cmds, raster, rims_[0], r, offset);
        if (r) SDL_DestroyRenderer(r);
        look = Straighten(s, 0, s->h, cells);
    }
    if (cells) {
        uint64_t inside = 0;  // cells that lie on the picture
        for (int cy = 0; cy * kCell < s->h; ++cy)
            for (int cx = 0; cx * kCell < s->w; ++cx) inside |= 1ull << (cy * kCellsAcross + cx);
        pic.opaqueCells = look.opaqueCells & inside, pic.emptyCells = look.emptyCells | ~inside;
    }
    pic.opaque = look.opaque;
    pic.empty = look.empty;
    pic.surface = s;
    return pic;
}

}  // namespace eng
