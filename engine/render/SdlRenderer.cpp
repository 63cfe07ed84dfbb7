#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ArtPainter.h"
#include "engine/render/Camera.h"
#include "engine/render/KeptFrame.h"
#include "engine/render/PictureLayer.h"
#include "engine/render/SceneryTiles.h"
#include "engine/render/SdlTarget.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiViewport.h"

namespace eng {

static_assert(SdlRenderer::kSettleFrames == PictureLayer::kSettleFrames &&
              SdlRenderer::kRemakePerFrame == PictureLayer::kRemakePerFrame);

namespace {

// Threads besides the drawing one that make pictures' bands (a phone has four cores or more).
constexpr int kPictureHelpers = 3;

// Where the stage shows when no camera is set: a dark street-at-night blue.
constexpr SDL_Color kNoCamera{24, 28, 40, 255};
// A text not drawn for this many frames gives its texture back.
constexpr uint64_t kTextFrames = 120;

// Whether the machine has a graphics device to accelerate with (Linux tells by
// its DRM nodes; elsewhere one is taken to be there).
bool HasGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec);
#else
    return true;
#endif
}

// Whether an "accelerated" renderer is OpenGL drawn by the CPU (Mesa's llvmpipe, softpipe, swrast).
bool OnCpuRasteriser(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01) : nullptr;  // GL_RENDERER
    if (!name) return false;
    const std::string s(reinterpret_cast<const char*>(name));
    return s.find("llvmpipe") != std::string::npos || s.find("softpipe") != std::string::npos ||
           s.find("Software Rasterizer") != std::string::npos;
}

// A text's texture the software frame's own copies can read: streaming, ARGB.
SDL_Texture* ReadableTexture(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
    void* to = nullptr;
    int pitch = 0;
    if (t && SDL_LockTexture(t, nullptr, &to, &pitch) == 0) {
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(static_cast<Uint8*>(to) + static_cast<ptrdiff_t>(y) * pitch,
                        static_cast<const Uint8*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch, static_cast<size_t>(argb->w) * 4);
        SDL_UnlockTexture(t);
    }
    if (argb != s) SDL_FreeSurface(argb);
    return t;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height, const ArtLibrary& art,
                                                    std::string& error) {
    auto n = std::make_unique<SdlTarget>();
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
    auto n = std::make_unique<SdlTarget>();
    n->window = SDL_GetWindowFromID(windowId);
    if (!n->window) {
        error = "no window to draw in";
        return nullptr;
    }
    const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // Without a graphics device OpenGL can only be Mesa's CPU rasteriser: slower
    // than drawing kept pictures ourselves, and some 90 MB heavier. A renderer
    // asked for by name (SDL_RENDER_DRIVER) is left alone.
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (!software && !chosen && !HasGraphicsDevice()) software = true;
    if (!software) n->renderer = SDL_CreateRenderer(n->window, -1, SDL_RENDERER_ACCELERATED | sync);
    if (n->renderer && !chosen && OnCpuRasteriser(n->renderer)) {
        SDL_DestroyRenderer(n->renderer);
        n->renderer = nullptr;
    }
    if (!n->renderer) {
        // Left to itself SDL shows a software frame through an OpenGL texture,
        // which loads the whole GL driver (some 90 MB under Mesa) to copy pixels.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        n->renderer = SDL_CreateRenderer(n->window, -1, SDL_RENDERER_SOFTWARE);
        n->software = true;
        if (SDL_Surface* out = n->renderer ? SDL_GetWindowSurface(n->window) : nullptr) n->outputFormat = out->format->format;
    }
    if (!n->renderer) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(n), art));
}

SdlRenderer::SdlRenderer(std::unique_ptr<SdlTarget> target, const ArtLibrary& art)
    : target_(std::move(target)),
      pictures_(std::make_unique<PictureLayer>(*target_)),
      tiles_(std::make_unique<SceneryTiles>(*target_, *pictures_)),
      kept_(std::make_unique<KeptFrame>(*target_, *pictures_)),
      stage_(art),
      ui_(art) {
    SDL_SetRenderDrawBlendMode(target_->renderer, SDL_BLENDMODE_BLEND);
#ifdef __GLIBC__
    // Pictures come and go in sizes from 64 KB to a few MB. Mapped each on its
    // own, one given back returns its memory; from the heap, it would leave a
    // hole that keeps the process's peak up long after.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
    if (target_->software) {
        // A big effect's picture is made in the frame it first shows: its bands
        // filled side by side keep that frame from running long.
        target_->StartHelpers(WorkerPool::HelpersFor(kPictureHelpers));
    }
}

SdlRenderer::~SdlRenderer() = default;

