#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/ArtPainter.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlFonts.h"
#include "engine/render/TriangleRaster.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiViewport.h"

namespace eng {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A made picture as the cache keeps it: its texture, where it lies and what it covers.
TextureCache::Item Kept(SDL_Texture* texture, const PixelRect& at, const ArtBaker::Picture& pic) {
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    TextureCache::Item item;
    item.texture = texture;
    item.x = at.x, item.y = at.y;
    item.w = at.w, item.h = at.h;
    item.opaque = pic.opaque;
    item.opaqueCells = pic.opaqueCells;
    item.emptyCells = pic.emptyCells;
    item.bytes = TextureCache::BytesOf(at.w, at.h);
    return item;
}

// Where the stage shows when no camera is set: a dark street-at-night blue.
constexpr SDL_Color kNoCamera{24, 28, 40, 255};

// Scale steps of pictures: eight to a doubling (9 %); between steps a picture is stretched.
constexpr float kStepsPerOctave = 8;
int ScaleStep(float s) { return static_cast<int>(std::lround(std::log2(std::fabs(s)) * kStepsPerOctave)); }
float StepScale(int step) { return std::exp2(static_cast<float>(step) / kStepsPerOctave); }

// Beyond this a picture is not worth keeping (a screen-filling flash): it is drawn as triangles.
constexpr size_t kMaxPicturePixels = 1600 * 1000;
// A text not drawn for this many frames gives its texture back.
constexpr uint64_t kTextFrames = 120;
// The default budget of kept pictures: this many screens' worth, and at least this much.
constexpr size_t kScreensOfBudget = 4;
constexpr size_t kMinBudget = 16u << 20;
// Pixels of pictures of the coming frames of poses and effects made ahead each
// frame (about a millisecond's filling), rather than a count: a crowd whose
// frames turn together has its many small pictures made before they show, and a
// big one is made on its own. The first is made however big, the others while they fit.
constexpr int64_t kAheadPixels = 32 * 1024;
// Earlier scales kept to stand in while pictures are made again (a zoom may pass two).
constexpr size_t kEarlierScales = 2;
// Art keys start with this, then the mark of their scale.
constexpr char kArtKey = 'a';

// Raw bytes of keys, appended.
struct KeyWriter {
    std::string& s;
    template <class T>
    KeyWriter& operator()(const T& v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        s.append(b, sizeof(T));
        return *this;
    }
};

// Folds raw bytes into a running hash.
struct LookHash {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const uint64_t x = std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(p), n));
        h ^= x + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    template <class T>
    LookHash& operator()(const T& v) {
        Bytes(&v, sizeof v);
        return *this;
    }
};

// Pixel arithmetic stays within the raster's reach, whatever the content's scale.
int FloorDiv(float v, int d) { return TriangleRaster::Pixel(v / static_cast<float>(d)); }
long Round(float v) { return std::lround(TriangleRaster::Clamp(v)); }

PixelRect Cover(const ArtBounds& b) {
    // One pixel of margin: the rasteriser fills pixels whose centres are inside.
    const int x0 = TriangleRaster::Pixel(b.min.x) - 1, y0 = TriangleRaster::Pixel(b.min.y) - 1;
    const int x1 = -TriangleRaster::Pixel(-b.max.x) + 1, y1 = -TriangleRaster::Pixel(-b.max.y) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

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

}  // namespace

struct SdlRenderer::Native {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // off-screen only
    SDL_Window* window = nullptr;    // not owned
    bool software = false;
    Uint32 outputFormat = SDL_PIXELFORMAT_ARGB8888;  // of the pixels drawn into (software)
    SdlFonts fonts;
    ArtBaker baker{fonts};
    TextureCache pictures;
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, CachedText> texts;
    uint64_t frame = 0;
    std::vector<SDL_Vertex> vertices, directVertices;
    std::string key;  // reused between pictures
    SDL_Texture* backdrop = nullptr;  // the still scenery of the view
    int backdropW = 0, backdropH = 0;

