#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiViewport.h"

namespace eng {

namespace {

const char* const kFontRegular[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                    "/usr/share/fonts/TTF/DejaVuSans.ttf"};
const char* const kFontBold[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"};

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Where the stage shows when no camera is set: a dark street-at-night blue.
constexpr SDL_Color kNoCamera{24, 28, 40, 255};

}  // namespace

struct SdlRenderer::Native {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // off-screen only
    SDL_Window* window = nullptr;    // not owned
    bool software = false;
    bool ttfStarted = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;  // by pixel size and boldness
    bool fontMissing = false;
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, CachedText> texts;
    uint64_t frame = 0;
    std::vector<SDL_Vertex> vertices;

    ~Native() {
        for (auto& [k, t] : texts) SDL_DestroyTexture(t.texture);
        for (auto& [k, f] : fonts) TTF_CloseFont(f);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (ttfStarted) TTF_Quit();
    }

    TTF_Font* Font(int px, bool bold) {
        px = std::clamp(px, 4, 400);
        auto key = std::make_pair(px, bold);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        TTF_Font* f = nullptr;
        for (const char* path : bold ? kFontBold : kFontRegular)
            if ((f = TTF_OpenFont(path, px))) break;
        if (!f && !fontMissing) {
            fontMissing = true;
            std::fprintf(stderr, "brawlstreet: DejaVu fonts not found (fonts-dejavu-core); texts are not drawn\n");
        }
        fonts[key] = f;
        return f;
    }
};

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height, const ArtLibrary& art,
                                                    std::string& error) {
    auto n = std::make_unique<Native>();
    n->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!n->surface) {
        error = std::string("cannot make an off-screen surface: ") + SDL_GetError();
        return nullptr;
    }
    n->renderer = SDL_CreateSoftwareRenderer(n->surface);
    if (!n->renderer) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return nullptr;
    }
    n->software = true;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(n), art));
}

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(uint32_t windowId, bool software, bool vsync,
                                                    const ArtLibrary& art, std::string& error) {
    auto n = std::make_unique<Native>();
    n->window = SDL_GetWindowFromID(windowId);
    if (!n->window) {
        error = "no window to draw in";
        return nullptr;
    }
    const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!software) n->renderer = SDL_CreateRenderer(n->window, -1, SDL_RENDERER_ACCELERATED | sync);
    if (!n->renderer) {
        n->renderer = SDL_CreateRenderer(n->window, -1, SDL_RENDERER_SOFTWARE);
        n->software = true;
    }
    if (!n->renderer) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(n), art));
}

SdlRenderer::SdlRenderer(std::unique_ptr<Native> native, const ArtLibrary& art)
    : native_(std::move(native)), stage_(art), ui_(art) {
    if (TTF_WasInit() || TTF_Init() == 0) native_->ttfStarted = true;
    SDL_SetRenderDrawBlendMode(native_->renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() = default;

int SdlRenderer::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(native_->renderer, &w, &h);
    return w;
}

int SdlRenderer::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(native_->renderer, &w, &h);
    return h;
}

std::string SdlRenderer::Name() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(native_->renderer, &info) != 0 || !info.name) return "sdl";
    return info.name;
}