int SdlRenderer::Width() const { return target_->Width(); }

int SdlRenderer::Height() const { return target_->Height(); }

std::string SdlRenderer::Name() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(target_->renderer, &info) != 0 || !info.name) return "sdl";
    return info.name;
}

void SdlRenderer::DropKept() {
    pictures_->Clear();
    kept_->Clear();
    target_->DropTexts();
}

void SdlRenderer::DeviceReset() {
    // The textures' pixels are gone with the device: each is made again from its art as it shows.
    DropKept();
    SDL_SetRenderDrawBlendMode(target_->renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::ReleaseCaches() {
    DropKept();
#ifdef __GLIBC__
    malloc_trim(0);  // what the pictures held goes back to the system, not just to the heap
#endif
}

void SdlRenderer::SetLayers(Layers on) {
    // Tiles are pictures too: either going gives them all back.
    if (!on.pictures || !on.tiles) pictures_->Clear();
    kept_->SetOn(on.kept);
    layers_ = on;
}

void SdlRenderer::SetOwnCopies(bool on) {
    target_->ownCopies = on;
    kept_->Clear();  // the next frame is drawn, not copied
}

void SdlRenderer::SetCacheBudget(size_t bytes) { pictures_->SetBudget(bytes); }

SdlRenderer::CacheStats SdlRenderer::Cache() const {
    const PictureLayer& p = *pictures_;
    CacheStats s;
    s.bytes = pictures_->Cache().Bytes() + kept_->Bytes();
    s.budget = p.Budget();
    s.pictures = pictures_->Cache().Count();
    s.made = p.made;
    s.ahead = p.ahead;
    s.reused = p.reused;
    s.rebuilds = p.rebuilds;
    s.stillFrames = kept_->stillFrames;
    s.frozenFrames = kept_->frozenFrames;
    s.ownCopies = target_->ownCopied;
    s.standIns = p.standIns;
    s.earlierScales = p.EarlierScales();
    s.unit = p.Unit();
    return s;
}

std::string SdlRenderer::CacheSummary() const {
    const CacheStats c = Cache();
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "pictures: %llu made (%llu ahead, %llu standing in), %llu reused, %zu kept in %.1f of %.1f MB; "
                  "%llu frames on the kept backdrop, %llu copied whole; %llu copies made by us",
                  static_cast<unsigned long long>(c.made), static_cast<unsigned long long>(c.ahead),
                  static_cast<unsigned long long>(c.standIns), static_cast<unsigned long long>(c.reused), c.pictures,
                  static_cast<double>(c.bytes) / 1048576.0, static_cast<double>(c.budget) / 1048576.0,
                  static_cast<unsigned long long>(c.stillFrames), static_cast<unsigned long long>(c.frozenFrames),
                  static_cast<unsigned long long>(c.ownCopies));
    return buf;
}

bool SdlRenderer::Resize(int width, int height, std::string& error) {
    if (!target_->surface) {
        error = "only an off-screen renderer is resized this way";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
        error = std::string("cannot resize the off-screen renderer: ") + SDL_GetError();
        if (s) SDL_FreeSurface(s);
        return false;
    }
    DropKept();  // the textures belong to the old renderer
    SDL_DestroyRenderer(target_->renderer);
    SDL_FreeSurface(target_->surface);
    target_->renderer = r;
    target_->surface = s;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return true;
}

void SdlRenderer::Draw(World& world, const FrameInfo& info) {
    SdlTarget& t = *target_;
    ++t.frame;
    pictures_->BeginFrame();
    SDL_Renderer* r = t.renderer;
    const int w = Width(), h = Height();
    const UiViewport vp = UiViewport::Letterbox(w, h);
    const UiRect view{vp.x, vp.y, UiViewport::kReferenceWidth * vp.scale, UiViewport::kReferenceHeight * vp.scale};
    t.view = view;
    t.viewPixels = {static_cast<int>(std::floor(view.x)), static_cast<int>(std::floor(view.y)),
                    static_cast<int>(std::ceil(view.width)), static_cast<int>(std::ceil(view.height))};

    cmds_.Clear();
    cmds_.Clip(view);
    const Camera* cam = Camera::Main(world);
    if (cam) stage_.Paint(world, *cam, view, cmds_);
    if (info.ui) {
        const Selectable* hovered = info.pointer ? info.ui->HitTest(*info.pointer, w, h) : nullptr;
        ui_.Paint(*info.ui, vp, hovered, cmds_);
    }
    cmds_.ClearClip();
    if (info.overlay) {
        // Overlay triangles go after everything; their labels after them.
        cmds_.BeginGroup();
        const int base = static_cast<int>(cmds_.mesh.vertices.size());
        cmds_.mesh.vertices.insert(cmds_.mesh.vertices.end(), info.overlay->mesh.vertices.begin(),
                                   info.overlay->mesh.vertices.end());
        for (int i : info.overlay->mesh.indices) cmds_.mesh.indices.push_back(base + i);
        cmds_.EndGroup();
        for (const ScreenLabel& l : info.overlay->labels) {
            TextDraw text;
            text.text = l.text;
            text.box = {l.center.x, l.center.y, 0, 0};
            text.height = l.height;
            text.color = l.color;
            text.bold = l.bold;
            cmds_.Text(std::move(text));
        }
    }

    // Nothing changed since the frame kept whole: it is copied as it is.
    if (!kept_->ShowIfKept(cmds_, cam != nullptr)) {
        tiles_->Place(cmds_, layers_.tiles);
        kept_->PlanScenery(cmds_, *tiles_);
        tiles_->Plan(cmds_, kept_->InScenery(), kept_->SceneryKeys());
        DrawFresh(cam != nullptr);
        kept_->AfterDrawn();
        if (layers_.pictures) pictures_->DrawAhead(cmds_, tiles_->Tiled());
    }
    kept_->EndFrame();
    // Carry the queued drawing out now, so frame timings include it.
    FlushCopies(t);
    SDL_RenderFlush(r);
    lastTriangles_ = cmds_.mesh.TriangleCount();
    // Texts not drawn for a while give their textures back.
    for (auto it = t.texts.begin(); it != t.texts.end();) {
        if (t.frame - it->second.lastUsed > kTextFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = t.texts.erase(it);
        } else {
            ++it;
        }
    }
    // The kept view is paid for out of the same budget.
    pictures_->EndFrame(kept_->Bytes());
}

void SdlRenderer::DrawFresh(bool camera) {
    SDL_Renderer* r = target_->renderer;
    const int w = Width(), h = Height();
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);  // the letterbox bars
    const PixelRect& v = target_->viewPixels;
    if (tiles_->Hidden(v) || kept_->Shown()) {
        // Opaque scenery covers the whole view: only the bars need clearing.
        const SDL_Rect bars[4] = {{0, 0, w, v.y}, {0, v.y + v.h, w, h - v.y - v.h}, {0, v.y, v.x, v.h},
                                  {v.x + v.w, v.y, w - v.x - v.w, v.h}};
        for (const SDL_Rect& b : bars)
            if (b.w > 0 && b.h > 0) SDL_RenderFillRect(r, &b);
    } else {
        SDL_RenderClear(r);
    }
    if (!camera) {
        const SDL_Rect all{v.x, v.y, v.w, v.h};
        SDL_SetRenderDrawColor(r, kNoCamera.r, kNoCamera.g, kNoCamera.b, 255);
        SDL_RenderFillRect(r, &all);
    }
    Replay(cmds_, true);
}

