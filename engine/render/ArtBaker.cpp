#include "engine/render/ArtBaker.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/SdlFonts.h"
#include "engine/render/TriangleRaster.h"

namespace eng {

namespace {

// Alpha at which a baked pixel counts as fully covered.
constexpr Uint32 kCovered = 248;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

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
        out[i].color = {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)};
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

ArtBaker::Picture ArtBaker::BakeInto(const DrawCommands& cmds, const PixelRect& area, SDL_Surface* s) {
    Picture pic;
    // Triangles go straight into the pixels; texts (rare in pictures) through a renderer of their own.
    SDL_Renderer* r = cmds.Texts().empty() ? nullptr : SDL_CreateSoftwareRenderer(s);
    if (r) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const Vec2 offset{static_cast<float>(-area.x), static_cast<float>(-area.y)};
    TriangleRaster raster(static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
    const std::vector<MeshVertex>& mv = cmds.mesh.vertices;
    auto vertex = [&](int i) {
        const MeshVertex& m = mv[static_cast<size_t>(i)];
        TriangleRaster::Vertex v;
        v.x = TriangleRaster::Pixel(m.position.x + offset.x);
        v.y = TriangleRaster::Pixel(m.position.y + offset.y);
        v.r = Byte(m.color.r), v.g = Byte(m.color.g), v.b = Byte(m.color.b), v.a = Byte(m.color.a);
        return v;
    };
    const std::vector<int>& idx = cmds.mesh.indices;
    size_t from = 0;
    for (const DrawCommands::Step& step : cmds.Steps()) {
        for (size_t t = from; t + 2 < step.indexEnd; t += 3) {
            const TriangleRaster::Vertex a = vertex(idx[t]), b = vertex(idx[t + 1]), c = vertex(idx[t + 2]);
            // Opaque triangles replace what is there: SDL draws those without blending too.
            raster.Fill(a, b, c, a.a != 255 || b.a != 255 || c.a != 255);
        }
        from = step.indexEnd;
        if (step.text < 0 || !r) continue;
        const TextDraw& t = cmds.Texts()[static_cast<size_t>(step.text)];
        if (t.color.a <= 0.004f) continue;
        SDL_Surface* text = fonts_.Render(t);
        if (!text) continue;
        if (SDL_Texture* tex = SDL_CreateTextureFromSurface(r, text)) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(tex, Byte(t.color.r), Byte(t.color.g), Byte(t.color.b));
            SDL_SetTextureAlphaMod(tex, Byte(t.color.a));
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
    if (r) SDL_DestroyRenderer(r);

    // Premultiplied to straight alpha; and is anything left see-through, or drawn at all?
    // SDL's blend loses a step of alpha each time it mixes onto a covered pixel
    // (it divides by 256): nearly covered is covered, its colour already final.
    bool opaque = true, empty = true;
    const bool cells = s->w <= kCell * kCellsAcross && s->h <= kCell * kCellsAcross;
    uint64_t opaqueCells = ~0ull, emptyCells = ~0ull;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        const int cellRow = (y / kCell) * kCellsAcross;
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x];
            const Uint32 a = p >> 24;
            const uint64_t cell = cells ? 1ull << (cellRow + x / kCell) : 0;
            if (a >= kCovered) {
                row[x] = p | 0xFF000000u;
                empty = false;
                emptyCells &= ~cell;
                continue;
            }
            opaque = false;
            opaqueCells &= ~cell;
            if (a == 0) {
                row[x] = 0;
                continue;
            }
            empty = false;
            emptyCells &= ~cell;
            auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
            row[x] = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
        }
    }
    if (cells) {
        uint64_t inside = 0;  // cells that lie on the picture
        for (int cy = 0; cy * kCell < s->h; ++cy)
            for (int cx = 0; cx * kCell < s->w; ++cx) inside |= 1ull << (cy * kCellsAcross + cx);
        pic.opaqueCells = opaqueCells & inside, pic.emptyCells = emptyCells | ~inside;
    }
    pic.opaque = opaque;
    pic.empty = empty;
    pic.surface = s;
    return pic;
}

}  // namespace eng