void SdlRenderer::Draw(World& world, const FrameInfo& info) {
    ++native_->frame;
    SDL_Renderer* r = native_->renderer;
    const int w = Width(), h = Height();
    const UiViewport vp = UiViewport::Letterbox(w, h);
    const UiRect view{vp.x, vp.y, UiViewport::kReferenceWidth * vp.scale, UiViewport::kReferenceHeight * vp.scale};

    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);  // the letterbox bars
    SDL_RenderClear(r);

    cmds_.Clear();
    cmds_.Clip(view);
    const Camera* cam = Camera::Main(world);
    if (cam) {
        stage_.Paint(world, *cam, view, cmds_);
    } else {
        MeshBuilder(cmds_.mesh).RoundedRect({view.x, view.y}, {view.Right(), view.Bottom()}, 0,
                                            Paint::Solid({kNoCamera.r / 255.0f, kNoCamera.g / 255.0f,
                                                          kNoCamera.b / 255.0f, 1}));
    }
    if (info.ui) {
        const Selectable* hovered = info.pointer ? info.ui->HitTest(*info.pointer, w, h) : nullptr;
        ui_.Paint(*info.ui, vp, hovered, cmds_);
    }
    cmds_.ClearClip();
    if (info.overlay) {
        // Overlay triangles go after everything; their labels after them.
        const int base = static_cast<int>(cmds_.mesh.vertices.size());
        cmds_.mesh.vertices.insert(cmds_.mesh.vertices.end(), info.overlay->mesh.vertices.begin(),
                                   info.overlay->mesh.vertices.end());
        for (int i : info.overlay->mesh.indices) cmds_.mesh.indices.push_back(base + i);
        for (const ScreenLabel& l : info.overlay->labels) {
            TextDraw t;
            t.text = l.text;
            t.box = {l.center.x, l.center.y, 0, 0};
            t.height = l.height;
            t.color = l.color;
            t.bold = l.bold;
            cmds_.Text(std::move(t));
        }
    }
    Replay(cmds_);
    // Carry the queued drawing out now, so frame timings include it.
    SDL_RenderFlush(r);
    lastTriangles_ = cmds_.mesh.TriangleCount();
    // Texts not drawn for a while give their textures back.
    for (auto it = native_->texts.begin(); it != native_->texts.end();) {
        if (native_->frame - it->second.lastUsed > 120) {
            SDL_DestroyTexture(it->second.texture);
            it = native_->texts.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::DrawPrepared(const DrawCommands& cmds, Color bg) {
    ++native_->frame;
    SDL_RenderSetClipRect(native_->renderer, nullptr);
    SDL_SetRenderDrawColor(native_->renderer, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(native_->renderer);
    Replay(cmds);
    lastTriangles_ = cmds.mesh.TriangleCount();
}

void SdlRenderer::Replay(const DrawCommands& cmds) {
    SDL_Renderer* r = native_->renderer;
    auto& verts = native_->vertices;
    verts.resize(cmds.mesh.vertices.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        const MeshVertex& v = cmds.mesh.vertices[i];
        verts[i].position = {v.position.x, v.position.y};
        verts[i].color = {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)};
        verts[i].tex_coord = {0, 0};
    }
    // Opaque runs of triangles are drawn without blending: the software
    // rasteriser then writes pixels instead of mixing them, several times faster.
    const std::vector<int>& idx = cmds.mesh.indices;
    auto opaque = [&](size_t t) {
        return verts[static_cast<size_t>(idx[t])].color.a == 255 && verts[static_cast<size_t>(idx[t + 1])].color.a == 255 &&
               verts[static_cast<size_t>(idx[t + 2])].color.a == 255;
    };
    auto drawRange = [&](size_t a, size_t b) {
        size_t run = a;
        while (run < b) {
            const bool op = opaque(run);
            size_t end = run + 3;
            while (end < b && opaque(end) == op) end += 3;
            SDL_SetRenderDrawBlendMode(r, op ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(r, nullptr, verts.data(), static_cast<int>(verts.size()), idx.data() + run,
                               static_cast<int>(end - run));
            run = end;
        }
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    };
    size_t from = 0;
    for (const DrawCommands::Step& s : cmds.Steps()) {
        if (s.indexEnd > from) {
            if (native_->software)
                drawRange(from, s.indexEnd);
            else
                SDL_RenderGeometry(r, nullptr, verts.data(), static_cast<int>(verts.size()), idx.data() + from,
                                   static_cast<int>(s.indexEnd - from));
        }
        from = s.indexEnd;
        if (s.text >= 0) DrawText(cmds.Texts()[static_cast<size_t>(s.text)]);
        if (s.clip == -2) {
            SDL_RenderSetClipRect(r, nullptr);
        } else if (s.clip >= 0) {
            const UiRect& c = cmds.Clips()[static_cast<size_t>(s.clip)];
            const SDL_Rect rect{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                                static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
            SDL_RenderSetClipRect(r, &rect);
        }
    }
}

void SdlRenderer::DrawText(const TextDraw& t) {
    const int px = static_cast<int>(std::lround(t.height));
    if (px < 4 || t.text.empty() || t.color.a <= 0.004f) return;
    TTF_Font* font = native_->Font(px, t.bold);
    if (!font) return;
    const int wrap = t.wrap && t.box.width > 8 ? static_cast<int>(t.box.width) : 0;
    const int alignCode = static_cast<int>(t.align);
    std::string key = t.text;
    key += '\x1f' + std::to_string(px) + (t.bold ? "b" : "r") + std::to_string(wrap) + ":" + std::to_string(alignCode);
    auto& cache = native_->texts;
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Lines of a wrapped text line up as the text does.
        const int col = alignCode % 3;
        TTF_SetFontWrappedAlign(font, col == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                      : col == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                 : TTF_WRAPPED_ALIGN_RIGHT);
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, t.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(wrap));
        if (!s) return;
        Native::CachedText ct;
        ct.texture = SDL_CreateTextureFromSurface(native_->renderer, s);
        ct.w = s->w, ct.h = s->h;
        SDL_FreeSurface(s);
        if (!ct.texture) return;
        SDL_SetTextureBlendMode(ct.texture, SDL_BLENDMODE_BLEND);
        it = cache.emplace(std::move(key), ct).first;
    }
    Native::CachedText& ct = it->second;
    ct.lastUsed = native_->frame;
    SDL_SetTextureColorMod(ct.texture, Byte(t.color.r), Byte(t.color.g), Byte(t.color.b));
    SDL_SetTextureAlphaMod(ct.texture, Byte(t.color.a));

    // Place the text's block in its box: column from the alignment's column, row from its row.
    const int col = alignCode % 3, row = alignCode / 3;
    const float x = col == 0 ? t.box.x : col == 1 ? t.box.x + (t.box.width - ct.w) * 0.5f : t.box.Right() - ct.w;
    const float y = row == 0 ? t.box.y : row == 1 ? t.box.y + (t.box.height - ct.h) * 0.5f : t.box.Bottom() - ct.h;
    const SDL_FRect dst{x, y, static_cast<float>(ct.w), static_cast<float>(ct.h)};
    if (std::fabs(t.angle) < 0.01f)
        SDL_RenderCopyF(native_->renderer, ct.texture, nullptr, &dst);
    else
        SDL_RenderCopyExF(native_->renderer, ct.texture, nullptr, &dst, t.angle, nullptr, SDL_FLIP_NONE);
}

void SdlRenderer::Present() {
    if (native_->window) SDL_RenderPresent(native_->renderer);
}

bool SdlRenderer::SaveScreenshot(const std::string& file, std::string& error) {
    const int w = Width(), h = Height();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(native_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the frame back: ") + SDL_GetError();
    // The frame is opaque; make the file so too.
    if (ok) {
        auto* px = static_cast<Uint32*>(shot->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[y * (shot->pitch / 4) + x] |= 0xFF000000u;
        ok = IMG_SavePNG(shot, file.c_str()) == 0;
        if (!ok) error = "cannot write '" + file + "': " + IMG_GetError();
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace eng