void SdlRenderer::DrawPrepared(const DrawCommands& cmds, Color bg) {
    SdlTarget& t = *target_;
    ++t.frame;
    pictures_->BeginFrame();
    t.view = {0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
    t.viewPixels = {0, 0, Width(), Height()};
    SDL_RenderSetClipRect(t.renderer, nullptr);
    SDL_SetRenderDrawColor(t.renderer, ColorByte(bg.r), ColorByte(bg.g), ColorByte(bg.b), 255);
    SDL_RenderClear(t.renderer);
    tiles_->Place(cmds, layers_.tiles);
    std::vector<std::string> none;
    tiles_->Plan(cmds, {}, none);
    Replay(cmds, false);
    lastTriangles_ = cmds.mesh.TriangleCount();
}

void SdlRenderer::Replay(const DrawCommands& cmds, bool fresh) {
    SdlTarget& t = *target_;
    SDL_Renderer* r = t.renderer;
    auto& verts = t.vertices;
    ArtBaker::ToSdl(cmds.mesh, {0, 0}, verts, t.software);
    const std::vector<int>& idx = cmds.mesh.indices;
    const std::vector<DrawCommands::Step> steps = cmds.Steps();
    size_t from = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const DrawCommands::Step& s = steps[i];
        if (fresh) kept_->AtStep(i);
        if (from < s.indexEnd) {
            FlushCopies(t);  // SDL fills these: after the copies before them
            ArtBaker::FillTriangles(r, verts, idx, from, s.indexEnd, t.software);
        }
        from = s.indexEnd;
        if (s.group == 1 && layers_.pictures) {
            // A group of nothing but triangles goes as one picture.
            size_t end = i + 1;
            bool plain = true;
            for (; end < steps.size() && steps[end].group != -1; ++end)
                plain = plain && steps[end].text < 0 && steps[end].art < 0 && steps[end].clip == -1 && steps[end].group == 0;
            if (end < steps.size() && plain) {
                pictures_->DrawGroup(cmds, from, steps[end].indexEnd);
                from = steps[end].indexEnd;
                i = end;
                continue;
            }
        }
        if (s.text >= 0) DrawText(cmds.Texts()[static_cast<size_t>(s.text)]);
        if (s.art >= 0) DrawArt(cmds.Arts()[static_cast<size_t>(s.art)], static_cast<size_t>(s.art));
        if (s.clip == -2) {
            SDL_RenderSetClipRect(r, nullptr);
        } else if (s.clip >= 0) {
            const UiRect& c = cmds.Clips()[static_cast<size_t>(s.clip)];
            const SDL_Rect rect{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                                static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
            SDL_RenderSetClipRect(r, &rect);
        }
    }
    FlushCopies(t);
}

void SdlRenderer::DrawText(const TextDraw& t) {
    const int px = SdlFonts::PixelSize(t);
    if (px < 4 || t.text.empty() || t.color.a <= 0.004f) return;
    std::string key = SdlTarget::TextKey(t);
    auto& cache = target_->texts;
    auto it = cache.find(key);
    if (it == cache.end()) {
        SDL_Surface* s = target_->fonts.Render(t);
        if (!s) return;
        SdlTarget::Text ct;
        ct.texture = target_->software ? ReadableTexture(target_->renderer, s) : SDL_CreateTextureFromSurface(target_->renderer, s);
        ct.w = s->w, ct.h = s->h;
        SDL_FreeSurface(s);
        if (!ct.texture) return;
        SDL_SetTextureBlendMode(ct.texture, SDL_BLENDMODE_BLEND);
        it = cache.emplace(std::move(key), ct).first;
    }
    SdlTarget::Text& ct = it->second;
    ct.lastUsed = target_->frame;
    SDL_SetTextureColorMod(ct.texture, ColorByte(t.color.r), ColorByte(t.color.g), ColorByte(t.color.b));
    SDL_SetTextureAlphaMod(ct.texture, ColorByte(t.color.a));
    Vec2 at = SdlFonts::Place(t, ct.w, ct.h);
    if (target_->software) at = {std::floor(at.x), std::floor(at.y)};  // as the rasteriser rounds positive ones
    const bool level = std::fabs(t.angle) < 0.01f;
    // Queued with the pictures' copies (blended as SDL would), so a text does not cut the queue short.
    if (target_->software && level &&
        SoftwareCopy(*target_, ct.texture, {0, 0, ct.w, ct.h}, static_cast<int>(at.x), static_cast<int>(at.y), t.color, true))
        return;
    FlushCopies(*target_);  // SDL draws this one: after the copies before it
    const SDL_FRect dst{at.x, at.y, static_cast<float>(ct.w), static_cast<float>(ct.h)};
    if (level)
        SDL_RenderCopyF(target_->renderer, ct.texture, nullptr, &dst);
    else
        SDL_RenderCopyExF(target_->renderer, ct.texture, nullptr, &dst, t.angle, nullptr, SDL_FLIP_NONE);
}

void SdlRenderer::DrawArt(const ArtDraw& a, size_t index) {
    if (!a.entry || tiles_->Draw(a, index)) return;
    // The scenery behind is copied on the helpers while the figures before it are made.
    StartCopies(*target_);
    // A picture not worth keeping (a screen-filling flash) is drawn as it is.
    if (layers_.pictures && pictures_->Draw(a)) return;
    FlushCopies(*target_);
    DrawArtDirect(a);
}

void SdlRenderer::DrawArtDirect(const ArtDraw& a) {
    direct_.Clear();
    ArtDrawState st = a.State();
    ArtBounds cull;
    cull.Add({target_->view.x, target_->view.y});
    cull.Add({target_->view.Right(), target_->view.Bottom()});
    st.cull = &cull;
    ArtPainter(direct_).Draw(*a.entry, st);
    auto& verts = target_->directVertices;
    ArtBaker::ToSdl(direct_.mesh, {0, 0}, verts, target_->software);
    size_t from = 0;
    for (const DrawCommands::Step& s : direct_.Steps()) {
        ArtBaker::FillTriangles(target_->renderer, verts, direct_.mesh.indices, from, s.indexEnd, target_->software);
        from = s.indexEnd;
        if (s.text >= 0) DrawText(direct_.Texts()[static_cast<size_t>(s.text)]);
    }
}

void SdlRenderer::Present() {
    if (target_->window) SDL_RenderPresent(target_->renderer);
}

bool SdlRenderer::SaveScreenshot(const std::string& file, std::string& error) {
    const int w = Width(), h = Height();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(target_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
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