    void DropTextures() {
        pictures.Clear();
        if (backdrop) SDL_DestroyTexture(backdrop);
        backdrop = nullptr;
        for (auto& [k, t] : texts) SDL_DestroyTexture(t.texture);
        texts.clear();
    }
    ~Native() {
        DropTextures();  // textures go before their renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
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

SdlRenderer::SdlRenderer(std::unique_ptr<Native> native, const ArtLibrary& art)
    : native_(std::move(native)), stage_(art), ui_(art) {
    SDL_SetRenderDrawBlendMode(native_->renderer, SDL_BLENDMODE_BLEND);
#ifdef __GLIBC__
    // Pictures come and go in sizes from 64 KB to a few MB. Mapped each on its
    // own, one given back returns its memory; from the heap, it would leave a
    // hole that keeps the process's peak up long after.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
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

void SdlRenderer::DropKept() {
    native_->DropTextures();
    earlier_.clear();
    backdropLook_ = lastLook_ = keptFrameLook_ = lastFrameLook_ = 0;
    backdropKeys_.clear();
    frameKeys_.clear();
}

void SdlRenderer::DeviceReset() {
    // The textures' pixels are gone with the device: each is made again from its art as it shows.
    DropKept();
    SDL_SetRenderDrawBlendMode(native_->renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::ReleaseCaches() {
    DropKept();
#ifdef __GLIBC__
    malloc_trim(0);  // what the pictures held goes back to the system, not just to the heap
#endif
}

void SdlRenderer::SetOwnCopies(bool on) {
    ownCopies_ = on;
    keptFrameLook_ = 0;  // the next frame is drawn, not copied
}

void SdlRenderer::SetCaching(bool on) {
    caching_ = on;
    if (!on) native_->pictures.Clear(), earlier_.clear(), keptFrameLook_ = 0;
}

SdlRenderer::CacheStats SdlRenderer::Cache() const {
    CacheStats s;
    s.bytes = native_->pictures.Bytes() + (native_->backdrop ? TextureCache::BytesOf(native_->backdropW, native_->backdropH) : 0);
    s.budget = Budget();
    s.pictures = native_->pictures.Count();
    s.made = made_;
    s.ahead = ahead_;
    s.reused = reused_;
    s.rebuilds = rebuilds_;
    s.stillFrames = stillFrames_;
    s.frozenFrames = frozenFrames_;
    s.ownCopies = ownCopied_;
    s.standIns = standIns_;
    s.earlierScales = earlier_.size();
    s.unit = cacheUnit_;
    return s;
}

size_t SdlRenderer::Budget() const {
    if (budget_) return budget_;
    const size_t screen = static_cast<size_t>(std::max(1, Width())) * static_cast<size_t>(std::max(1, Height())) * 4;
    return std::max(kMinBudget, kScreensOfBudget * screen);
}

bool SdlRenderer::Resize(int width, int height, std::string& error) {
    if (!native_->surface) {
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
    SDL_DestroyRenderer(native_->renderer);
    SDL_FreeSurface(native_->surface);
    native_->renderer = r;
    native_->surface = s;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return true;
}

void SdlRenderer::Draw(World& world, const FrameInfo& info) {
    ++native_->frame;
    prefetchLeft_ = 1;
    remakeLeft_ = kRemakePerFrame;
    stoodIn_ = staleScenery_ = false;
    seenLast_.swap(seenNow_);
    seenNow_.clear();
    SDL_Renderer* r = native_->renderer;
    const int w = Width(), h = Height();
    const UiViewport vp = UiViewport::Letterbox(w, h);
    const UiRect view{vp.x, vp.y, UiViewport::kReferenceWidth * vp.scale, UiViewport::kReferenceHeight * vp.scale};
    view_ = view;
    viewPixels_ = {static_cast<int>(std::floor(view.x)), static_cast<int>(std::floor(view.y)),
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
            TextDraw t;
            t.text = l.text;
            t.box = {l.center.x, l.center.y, 0, 0};
            t.height = l.height;
            t.color = l.color;
            t.bold = l.bold;
            cmds_.Text(std::move(t));
        }
    }

    // Nothing changed since the frame kept whole: it is copied as it is.
    const bool keepsFrames = caching_ && native_->software;
    if (keepsFrames) {
        // A zoom settling makes pictures again, and so changes the frame: told before its look.
        for (const ArtDraw& a : cmds_.Arts())
            if (a.entry) {
                NoteUnit(a.unit);
                break;
            }
    }
    frameLook_ = keepsFrames ? FrameLook(cmds_, cam != nullptr) : 0;
    if (keepsFrames && native_->backdrop && keptFrameLook_ != 0 && frameLook_ == keptFrameLook_) {
        ShowKeptFrame(cmds_);
    } else {
        if (caching_) PlanTiles(cmds_);
        DrawFresh(cam != nullptr);
        // Drawn just as last frame: kept whole, unless a picture of an earlier scale stood in.
        if (keepsFrames && frameLook_ == lastFrameLook_ && !stoodIn_ && !staleScenery_) KeepBackdrop(true);
        if (caching_) DrawAhead(cmds_);
    }
    lastFrameLook_ = frameLook_;
    // Carry the queued drawing out now, so frame timings include it.
    SDL_RenderFlush(r);
    lastTriangles_ = cmds_.mesh.TriangleCount();
    // Texts not drawn for a while give their textures back.
    for (auto it = native_->texts.begin(); it != native_->texts.end();) {
        if (native_->frame - it->second.lastUsed > kTextFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = native_->texts.erase(it);
        } else {
            ++it;
        }
    }
    // The backdrop is paid for out of the same budget.
    const size_t backdrop = native_->backdrop ? TextureCache::BytesOf(native_->backdropW, native_->backdropH) : 0;
    native_->pictures.Trim(Budget() > backdrop ? Budget() - backdrop : 0, native_->frame);
    // Everything on screen is at the current scale again: the earlier ones have done their part.
    if (!earlier_.empty() && !stoodIn_) DropEarlierScales();
}

void SdlRenderer::DrawFresh(bool camera) {
    SDL_Renderer* r = native_->renderer;
    const int w = Width(), h = Height();
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);  // the letterbox bars
    const PixelRect& v = viewPixels_;
    if (caching_ && (Hidden(v) || backdropShown_)) {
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
    Replay(cmds_, false);
}

void SdlRenderer::ShowKeptFrame(const DrawCommands& cmds) {
    ++frozenFrames_;
    const uint64_t frame = native_->frame;
    // What the frame shows stays kept, as if drawn: it is all needed again once something changes.
    for (const ArtDraw& a : cmds.Arts()) {
        Placement p;
        if (Place(a, p) && !p.tiled) native_->pictures.Use(p.key, frame);
    }
    for (const std::string& key : backdropKeys_) native_->pictures.Use(key, frame);
    for (const TextDraw& t : cmds.Texts())
        if (auto it = native_->texts.find(TextKey(t)); it != native_->texts.end()) it->second.lastUsed = frame;
    SDL_Renderer* r = native_->renderer;
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetTextureBlendMode(native_->backdrop, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, native_->backdrop, nullptr, nullptr);
}

uint64_t SdlRenderer::FrameLook(const DrawCommands& cmds, bool camera) const {
    LookHash k;
    k(Width())(Height())(camera)(mark_);
    k.Bytes(cmds.mesh.vertices.data(), cmds.mesh.vertices.size() * sizeof(MeshVertex));
    k.Bytes(cmds.mesh.indices.data(), cmds.mesh.indices.size() * sizeof(int));
    for (const DrawCommands::Step& s : cmds.Steps()) k(s.indexEnd)(s.text)(s.clip)(s.art)(s.group);
    for (const TextDraw& t : cmds.Texts()) {
        k.Bytes(t.text.data(), t.text.size());
        k(t.box)(t.height)(t.color)(t.bold)(t.align)(t.wrap)(t.angle);
    }
    for (const UiRect& c : cmds.Clips()) k(c);
    for (const ArtDraw& a : cmds.Arts()) {
        k(a.entry)(a.pose)(a.poseTime)(a.timeline)(a.origin)(a.scale)(a.rotation)(a.unit)(a.tint)(a.dressings.size());
        for (const ArtDressing& d : a.dressings) k(d.entry)(d.tint);
    }
    return k.h;
}

void SdlRenderer::DropEarlierScales() {
    earlier_.clear();
    const uint32_t mark = mark_;
    native_->pictures.EraseIf([mark](const std::string& key) {
        uint32_t m = 0;
        if (key.size() < 1 + sizeof m || key[0] != kArtKey) return false;
        std::memcpy(&m, key.data() + 1, sizeof m);
        return m != mark;
    });
}

void SdlRenderer::DrawPrepared(const DrawCommands& cmds, Color bg) {
    ++native_->frame;
    view_ = {0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
    viewPixels_ = {0, 0, Width(), Height()};
    SDL_RenderSetClipRect(native_->renderer, nullptr);
    SDL_SetRenderDrawColor(native_->renderer, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(native_->renderer);
    Replay(cmds);
    lastTriangles_ = cmds.mesh.TriangleCount();
}

void SdlRenderer::Replay(const DrawCommands& cmds, bool plan) {
    SDL_Renderer* r = native_->renderer;
    if (caching_ && plan) PlanTiles(cmds);
    auto& verts = native_->vertices;
    ArtBaker::ToSdl(cmds.mesh, {0, 0}, verts, native_->software);
    const std::vector<int>& idx = cmds.mesh.indices;
    const std::vector<DrawCommands::Step> steps = cmds.Steps();
    size_t from = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const DrawCommands::Step& s = steps[i];
        if (caching_ && !plan && backdropSteps_ > 0 && i == backdropSteps_) {
            // Still for a second frame: worth keeping.
            // Not while an earlier scale stands in: the backdrop would keep it after.
            if (!backdropShown_ && backdropStill_ && !staleScenery_) KeepBackdrop();
        }
        if (caching_ && !plan && backdropShown_ && i == 0) {
            const SDL_Rect area{viewPixels_.x, viewPixels_.y, viewPixels_.w, viewPixels_.h};
            SDL_SetTextureBlendMode(native_->backdrop, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(r, native_->backdrop, &area, &area);
        }
        ArtBaker::FillTriangles(r, verts, idx, from, s.indexEnd, native_->software);
        from = s.indexEnd;
        if (s.group == 1 && caching_) {
            // A group of nothing but triangles goes as one picture.
            size_t end = i + 1;
            bool plain = true;
            for (; end < steps.size() && steps[end].group != -1; ++end)
                plain = plain && steps[end].text < 0 && steps[end].art < 0 && steps[end].clip == -1 && steps[end].group == 0;
            if (end < steps.size() && plain) {
                DrawGroup(cmds, from, steps[end].indexEnd);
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
}

std::string SdlRenderer::TextKey(const TextDraw& t) {
    std::string key = t.text;
    key += '\x1f' + std::to_string(SdlFonts::PixelSize(t)) + (t.bold ? "b" : "r") + std::to_string(SdlFonts::WrapWidth(t)) +
           ":" + std::to_string(static_cast<int>(t.align));
    return key;
}

void SdlRenderer::DrawText(const TextDraw& t) {
    const int px = SdlFonts::PixelSize(t);
    if (px < 4 || t.text.empty() || t.color.a <= 0.004f) return;
    std::string key = TextKey(t);
    auto& cache = native_->texts;
    auto it = cache.find(key);
    if (it == cache.end()) {
        SDL_Surface* s = native_->fonts.Render(t);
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
    Vec2 at = SdlFonts::Place(t, ct.w, ct.h);
    if (native_->software) at = {std::floor(at.x), std::floor(at.y)};  // as the rasteriser rounds positive ones
    const SDL_FRect dst{at.x, at.y, static_cast<float>(ct.w), static_cast<float>(ct.h)};
    if (std::fabs(t.angle) < 0.01f)
        SDL_RenderCopyF(native_->renderer, ct.texture, nullptr, &dst);
    else
        SDL_RenderCopyExF(native_->renderer, ct.texture, nullptr, &dst, t.angle, nullptr, SDL_FLIP_NONE);
}

void SdlRenderer::NoteUnit(float unit) {
    if (unitFrame_ == native_->frame) return;
    unitFrame_ = native_->frame;
    if (cacheUnit_ <= 0) {
        cacheUnit_ = lastUnit_ = unit;
        return;
    }
    const float ratio = unit / cacheUnit_;
    const bool moving = std::fabs(unit / lastUnit_ - 1) > 1e-4f;
    lastUnit_ = unit;
    if (std::fabs(ratio - 1) < 1e-4f) {
        steadyFrames_ = 0;
        return;
    }
    // A zoom in progress is drawn stretched; once it rests (or strays far), pictures are made again.
    steadyFrames_ = moving ? 0 : steadyFrames_ + 1;
    if (steadyFrames_ >= kSettleFrames || ratio < 0.8f || ratio > 1.25f) {
        // The pictures at the old scale stay to stand in while new ones are made, a few a frame.
        earlier_.insert(earlier_.begin(), Scale{cacheUnit_, mark_});
        if (earlier_.size() > kEarlierScales) {
            const uint32_t gone = earlier_.back().mark;
            earlier_.pop_back();
            native_->pictures.EraseIf([gone](const std::string& key) {
                uint32_t m = 0;
                if (key.size() < 1 + sizeof m || key[0] != kArtKey) return false;
                std::memcpy(&m, key.data() + 1, sizeof m);
                return m == gone;
            });
        }
        ++mark_;
        cacheUnit_ = unit;
        steadyFrames_ = 0;
        ++rebuilds_;
    }
}

void SdlRenderer::DrawArtDirect(const ArtDraw& a) {
    direct_.Clear();
    ArtDrawState st = a.State();
    ArtBounds cull;
    cull.Add({view_.x, view_.y});
    cull.Add({view_.Right(), view_.Bottom()});
    st.cull = &cull;
    ArtPainter(direct_).Draw(*a.entry, st);
    auto& verts = native_->directVertices;
    ArtBaker::ToSdl(direct_.mesh, {0, 0}, verts, native_->software);
    size_t from = 0;
    for (const DrawCommands::Step& s : direct_.Steps()) {
        ArtBaker::FillTriangles(native_->renderer, verts, direct_.mesh.indices, from, s.indexEnd, native_->software);
        from = s.indexEnd;
        if (s.text >= 0) DrawText(direct_.Texts()[static_cast<size_t>(s.text)]);
    }
}

bool SdlRenderer::Place(const ArtDraw& a, Placement& p, int earlier) {
    if (!a.entry) return false;
    if (earlier < 0) NoteUnit(a.unit);
    const Scale scale = earlier < 0 ? Scale{cacheUnit_, mark_} : earlier_[static_cast<size_t>(earlier)];
    p.current = earlier < 0;
    const float unit = a.unit > 1e-6f ? a.unit : 1;
    const Vec2 rel{a.scale.x / unit, a.scale.y / unit};
    if (std::fabs(rel.x) < 1e-4f || std::fabs(rel.y) < 1e-4f) return false;  // squashed to nothing
    const int bx = ScaleStep(rel.x), by = ScaleStep(rel.y);
    p.bake = {std::copysign(scale.unit * StepScale(bx), rel.x), std::copysign(scale.unit * StepScale(by), rel.y)};
    p.ratio = {std::fabs(a.scale.x / p.bake.x), std::fabs(a.scale.y / p.bake.y)};
    p.turn = 0;
    p.key.clear();
    KeyWriter k{p.key};
    const ArtEntry& e = *a.entry;
    // Art drawn at the same size and angle as last frame is made at exactly those:
    // copied straight, it costs a fraction of a stretched or turned copy.
    bool exact = false;
    const bool plain = std::fabs(p.ratio.x - 1) < 1e-6f && std::fabs(p.ratio.y - 1) < 1e-6f && std::fabs(a.rotation) < 0.01f;
    if (earlier < 0 && (e.rig || e.moves || !plain)) {
        std::string& seen = native_->key;
        seen.clear();
        KeyWriter{seen}(a.entry)(a.scale.x)(a.scale.y)(a.rotation)(a.unit);
        exact = !plain && std::fabs(a.unit / scale.unit - 1) < 1e-6f && seenLast_.count(seen) != 0;
        seenNow_.insert(seen);
    }
    if (exact) {
        p.bake = {rel.x * scale.unit, rel.y * scale.unit};
        p.ratio = {1, 1};
        p.turn = a.rotation;
        k(kArtKey)(scale.mark)(a.entry)('x')(p.bake.x)(p.bake.y)(p.turn);
    } else {
        k(kArtKey)(scale.mark)(a.entry)(bx)(by)(static_cast<char>((rel.x < 0) | ((rel.y < 0) << 1)));
    }
    p.tiled = false;
    // Long still scenery goes in tiles.
    if (!exact && !e.rig && !e.moves && std::fabs(a.rotation) < 0.01f && !e.bounds.Empty()) {
        ArtBounds px;
        for (Vec2 c : {e.bounds.min, e.bounds.max, Vec2{e.bounds.min.x, e.bounds.max.y}, Vec2{e.bounds.max.x, e.bounds.min.y}})
            px.Add({c.x * p.bake.x, c.y * p.bake.y});
        px.Grow(2);
        p.pixels = px;
        p.tiled = px.max.x - px.min.x > 2 * kTile || px.max.y - px.min.y > 2 * kTile;
    }
    if (!p.tiled) {
        k(a.pose)(a.poseTime)(a.timeline)(a.dressings.size());
        for (const ArtDressing& d : a.dressings)
            k(d.entry)(Byte(d.tint.r))(Byte(d.tint.g))(Byte(d.tint.b))(Byte(d.tint.a));
    }
    return true;
}

void SdlRenderer::DrawArt(const ArtDraw& a, size_t index) {
    if (!a.entry) return;
    if (!caching_) {
        DrawArtDirect(a);
        return;
    }
    if (index < tiled_.size() && tiled_[index] == 2) return;  // the backdrop shows it
    if (index < tiled_.size() && tiled_[index]) {
        SDL_Renderer* r = native_->renderer;
        for (const TileCopy& c : tilePlan_[index]) {
            SDL_Texture* t = c.item->texture;
            SDL_SetTextureColorMod(t, Byte(a.tint.r), Byte(a.tint.g), Byte(a.tint.b));
            SDL_SetTextureAlphaMod(t, Byte(a.tint.a));
            SDL_SetTextureBlendMode(t, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            const SDL_Rect src{c.src.x, c.src.y, c.src.w, c.src.h}, dst{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
            SDL_RenderCopy(r, t, &src, &dst);
        }
        return;
    }
    Placement p;
    if (!Place(a, p)) return;
    // After a change of scale: made now while this frame may, else an earlier one stands in.
    // Only a picture that is made counts against the frame: art off screen makes none.
    const bool remake = !earlier_.empty() && !native_->pictures.Has(p.key);
    if (remake && remakeLeft_ <= 0 && StandIn(a)) return;
    const uint64_t before = made_;
    bool tooBig = false;
    if (const TextureCache::Item* item = Picture(a, p, true, &tooBig))
        Copy(*item, a.origin, p.ratio, a.rotation - p.turn, a.tint);
    else if (tooBig)
        DrawArtDirect(a);  // a screen-filling flash is drawn as it is
    if (remake && made_ != before) --remakeLeft_;
}

bool SdlRenderer::StandIn(const ArtDraw& a) {
    for (size_t i = 0; i < earlier_.size(); ++i) {
        Placement q;
        if (!Place(a, q, static_cast<int>(i)) || q.tiled) continue;
        if (const TextureCache::Item* item = native_->pictures.Use(q.key, native_->frame)) {
            // One off screen stands in for nothing: it does not hold the earlier scale back.
            if (!Shows(*item, a.origin, q.ratio, a.rotation)) return true;
            Copy(*item, a.origin, q.ratio, a.rotation, a.tint);
            stoodIn_ = true;
            ++standIns_;
            return true;
        }
    }
    return false;
}

bool SdlRenderer::Shows(const TextureCache::Item& item, Vec2 origin, Vec2 ratio, float rotation) const {
    if (!item.texture) return false;
    const Affine to = Affine::Translate(origin) * Affine::Rotate(rotation) * Affine::Scale(ratio);
    ArtBounds b;
    const float x0 = static_cast<float>(item.x), y0 = static_cast<float>(item.y);
    const float x1 = x0 + static_cast<float>(item.w), y1 = y0 + static_cast<float>(item.h);
    for (Vec2 c : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x0, y1}, Vec2{x1, y1}}) b.Add(to.Apply(c));
    return !(b.max.x < view_.x || b.min.x > view_.Right() || b.max.y < view_.y || b.min.y > view_.Bottom());
}

void SdlRenderer::ChooseScale(const ArtDraw& a, Placement& p) {
    // As many as this frame may make are made now; what is still missing decides.
    const int missing = MissingTiles(a, p, &remakeLeft_);
    if (missing == 0) return;
    // An earlier scale that has (nearly) all the layer's tiles stands in; otherwise they are made now.
    constexpr int kFewToMake = 2;
    Placement best;
    int fewest = kFewToMake + 1;
    for (size_t i = 0; i < earlier_.size(); ++i) {
        Placement q;
        if (!Place(a, q, static_cast<int>(i)) || !q.tiled) continue;
        const int m = MissingTiles(a, q);
        if (m < fewest) fewest = m, best = std::move(q);
    }
    if (fewest > kFewToMake) return;
    p = std::move(best);
    stoodIn_ = staleScenery_ = true;
    ++standIns_;
}

int SdlRenderer::MissingTiles(const ArtDraw& a, const Placement& p, int* make) {
    const long ox = Round(a.origin.x), oy = Round(a.origin.y);
    const Vec2 ratio = p.ratio;
    const float vx0 = (view_.x - static_cast<float>(ox)) / ratio.x, vx1 = (view_.Right() - static_cast<float>(ox)) / ratio.x;
    const float vy0 = (view_.y - static_cast<float>(oy)) / ratio.y, vy1 = (view_.Bottom() - static_cast<float>(oy)) / ratio.y;
    const ArtBounds& px = p.pixels;
    const int i0 = std::max(FloorDiv(px.min.x, kTile), FloorDiv(vx0, kTile));
    const int i1 = std::min(FloorDiv(px.max.x, kTile), FloorDiv(vx1, kTile));
    const int j0 = std::max(FloorDiv(px.min.y, kTile), FloorDiv(vy0, kTile));
    const int j1 = std::min(FloorDiv(px.max.y, kTile), FloorDiv(vy1, kTile));
    auto sx = [&](long x) { return static_cast<int>(ox + Round(static_cast<float>(x) * ratio.x)); };
    auto sy = [&](long y) { return static_cast<int>(oy + Round(static_cast<float>(y) * ratio.y)); };
    const PixelRect& v = viewPixels_;
    int missing = 0;
    std::string key;
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const long tx = static_cast<long>(i) * kTile, ty = static_cast<long>(j) * kTile;
            const int a0 = std::max(sx(tx), v.x), b0 = std::max(sy(ty), v.y);
            const int a1 = std::min(sx(tx + kTile), v.x + v.w), b1 = std::min(sy(ty + kTile), v.y + v.h);
            if (a1 <= a0 || b1 <= b0 || Hidden({a0, b0, a1 - a0, b1 - b0})) continue;
            key = p.key;
            KeyWriter{key}('t')(i)(j);
            if (native_->pictures.Has(key)) continue;
            if (make && *make > 0) {
                Tile(a, p, i, j, false);
                --*make;
            } else {
                ++missing;
            }
        }
    return missing;
}

TextureCache::Item SdlRenderer::Make(const DrawCommands& cmds, const PixelRect& area) {
    TextureCache::Item item;
    item.x = area.x, item.y = area.y;
    item.bytes = TextureCache::BytesOf(0, 0);
    if (cmds.mesh.Empty() && cmds.Texts().empty()) return item;
    // A picture too big to tell its cells is never cut down: drawn straight into its texture, it needs no copy made on the way.
    constexpr int kCellsSide = ArtBaker::kCell * ArtBaker::kCellsAcross;
    if (native_->software && (area.w > kCellsSide || area.h > kCellsSide)) return MakeInPlace(cmds, area);
    ArtBaker::Picture pic = native_->baker.Bake(cmds, area);
    ++made_;
    if (!pic.surface) return item;
    // Only the cells with something in them are kept (a tile of roof-tops and sky is mostly clear).
    PixelRect keep{0, 0, area.w, area.h};
    if (pic.emptyCells) {
        constexpr int C = ArtBaker::kCell, N = ArtBaker::kCellsAcross;
        int c0 = N, c1 = -1, r0 = N, r1 = -1;
        for (int cy = 0; cy < N; ++cy)
            for (int cx = 0; cx < N; ++cx)
                if (!(pic.emptyCells & (1ull << (cy * N + cx))))
                    c0 = std::min(c0, cx), c1 = std::max(c1, cx), r0 = std::min(r0, cy), r1 = std::max(r1, cy);
        if (c1 >= 0) {
            keep.x = c0 * C, keep.y = r0 * C;
            keep.w = std::min(area.w, (c1 + 1) * C) - keep.x, keep.h = std::min(area.h, (r1 + 1) * C) - keep.y;
        }
    }
    SDL_Surface* kept = pic.surface;
    if (keep.w != area.w || keep.h != area.h)
        kept = SDL_CreateRGBSurfaceWithFormatFrom(
            static_cast<Uint8*>(pic.surface->pixels) + static_cast<ptrdiff_t>(keep.y) * pic.surface->pitch + keep.x * 4,
            keep.w, keep.h, 32, pic.surface->pitch, SDL_PIXELFORMAT_ARGB8888);
    // An opaque picture is kept in the output's own format, so copying it is a plain memory copy.
    if (kept && pic.opaque && native_->outputFormat != SDL_PIXELFORMAT_ARGB8888 && native_->outputFormat != 0) {
        if (SDL_Surface* same = SDL_ConvertSurfaceFormat(kept, native_->outputFormat, 0)) {
            if (kept != pic.surface) SDL_FreeSurface(kept);
            kept = same;
        }
    }
    if (kept && native_->software && kept->format->format == SDL_PIXELFORMAT_ARGB8888) {
        // See-through pictures stay readable: tinted or faded, they are copied by BlendCopy.
        item.texture = SDL_CreateTexture(native_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kept->w, kept->h);
        void* to = nullptr;
        int pitch = 0;
        if (item.texture && SDL_LockTexture(item.texture, nullptr, &to, &pitch) == 0) {
            for (int y = 0; y < kept->h; ++y)
                std::memcpy(static_cast<Uint8*>(to) + static_cast<ptrdiff_t>(y) * pitch,
                            static_cast<const Uint8*>(kept->pixels) + static_cast<ptrdiff_t>(y) * kept->pitch,
                            static_cast<size_t>(kept->w) * 4);
            SDL_UnlockTexture(item.texture);
        }
    } else {
        item.texture = kept ? SDL_CreateTextureFromSurface(native_->renderer, kept) : nullptr;
    }
    if (kept != pic.surface) SDL_FreeSurface(kept);
    SDL_FreeSurface(pic.surface);
    if (!item.texture) return item;
    return Kept(item.texture, {area.x + keep.x, area.y + keep.y, keep.w, keep.h}, pic);
}

TextureCache::Item SdlRenderer::MakeInPlace(const DrawCommands& cmds, const PixelRect& area) {
    TextureCache::Item item;
    item.x = area.x, item.y = area.y;
    item.bytes = TextureCache::BytesOf(0, 0);
    SDL_Renderer* r = native_->renderer;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, area.w, area.h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        if (t) SDL_DestroyTexture(t);
        return item;
    }
    std::memset(pixels, 0, static_cast<size_t>(pitch) * static_cast<size_t>(area.h));
    SDL_Surface* into = SDL_CreateRGBSurfaceWithFormatFrom(pixels, area.w, area.h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    ArtBaker::Picture pic;
    if (into) pic = native_->baker.BakeInto(cmds, area, into);
    SDL_FreeSurface(into);
    ++made_;
    // An opaque picture is kept in the output's own format, so copying it is a plain memory copy.
    if (!pic.empty && pic.opaque && native_->outputFormat != SDL_PIXELFORMAT_ARGB8888 && native_->outputFormat != 0) {
        SDL_Texture* same = SDL_CreateTexture(r, native_->outputFormat, SDL_TEXTUREACCESS_STREAMING, area.w, area.h);
        void* to = nullptr;
        int toPitch = 0;
        if (same && SDL_LockTexture(same, nullptr, &to, &toPitch) == 0) {
            SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_ARGB8888, pixels, pitch, native_->outputFormat, to, toPitch);
            SDL_UnlockTexture(same);
            SDL_UnlockTexture(t);
            SDL_DestroyTexture(t);
            t = same;
            pixels = nullptr;  // unlocked
        } else if (same) {
            SDL_DestroyTexture(same);
        }
    }
    if (pixels) SDL_UnlockTexture(t);
    if (pic.empty) {
        SDL_DestroyTexture(t);
        return item;
    }
    return Kept(t, area, pic);
}

void SdlRenderer::Copy(const TextureCache::Item& item, Vec2 origin, Vec2 ratio, float rotation, Color tint) {
    if (!item.texture) return;
    SDL_Texture* t = item.texture;
    const Uint8 alpha = Byte(tint.a);
    SDL_SetTextureColorMod(t, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(t, alpha);
    SDL_SetTextureBlendMode(t, item.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (std::fabs(rotation) < 0.01f) {
        // Whole pixels: pictures side by side (tiles) meet without a seam.
        const long ox = Round(origin.x), oy = Round(origin.y);
        const long x0 = ox + Round(static_cast<float>(item.x) * ratio.x);
        const long x1 = ox + Round(static_cast<float>(item.x + item.w) * ratio.x);
        const long y0 = oy + Round(static_cast<float>(item.y) * ratio.y);
        const long y1 = oy + Round(static_cast<float>(item.y + item.h) * ratio.y);
        if (x1 <= x0 || y1 <= y0) return;
        if (x1 < view_.x || x0 > view_.Right() || y1 < view_.y || y0 > view_.Bottom()) return;
        const SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
        const bool tinted = alpha != 255 || Byte(tint.r) != 255 || Byte(tint.g) != 255 || Byte(tint.b) != 255;
        if (tinted && dst.w == item.w && dst.h == item.h && !(item.opaque && alpha == 255) && BlendCopy(item, dst.x, dst.y, tint))
            return;
        SDL_RenderCopy(native_->renderer, t, nullptr, &dst);
        return;
    }
    const SDL_FRect dst{origin.x + static_cast<float>(item.x) * ratio.x, origin.y + static_cast<float>(item.y) * ratio.y,
                        static_cast<float>(item.w) * ratio.x, static_cast<float>(item.h) * ratio.y};
    const SDL_FPoint centre{-static_cast<float>(item.x) * ratio.x, -static_cast<float>(item.y) * ratio.y};
    SDL_RenderCopyExF(native_->renderer, t, nullptr, &dst, rotation, &centre, SDL_FLIP_NONE);
}

bool SdlRenderer::BlendCopy(const TextureCache::Item& item, int x, int y, Color tint) {
    if (!native_->software || !ownCopies_) return false;
    SDL_Surface* out = native_->surface ? native_->surface : SDL_GetWindowSurface(native_->window);
    if (!out || out->format->BytesPerPixel != 4) return false;
    const Uint32 outFormat = out->format->format;
    if (outFormat != SDL_PIXELFORMAT_ARGB8888 && outFormat != SDL_PIXELFORMAT_RGB888) return false;
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(item.texture, &format, &access, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    // Where it lands: the output, cut to the renderer's clip.
    SDL_Rect area{0, 0, out->w, out->h};
    if (SDL_RenderIsClipEnabled(native_->renderer)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(native_->renderer, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    }
    const SDL_Rect dst{x, y, item.w, item.h};
    SDL_Rect cut;
    if (!SDL_IntersectRect(&area, &dst, &cut)) return true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(item.texture, nullptr, &pixels, &pitch) != 0) return false;
    SDL_RenderFlush(native_->renderer);  // what is queued goes first
    if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
    const Uint32 mr = Byte(tint.r), mg = Byte(tint.g), mb = Byte(tint.b), ma = Byte(tint.a);
    const bool keepAlpha = outFormat == SDL_PIXELFORMAT_ARGB8888;
    for (int row = 0; row < cut.h; ++row) {
        const auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) +
                                                         static_cast<ptrdiff_t>(cut.y - y + row) * pitch) + (cut.x - x);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<ptrdiff_t>(cut.y + row) * out->pitch) + cut.x;
        for (int i = 0; i < cut.w; ++i) {
            // SDL's own blend of a tinted, faded copy, step for step (its divisions by 255 included).
            const Uint32 sp = s[i];
            Uint32 sa = (sp >> 24) * ma / 255;
            if (sa == 0) {
                // Nothing added: SDL still writes the pixel back, its alpha mixed the same way.
                if (!keepAlpha) d[i] &= 0x00FFFFFFu;
                continue;
            }
            Uint32 sr = ((sp >> 16) & 255) * mr / 255, sg = ((sp >> 8) & 255) * mg / 255, sb = (sp & 255) * mb / 255;
            if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
            const Uint32 dp = d[i], k = 255 - sa;
            const Uint32 dr = sr + k * ((dp >> 16) & 255) / 255, dg = sg + k * ((dp >> 8) & 255) / 255, db = sb + k * (dp & 255) / 255;
            const Uint32 da = keepAlpha ? sa + k * (dp >> 24) / 255 : 0;
            d[i] = (da << 24) | (dr << 16) | (dg << 8) | db;
        }
    }
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    SDL_UnlockTexture(item.texture);
    ++ownCopied_;
    return true;
}

TextureCache::Item* SdlRenderer::Picture(const ArtDraw& a, const Placement& p, bool drawn, bool* tooBig,
                                         int64_t* pixelsLeft) {
    TextureCache& cache = native_->pictures;
    if (TextureCache::Item* item = drawn ? cache.Use(p.key, native_->frame) : nullptr) {
        ++reused_;
        return item;
    }
    scratch_.Clear();
    ArtDrawState st;
    st.transform = Affine::Rotate(p.turn) * Affine::Scale(p.bake);
    st.pose = a.pose;
    st.poseTime = a.poseTime;
    st.timeline = a.timeline;
    st.dressings = a.dressings;
    ArtPainter(scratch_).Draw(*a.entry, st);
    const ArtBounds b = native_->baker.Bounds(scratch_);
    TextureCache::Item fresh;
    fresh.bytes = TextureCache::BytesOf(0, 0);
    if (!b.Empty()) {
        const PixelRect area = Cover(b);
        if (std::fabs(a.rotation - p.turn) < 0.01f) {
            // Not on screen: not worth making yet.
            const float x0 = a.origin.x + static_cast<float>(area.x) * p.ratio.x;
            const float y0 = a.origin.y + static_cast<float>(area.y) * p.ratio.y;
            const float x1 = x0 + static_cast<float>(area.w) * p.ratio.x;
            const float y1 = y0 + static_cast<float>(area.h) * p.ratio.y;
            if (x1 < view_.x || x0 > view_.Right() || y1 < view_.y || y0 > view_.Bottom()) return nullptr;
        }
        if (static_cast<size_t>(area.w) * static_cast<size_t>(area.h) > kMaxPicturePixels) {
            if (tooBig) *tooBig = true;
            return nullptr;
        }
        if (pixelsLeft) {
            // Made ahead only within what is left of the frame's budget, but the first one always.
            const int64_t pixels = static_cast<int64_t>(area.w) * area.h;
            if (pixels > *pixelsLeft && *pixelsLeft < kAheadPixels) {
                *pixelsLeft = 0;
                return nullptr;
            }
            *pixelsLeft -= pixels;
        }
        const uint64_t before = made_;
        fresh = Make(scratch_, area);
        if (!drawn) ahead_ += made_ - before;
    }
    // One made ahead is not on screen yet: it may go before those that are.
    fresh.drawnAt = drawn ? native_->frame : native_->frame - 1;
    return &cache.Put(p.key, fresh);
}

void SdlRenderer::DrawAhead(const DrawCommands& cmds) {
    const auto& arts = cmds.Arts();
    if (arts.empty()) return;
    int64_t left = kAheadPixels;
    // Start at a different sprite each frame, so none waits behind the others for long.
    const size_t first = static_cast<size_t>(native_->frame % arts.size());
    for (size_t n = 0; n < arts.size() && left > 0; ++n) {
        const size_t k = (first + n) % arts.size();
        if (k < tiled_.size() && tiled_[k]) continue;
        ArtDraw next = arts[k];
        if (!next.entry || (next.nextPoseTime == next.poseTime && next.nextTimeline == next.timeline)) continue;
        next.poseTime = next.nextPoseTime;
        next.timeline = next.nextTimeline;
        Placement p;
        if (!Place(next, p) || p.tiled || native_->pictures.Has(p.key)) continue;
        Picture(next, p, false, nullptr, &left);
    }
}

TextureCache::Item* SdlRenderer::Tile(const ArtDraw& a, const Placement& p, int i, int j, bool drawn) {
    std::string key = p.key;
    KeyWriter{key}('t')(i)(j);
    TextureCache& cache = native_->pictures;
    if (TextureCache::Item* item = drawn ? cache.Use(key, native_->frame) : nullptr) {
        ++reused_;
        return item;
    }
    scratch_.Clear();
    ArtDrawState st;
    st.transform = Affine::Translate({static_cast<float>(-i * kTile), static_cast<float>(-j * kTile)}) * Affine::Scale(p.bake);
    ArtBounds cull;
    cull.Add({-2, -2});
    cull.Add({kTile + 2.0f, kTile + 2.0f});
    st.cull = &cull;
    ArtPainter(scratch_).Draw(*a.entry, st);
    const uint64_t before = made_;
    TextureCache::Item item = Make(scratch_, {0, 0, kTile, kTile});
    if (!drawn) ahead_ += made_ - before;
    item.x += i * kTile, item.y += j * kTile;
    // One made ahead is not on screen yet: it may go before those that are.
    item.drawnAt = drawn ? native_->frame : native_->frame - 1;
    return &cache.Put(key, item);
}

void SdlRenderer::PlanTiles(const DrawCommands& cmds) {
    const auto& arts = cmds.Arts();
    tilePlan_.resize(arts.size());
    tiled_.assign(arts.size(), 0);
    placements_.resize(arts.size());
    const int w = Width(), h = Height();
    hiddenWords_ = (w + 63) / 64, hiddenRows_ = h;
    hidden_.assign(static_cast<size_t>(hiddenWords_) * static_cast<size_t>(std::max(0, h)), 0);
    for (size_t k = 0; k < arts.size(); ++k)
        if (Place(arts[k], placements_[k]) && placements_[k].tiled) tiled_[k] = 1;
    PlanBackdrop(cmds);
    if (backdropShown_) {
        // Its tiles are not drawn while it shows; they are kept fresh for when the scenery moves again.
        for (const std::string& key : backdropKeys_) native_->pictures.Use(key, native_->frame);
    }
    frameKeys_.clear();
    // Nearest first: what an opaque tile covers need not be drawn (nor made) behind it.
    for (size_t k = arts.size(); k-- > 0;) {
        if (tiled_[k] != 1) continue;
        tilePlan_[k].clear();
        if (!earlier_.empty()) ChooseScale(arts[k], placements_[k]);
        PlanLayer(arts[k], placements_[k], tilePlan_[k], k < inBackdrop_.size() && inBackdrop_[k] ? &frameKeys_ : nullptr);
    }
}

void SdlRenderer::PlanBackdrop(const DrawCommands& cmds) {
    backdropShown_ = false;
    backdropSteps_ = 0;
    inBackdrop_.assign(cmds.Arts().size(), 0);
    if (!native_->software) return;  // reading a GPU's frame back costs more than drawing it
    // The leading steps that draw nothing but tiled scenery (and set the clip).
    const std::vector<DrawCommands::Step> steps = cmds.Steps();
    size_t n = 0;
    for (; n < steps.size(); ++n) {
        const DrawCommands::Step& s = steps[n];
        const bool tiled = s.art >= 0 && tiled_[static_cast<size_t>(s.art)];
        if (s.indexEnd > 0 || s.text >= 0 || s.group != 0 || (s.art >= 0 && !tiled) || (s.art < 0 && s.clip == -1)) break;
    }
    if (n == 0) {
        lastLook_ = 0;
        return;
    }
    // What the scenery looks like: where every tiled layer lies (those in front
    // too, as they hide parts of it), at what scale, in what tint.
    uint64_t look = 1469598103934665603ull;
    auto mix = [&look](uint64_t x) { look = (look ^ x) * 1099511628211ull; };
    mix(static_cast<uint64_t>(viewPixels_.x) | static_cast<uint64_t>(viewPixels_.y) << 16 |
        static_cast<uint64_t>(viewPixels_.w) << 32 | static_cast<uint64_t>(viewPixels_.h) << 48);
    const auto& arts = cmds.Arts();
    for (size_t k = 0; k < arts.size(); ++k) {
        if (!tiled_[k]) continue;
        const ArtDraw& a = arts[k];
        const Placement& p = placements_[k];
        mix(std::hash<std::string>{}(p.key));
        mix(static_cast<uint64_t>(static_cast<uint32_t>(Round(a.origin.x))) |
            static_cast<uint64_t>(static_cast<uint32_t>(Round(a.origin.y))) << 32);
        uint32_t rx = 0, ry = 0;
        std::memcpy(&rx, &p.ratio.x, 4);
        std::memcpy(&ry, &p.ratio.y, 4);
        mix(static_cast<uint64_t>(rx) | static_cast<uint64_t>(ry) << 32);
        mix(static_cast<uint64_t>(Byte(a.tint.r)) | static_cast<uint64_t>(Byte(a.tint.g)) << 8 |
            static_cast<uint64_t>(Byte(a.tint.b)) << 16 | static_cast<uint64_t>(Byte(a.tint.a)) << 24 |
            static_cast<uint64_t>(k) << 32);
    }
    backdropSteps_ = n;
    for (size_t k = 0; k < n; ++k)
        if (steps[k].art >= 0) inBackdrop_[static_cast<size_t>(steps[k].art)] = 1;
    backdropShown_ = native_->backdrop && look == backdropLook_;
    backdropStill_ = look == lastLook_;
    lastLook_ = look;
    if (!backdropShown_) return;
    ++stillFrames_;
    for (size_t k = 0; k < n; ++k)
        if (steps[k].art >= 0) tiled_[static_cast<size_t>(steps[k].art)] = 2;
}

void SdlRenderer::KeepBackdrop(bool whole) {
    // The whole output, bars and all: the same picture serves the scenery and a whole frame.
    const int w = Width(), h = Height();
    if (!native_->backdrop || native_->backdropW != w || native_->backdropH != h) {
        if (native_->backdrop) SDL_DestroyTexture(native_->backdrop);
        native_->backdrop = SDL_CreateTexture(native_->renderer, native_->outputFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
        native_->backdropW = w, native_->backdropH = h;
        if (!native_->backdrop) return;
    }
    backdropLook_ = keptFrameLook_ = 0;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(native_->backdrop, nullptr, &pixels, &pitch) != 0) return;
    SDL_RenderFlush(native_->renderer);
    const SDL_Rect rect{0, 0, w, h};
    const bool ok = SDL_RenderReadPixels(native_->renderer, &rect, native_->outputFormat, pixels, pitch) == 0;
    SDL_UnlockTexture(native_->backdrop);
    if (!ok) return;
    if (whole) {
        // The scenery's tiles are kept fresh as for the backdrop: they show again once the frame changes.
        keptFrameLook_ = frameLook_;
        if (!frameKeys_.empty()) backdropKeys_.swap(frameKeys_);
        return;
    }
    backdropLook_ = lastLook_;
    backdropKeys_.swap(frameKeys_);
}

void SdlRenderer::PlanLayer(const ArtDraw& a, const Placement& p, std::vector<TileCopy>& out,
                            std::vector<std::string>* keys) {
    constexpr int C = ArtBaker::kCell, N = kTile / ArtBaker::kCell, W = ArtBaker::kCellsAcross;
    static_assert(C * N == kTile && N <= W, "a tile tells its coverage for every cell");
    // All tiles hang from one whole pixel, so they meet without seams.
    const long ox = Round(a.origin.x), oy = Round(a.origin.y);
    const Vec2 ratio = p.ratio;
    const bool stretched = std::fabs(ratio.x - 1) > 1e-6f || std::fabs(ratio.y - 1) > 1e-6f;
    auto sx = [&](long x) { return static_cast<int>(ox + (stretched ? Round(static_cast<float>(x) * ratio.x) : x)); };
    auto sy = [&](long y) { return static_cast<int>(oy + (stretched ? Round(static_cast<float>(y) * ratio.y) : y)); };
    auto onScreen = [&](long x0, long y0, long x1, long y1) {
        // Layer pixels to output pixels, cut to the view.
        const PixelRect& v = viewPixels_;
        const int a0 = std::max(sx(x0), v.x), b0 = std::max(sy(y0), v.y);
        const int a1 = std::min(sx(x1), v.x + v.w), b1 = std::min(sy(y1), v.y + v.h);
        return PixelRect{a0, b0, std::max(0, a1 - a0), std::max(0, b1 - b0)};
    };
    const float vx0 = (view_.x - static_cast<float>(ox)) / ratio.x, vx1 = (view_.Right() - static_cast<float>(ox)) / ratio.x;
    const float vy0 = (view_.y - static_cast<float>(oy)) / ratio.y, vy1 = (view_.Bottom() - static_cast<float>(oy)) / ratio.y;
    const ArtBounds& px = p.pixels;
    const int li0 = FloorDiv(px.min.x, kTile), li1 = FloorDiv(px.max.x, kTile);
    const int lj0 = FloorDiv(px.min.y, kTile), lj1 = FloorDiv(px.max.y, kTile);
    const int i0 = std::max(li0, FloorDiv(vx0, kTile)), i1 = std::min(li1, FloorDiv(vx1, kTile));
    const int j0 = std::max(lj0, FloorDiv(vy0, kTile)), j1 = std::min(lj1, FloorDiv(vy1, kTile));
    const bool occludes = Byte(a.tint.a) == 255;

    struct Run {
        int c0, c1;
        bool blend;
        bool operator==(const Run& o) const { return c0 == o.c0 && c1 == o.c1 && blend == o.blend; }
    };
    std::vector<Run> runs, last;
    uint64_t shownRows = 0;  // rows of tiles with something copied
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const long tx = static_cast<long>(i) * kTile, ty = static_cast<long>(j) * kTile;
            const PixelRect whole = onScreen(tx, ty, tx + kTile, ty + kTile);
            if (whole.w <= 0 || whole.h <= 0 || Hidden(whole)) continue;
            const TextureCache::Item* item = Tile(a, p, i, j, true);
            if (keys) {
                keys->push_back(p.key);
                KeyWriter{keys->back()}('t')(i)(j);
            }
            if (!item->texture) continue;
            // Per row of cells, runs of cells to copy: an empty cell cuts a run, and
            // so does a change between opaque and see-through; a hidden one or one
            // off screen may join a run (what it leaves is covered later or clipped).
            size_t firstOfRows = out.size();
            last.clear();
            for (int cy = 0; cy < N; ++cy) {
                runs.clear();
                int start = -1, end = -1;
                bool blend = false;
                auto close = [&] {
                    if (start >= 0) runs.push_back({start, end, blend});
                    start = end = -1;
                    blend = false;
                };
                for (int cx = 0; cx < N; ++cx) {
                    const uint64_t bit = 1ull << (cy * W + cx);
                    const PixelRect cell = onScreen(tx + cx * C, ty + cy * C, tx + (cx + 1) * C, ty + (cy + 1) * C);
                    const bool seen = cell.w > 0 && cell.h > 0;
                    if (seen && (item->emptyCells & bit)) {
                        close();
                        continue;
                    }
                    if (!seen || Hidden(cell)) continue;  // may join a run
                    // Opaque cells are copied, see-through ones blended (several times dearer): apart.
                    const bool partial = !(item->opaqueCells & bit);
                    if (start >= 0 && partial != blend) close();
                    if (start < 0) start = cx, blend = partial;
                    end = cx;
                }
                close();
                if (!runs.empty() && runs == last) {
                    // The same runs as the row above: make those copies taller.
                    for (size_t k = firstOfRows; k < out.size(); ++k) out[k].src.h += C;
                    continue;
                }
                firstOfRows = out.size();
                last = runs;
                for (const Run& r : runs) {
                    TileCopy c;
                    c.item = item;
                    c.blend = r.blend;
                    c.src = {r.c0 * C, cy * C, (r.c1 - r.c0 + 1) * C, C};
                    out.push_back(c);
                }
            }
            // Copies' places on screen, now that their heights are known.
            if (!out.empty() && out.back().item == item) shownRows |= 1ull << std::min(63, j - j0);
            for (size_t k = out.size(); k-- > 0 && out[k].item == item;) {
                TileCopy& c = out[k];
                const int x0 = sx(tx + c.src.x), y0 = sy(ty + c.src.y);
                c.dst = {x0, y0, sx(tx + c.src.x + c.src.w) - x0, sy(ty + c.src.y + c.src.h) - y0};
                // From tile pixels to the kept part's.
                c.src.x -= static_cast<int>(item->x - tx), c.src.y -= static_cast<int>(item->y - ty);
            }
            if (!occludes) continue;
            for (int cy = 0; cy < N; ++cy)
                for (int cx = 0; cx < N; ++cx) {
                    // Runs of opaque cells hide what lies behind them.
                    if (!(item->opaqueCells & (1ull << (cy * W + cx)))) continue;
                    int ex = cx;
                    while (ex + 1 < N && (item->opaqueCells & (1ull << (cy * W + ex + 1)))) ++ex;
                    Hide(onScreen(tx + cx * C, ty + cy * C, tx + (ex + 1) * C, ty + (cy + 1) * C));
                    cx = ex;
                }
        }
    // The street scrolls sideways: the tiles about to come into view beside the
    // rows that show are made ahead, a few a frame, so scrolling does not stall.
    for (int j = j0; j <= j1 && prefetchLeft_ > 0 && p.current; ++j) {
        if (!(shownRows & (1ull << std::min(63, j - j0)))) continue;
        for (int i : {i0 - 1, i1 + 1}) {
            if (i < li0 || i > li1 || prefetchLeft_ <= 0) continue;
            std::string key = p.key;
            KeyWriter{key}('t')(i)(j);
            if (native_->pictures.Has(key)) continue;
            Tile(a, p, i, j, false);
            --prefetchLeft_;
        }
    }
}

namespace {

// The words of a row of bits from x0 to x1 (exclusive), and the masks of the first and last.
struct BitSpan {
    int w0, w1;
    uint64_t m0, m1;
    BitSpan(int x0, int x1) : w0(x0 / 64), w1((x1 - 1) / 64) {
        m0 = ~0ull << (x0 % 64);
        m1 = ~0ull >> (63 - (x1 - 1) % 64);
        if (w0 == w1) m0 &= m1, m1 = m0;
    }
};

}  // namespace

bool SdlRenderer::Hidden(const PixelRect& r) const {
    if (r.w <= 0 || r.h <= 0) return true;
    if (r.x < 0 || r.y < 0 || r.x + r.w > hiddenWords_ * 64 || r.y + r.h > hiddenRows_) return false;
    const BitSpan span(r.x, r.x + r.w);
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint64_t* row = hidden_.data() + static_cast<size_t>(y) * static_cast<size_t>(hiddenWords_);
        if ((row[span.w0] & span.m0) != span.m0 || (row[span.w1] & span.m1) != span.m1) return false;
        for (int w = span.w0 + 1; w < span.w1; ++w)
            if (row[w] != ~0ull) return false;
    }
    return true;
}

void SdlRenderer::Hide(const PixelRect& r) {
    const int x0 = std::max(0, r.x), x1 = std::min(hiddenWords_ * 64, r.x + r.w);
    const int y0 = std::max(0, r.y), y1 = std::min(hiddenRows_, r.y + r.h);
    if (x1 <= x0 || y1 <= y0) return;
    const BitSpan span(x0, x1);
    for (int y = y0; y < y1; ++y) {
        uint64_t* row = hidden_.data() + static_cast<size_t>(y) * static_cast<size_t>(hiddenWords_);
        row[span.w0] |= span.m0;
        row[span.w1] |= span.m1;
        for (int w = span.w0 + 1; w < span.w1; ++w) row[w] = ~0ull;
    }
}

void SdlRenderer::DrawGroup(const DrawCommands& cmds, size_t from, size_t to) {
    const auto& idx = cmds.mesh.indices;
    const auto& v = cmds.mesh.vertices;
    ArtBounds b;
    for (size_t i = from; i < to; ++i) b.Add(v[static_cast<size_t>(idx[i])].position);
    if (b.Empty()) return;
    const PixelRect area = Cover(b);
    // The key: the triangles as they look from the area's corner.
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](uint32_t x) {
        for (int k = 0; k < 4; ++k) {
            hash ^= (x >> (8 * k)) & 255u;
            hash *= 1099511628211ull;
        }
    };
    for (size_t i = from; i < to; ++i) {
        const MeshVertex& m = v[static_cast<size_t>(idx[i])];
        mix(static_cast<uint32_t>(Round((m.position.x - static_cast<float>(area.x)) * 256)));
        mix(static_cast<uint32_t>(Round((m.position.y - static_cast<float>(area.y)) * 256)));
        mix(static_cast<uint32_t>(Byte(m.color.r)) | static_cast<uint32_t>(Byte(m.color.g)) << 8 |
            static_cast<uint32_t>(Byte(m.color.b)) << 16 | static_cast<uint32_t>(Byte(m.color.a)) << 24);
    }
    std::string key = "g";
    KeyWriter{key}(hash)(area.w)(area.h)(to - from);
    TextureCache& cache = native_->pictures;
    TextureCache::Item* item = cache.Use(key, native_->frame);
    if (item) {
        ++reused_;
    } else {
        scratch_.Clear();
        for (size_t i = from; i < to; ++i) {
            scratch_.mesh.vertices.push_back(v[static_cast<size_t>(idx[i])]);
            scratch_.mesh.indices.push_back(static_cast<int>(i - from));
        }
        TextureCache::Item fresh = Make(scratch_, area);
        // Kept from its own corner: an equal widget elsewhere uses it too.
        fresh.x -= area.x, fresh.y -= area.y;
        fresh.drawnAt = native_->frame;
        item = &cache.Put(key, fresh);
    }
    Copy(*item, {static_cast<float>(area.x), static_cast<float>(area.y)}, {1, 1}, 0, {1, 1, 1, 1});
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
