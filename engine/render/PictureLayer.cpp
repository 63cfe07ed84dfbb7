#include "engine/render/PictureLayer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/ArtPainter.h"
#include "engine/render/SdlTarget.h"
#include "engine/render/SoftwareCopy.h"
#include "engine/render/TriangleRaster.h"

namespace eng {

namespace {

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

// Scale steps of pictures: eight to a doubling (9 %); between steps a picture is stretched.
constexpr float kStepsPerOctave = 8;
int ScaleStep(float s) { return static_cast<int>(std::lround(std::log2(std::fabs(s)) * kStepsPerOctave)); }
float StepScale(int step) { return std::exp2(static_cast<float>(step) / kStepsPerOctave); }

// Beyond this a picture is not worth keeping (a screen-filling flash): it is drawn as triangles.
constexpr size_t kMaxPicturePixels = 1600 * 1000;
// The default budget of kept pictures: this many screens' worth, and at least this much.
constexpr size_t kScreensOfBudget = 4;
constexpr size_t kMinBudget = 16u << 20;
// Pixels of pictures of the coming frames of poses and effects made ahead each
// frame (baked on the helpers, about a millisecond's filling for one of them),
// rather than a count: a crowd whose frames turn together has its many small
// pictures made before they show, and a big one is made on its own. The first is
// made however big, the others while they fit.
constexpr int64_t kAheadPixels = 64 * 1024;
// Earlier scales kept to stand in while pictures are made again (a zoom may pass two).
constexpr size_t kEarlierScales = 2;
// Art keys start with this, then the mark of their scale.
constexpr char kArtKey = 'a';

PixelRect Cover(const ArtBounds& b) {
    // One pixel of margin: the rasteriser fills pixels whose centres are inside.
    const int x0 = TriangleRaster::Pixel(b.min.x) - 1, y0 = TriangleRaster::Pixel(b.min.y) - 1;
    const int x1 = -TriangleRaster::Pixel(-b.max.x) + 1, y1 = -TriangleRaster::Pixel(-b.max.y) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void PictureLayer::BeginFrame() {
    // Those kept last frame are done with: no copy waits for them. A few are
    // kept for the next pictures, not a zoom's worth of their commands.
    for (auto& b : kept_)
        if (spareBakings_.size() < kBakingsKept) spareBakings_.push_back(std::move(b));
    kept_.clear();
    remakeLeft_ = kRemakePerFrame;
    stoodIn_ = staleScenery_ = false;
    seenLast_.swap(seenNow_);
    seenNow_.clear();
}

void PictureLayer::EndFrame(size_t reserved) {
    // Those made ahead last frame are kept now, whenever their helpers finished.
    KeepBakings(t_.frame);
    // Those made ahead this frame are paid for now, though not kept yet.
    for (const auto& b : baking_) reserved += TextureCache::BytesOf(b->area.w, b->area.h);
    cache_.Trim(Budget() > reserved ? Budget() - reserved : 0, t_.frame);
    // Everything on screen is at the current scale again: the earlier ones have done their part.
    if (!earlier_.empty() && !stoodIn_) {
        earlier_.clear();
        DropScales([](uint32_t m, uint32_t current) { return m != current; }, mark_);
    }
}

void PictureLayer::StoodIn(bool scenery) {
    stoodIn_ = true;
    staleScenery_ = staleScenery_ || scenery;
    ++standIns;
}

void PictureLayer::Clear() {
    FlushCopies(t_);  // none may read a texture given back
    KeepBakings();
    cache_.Clear();
    earlier_.clear();
}

size_t PictureLayer::Budget() const {
    if (budget_) return budget_;
    const size_t screen = static_cast<size_t>(std::max(1, t_.Width())) * static_cast<size_t>(std::max(1, t_.Height())) * 4;
    return std::max(kMinBudget, kScreensOfBudget * screen);
}

void PictureLayer::DropScales(bool (*drop)(uint32_t mark, uint32_t than), uint32_t than) {
    FlushCopies(t_);
    KeepBakings();
    cache_.EraseIf([drop, than](const std::string& key) {
        uint32_t m = 0;
        if (key.size() < 1 + sizeof m || key[0] != kArtKey) return false;
        std::memcpy(&m, key.data() + 1, sizeof m);
        return drop(m, than);
    });
}

bool PictureLayer::Draw(const ArtDraw& a) {
    Placement p;
    if (!Place(a, p)) return true;
    // After a change of scale: made now while this frame may, else an earlier one stands in.
    // Only a picture that is made counts against the frame: art off screen makes none.
    const bool remake = !earlier_.empty() && !Has(p.key);
    if (remake && remakeLeft_ <= 0 && StandIn(a)) return true;
    const uint64_t before = made;
    bool tooBig = false;
    const Found f = Picture(a, p, true, &tooBig);
    if (f.item) Copy(*f.item, a.origin, p.ratio, a.rotation - p.turn, a.tint);
    if (f.baking) CopyLater(*f.baking, a.origin, p.ratio, a.rotation - p.turn, a.tint);
    if (remake && made != before) --remakeLeft_;
    return !tooBig;
}

void PictureLayer::NoteUnit(float unit) {
    if (unitFrame_ == t_.frame) return;
    unitFrame_ = t_.frame;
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
        KeepBakings();  // what stands in is looked for in the cache
        // The pictures at the old scale stay to stand in while new ones are made, a few a frame.
        earlier_.insert(earlier_.begin(), Scale{cacheUnit_, mark_});
        if (earlier_.size() > kEarlierScales) {
            const uint32_t gone = earlier_.back().mark;
            earlier_.pop_back();
            DropScales([](uint32_t m, uint32_t oldest) { return m == oldest; }, gone);
        }
        ++mark_;
        cacheUnit_ = unit;
        steadyFrames_ = 0;
        ++rebuilds;
    }
}

bool PictureLayer::Place(const ArtDraw& a, Placement& p, int earlier) {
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
        std::string& seen = seenKey_;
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
            k(d.entry)(ColorByte(d.tint.r))(ColorByte(d.tint.g))(ColorByte(d.tint.b))(ColorByte(d.tint.a));
    }
    return true;
}

bool PictureLayer::StandIn(const ArtDraw& a) {
    for (size_t i = 0; i < earlier_.size(); ++i) {
        Placement q;
        if (!Place(a, q, static_cast<int>(i)) || q.tiled) continue;
        if (const TextureCache::Item* item = cache_.Use(q.key, t_.frame)) {
            // One off screen stands in for nothing: it does not hold the earlier scale back.
            if (!Shows(*item, a.origin, q.ratio, a.rotation)) return true;
            Copy(*item, a.origin, q.ratio, a.rotation, a.tint);
            stoodIn_ = true;
            ++standIns;
            return true;
        }
    }
    return false;
}

bool PictureLayer::Shows(const TextureCache::Item& item, Vec2 origin, Vec2 ratio, float rotation) const {
    if (!item.texture) return false;
    const Affine to = Affine::Translate(origin) * Affine::Rotate(rotation) * Affine::Scale(ratio);
    ArtBounds b;
    const float x0 = static_cast<float>(item.x), y0 = static_cast<float>(item.y);
    const float x1 = x0 + static_cast<float>(item.w), y1 = y0 + static_cast<float>(item.h);
    for (Vec2 c : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x0, y1}, Vec2{x1, y1}}) b.Add(to.Apply(c));
    return !(b.max.x < t_.view.x || b.min.x > t_.view.Right() || b.max.y < t_.view.y || b.min.y > t_.view.Bottom());
}

TextureCache::Item PictureLayer::Make(const DrawCommands& cmds, const PixelRect& area) {
    TextureCache::Item item;
    item.x = area.x, item.y = area.y;
    item.bytes = TextureCache::BytesOf(0, 0);
    if (cmds.mesh.Empty() && cmds.Texts().empty()) return item;
    // A picture too big to tell its cells is never cut down: drawn straight into its texture, it needs no copy made on the way.
    constexpr int kCellsSide = ArtBaker::kCell * ArtBaker::kCellsAcross;
    if (t_.software && (area.w > kCellsSide || area.h > kCellsSide)) return MakeInPlace(cmds, area);
    if (area.w > kCellsSide || area.h > kCellsSide) return FromBaked(area, t_.baker.Bake(cmds, area), {});
    const BakeSurface into = TakeBakeSurface(area.w, area.h);
    return FromBaked(area, into.view ? t_.baker.BakeInto(cmds, area, into.view) : ArtBaker::Picture{}, into);
}

PictureLayer::PictureLayer(SdlTarget& target) : t_(target) {
    t_.copies.resolveLater = [this] { ResolveLater(); };
}

PictureLayer::~PictureLayer() {
    // No copy may wait for a picture of ours, nor a helper still bake one.
    CopyQueue& q = t_.copies;
    std::erase_if(q.copies, [](const QueuedCopy& c) { return c.kind == QueuedCopy::Kind::Later; });
    q.later = 0;
    q.resolveLater = nullptr;
    KeepBakings();
    kept_.clear();
    cache_.Clear();
    for (SDL_Surface* s : bakeSurfaces_) SDL_FreeSurface(s);
}

PictureLayer::BakeSurface PictureLayer::TakeBakeSurface(int w, int h) {
    constexpr int kSide = ArtBaker::kCell * ArtBaker::kCellsAcross;
    BakeSurface b;
    if (w <= 0 || h <= 0 || w > kSide || h > kSide) return b;
    if (!bakeSurfaces_.empty()) {
        b.whole = bakeSurfaces_.back();
        bakeSurfaces_.pop_back();
    } else {
        b.whole = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!b.whole) return b;
    }
    for (int y = 0; y < h; ++y) std::memset(static_cast<Uint8*>(b.whole->pixels) + static_cast<ptrdiff_t>(y) * b.whole->pitch, 0, static_cast<size_t>(w) * 4);
    b.view = SDL_CreateRGBSurfaceWithFormatFrom(b.whole->pixels, w, h, 32, b.whole->pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!b.view) {
        GiveBack(b.whole);
        b.whole = nullptr;
    }
    return b;
}

void PictureLayer::GiveBack(SDL_Surface* whole) {
    if (!whole) return;
    if (bakeSurfaces_.size() < kBakeSurfacesKept)
        bakeSurfaces_.push_back(whole);
    else
        SDL_FreeSurface(whole);
}

bool PictureLayer::BakesApart(const DrawCommands& cmds, const PixelRect& area) const {
    constexpr int kCellsSide = ArtBaker::kCell * ArtBaker::kCellsAcross;
    return cmds.Texts().empty() && !cmds.mesh.Empty() && !(t_.software && (area.w > kCellsSide || area.h > kCellsSide));
}

TextureCache::Item PictureLayer::FromBaked(const PixelRect& area, ArtBaker::Picture pic, const BakeSurface& into) {
    ++made;
    return KeepBaked(area, pic, into);
}

TextureCache::Item PictureLayer::KeepBaked(const PixelRect& area, ArtBaker::Picture pic, const BakeSurface& into) {
    if (pic.surface && pic.empty) {
        SDL_FreeSurface(pic.surface);
        pic.surface = nullptr;
    }
    TextureCache::Item item = Keep(area, pic);
    GiveBack(into.whole);
    return item;
}

TextureCache::Item PictureLayer::Keep(const PixelRect& area, ArtBaker::Picture pic) {
    TextureCache::Item item;
    item.x = area.x, item.y = area.y;
    item.bytes = TextureCache::BytesOf(0, 0);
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
    if (kept && pic.opaque && t_.outputFormat != SDL_PIXELFORMAT_ARGB8888 && t_.outputFormat != 0) {
        if (SDL_Surface* same = SDL_ConvertSurfaceFormat(kept, t_.outputFormat, 0)) {
            if (kept != pic.surface) SDL_FreeSurface(kept);
            kept = same;
        }
    }
    if (kept && t_.software) {
        // Software pictures stay readable: SoftwareCopy copies them.
        item.texture = SDL_CreateTexture(t_.renderer, kept->format->format, SDL_TEXTUREACCESS_STREAMING, kept->w, kept->h);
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
        item.texture = kept ? SDL_CreateTextureFromSurface(t_.renderer, kept) : nullptr;
    }
    if (kept != pic.surface) SDL_FreeSurface(kept);
    SDL_FreeSurface(pic.surface);
    if (!item.texture) return item;
    return Kept(item.texture, {area.x + keep.x, area.y + keep.y, keep.w, keep.h}, pic);
}

TextureCache::Item PictureLayer::MakeInPlace(const DrawCommands& cmds, const PixelRect& area) {
    const InPlace in = BeginInPlace(area);
    ArtBaker::Picture pic;
    if (in.view) {
        pic = t_.baker.BakeInto(cmds, area, in.view);
        ++made;
    }
    return EndInPlace(area, in, pic);
}

PictureLayer::InPlace PictureLayer::BeginInPlace(const PixelRect& area) {
    InPlace in;
    in.texture = SDL_CreateTexture(t_.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, area.w, area.h);
    if (!in.texture || SDL_LockTexture(in.texture, nullptr, &in.pixels, &in.pitch) != 0) {
        if (in.texture) SDL_DestroyTexture(in.texture);
        return {};
    }
    std::memset(in.pixels, 0, static_cast<size_t>(in.pitch) * static_cast<size_t>(area.h));
    in.view = SDL_CreateRGBSurfaceWithFormatFrom(in.pixels, area.w, area.h, 32, in.pitch, SDL_PIXELFORMAT_ARGB8888);
    return in;
}

TextureCache::Item PictureLayer::EndInPlace(const PixelRect& area, const InPlace& in, const ArtBaker::Picture& pic) {
    TextureCache::Item item;
    item.x = area.x, item.y = area.y;
    item.bytes = TextureCache::BytesOf(0, 0);
    SDL_Texture* t = in.texture;
    if (!t) return item;
    SDL_FreeSurface(in.view);
    void* pixels = in.pixels;
    // An opaque picture is kept in the output's own format, so copying it is a plain memory copy.
    if (!pic.empty && pic.opaque && t_.outputFormat != SDL_PIXELFORMAT_ARGB8888 && t_.outputFormat != 0) {
        SDL_Texture* same = SDL_CreateTexture(t_.renderer, t_.outputFormat, SDL_TEXTUREACCESS_STREAMING, area.w, area.h);
        void* to = nullptr;
        int toPitch = 0;
        if (same && SDL_LockTexture(same, nullptr, &to, &toPitch) == 0) {
            SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_ARGB8888, pixels, in.pitch, t_.outputFormat, to, toPitch);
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

void PictureLayer::Copy(const TextureCache::Item& item, Vec2 origin, Vec2 ratio, float rotation, Color tint) {
    if (!item.texture) return;
    SDL_Texture* t = item.texture;
    const Uint8 alpha = ColorByte(tint.a);
    SDL_SetTextureColorMod(t, ColorByte(tint.r), ColorByte(tint.g), ColorByte(tint.b));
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
        if (x1 < t_.view.x || x0 > t_.view.Right() || y1 < t_.view.y || y0 > t_.view.Bottom()) return;
        const SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
        const bool blend = !(item.opaque && alpha == 255);
        if (dst.w == item.w && dst.h == item.h) {
            if (SoftwareCopy(t_, t, {0, 0, item.w, item.h}, dst.x, dst.y, tint, blend)) return;
        } else if (SoftwareCopyStretched(t_, t, {0, 0, item.w, item.h}, dst, tint, blend)) {
            return;  // stretched onto exactly those whole pixels
        }
        SDL_RenderCopy(t_.renderer, t, nullptr, &dst);
        return;
    }
    const Affine to = Affine::Translate(origin) * Affine::Rotate(rotation) * Affine::Scale(ratio) *
                      Affine::Translate({static_cast<float>(item.x), static_cast<float>(item.y)});
    if (SoftwareCopyMapped(t_, t, to, tint)) return;
    const SDL_FRect dst{origin.x + static_cast<float>(item.x) * ratio.x, origin.y + static_cast<float>(item.y) * ratio.y,
                        static_cast<float>(item.w) * ratio.x, static_cast<float>(item.h) * ratio.y};
    const SDL_FPoint centre{-static_cast<float>(item.x) * ratio.x, -static_cast<float>(item.y) * ratio.y};
    SDL_RenderCopyExF(t_.renderer, t, nullptr, &dst, rotation, &centre, SDL_FLIP_NONE);
}

PictureLayer::Found PictureLayer::Picture(const ArtDraw& a, const Placement& p, bool drawn, bool* tooBig,
                                          int64_t* pixelsLeft) {
    TextureCache& cache = cache_;
    if (drawn) {
        if (TextureCache::Item* item = cache.Use(p.key, t_.frame)) {
            ++reused;
            return {item, nullptr};
        }
        if (Baking* b = BakingOf(p.key)) {
            ++reused;
            b->drawnAt = t_.frame;
            return {nullptr, b};
        }
    }
    scratch_.Clear();
    ArtDrawState st;
    st.transform = Affine::Rotate(p.turn) * Affine::Scale(p.bake);
    st.pose = a.pose;
    st.poseTime = a.poseTime;
    st.timeline = a.timeline;
    st.dressings = a.dressings;
    ArtPainter(scratch_).Draw(*a.entry, st);
    const ArtBounds b = t_.baker.Bounds(scratch_);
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
            if (x1 < t_.view.x || x0 > t_.view.Right() || y1 < t_.view.y || y0 > t_.view.Bottom()) return {};
        }
        if (static_cast<size_t>(area.w) * static_cast<size_t>(area.h) > kMaxPicturePixels) {
            if (tooBig) *tooBig = true;
            return {};
        }
        if (pixelsLeft) {
            // Made ahead only within what is left of the frame's budget, but the first one always.
            const int64_t pixels = static_cast<int64_t>(area.w) * area.h;
            if (pixels > *pixelsLeft && *pixelsLeft < kAheadPixels) {
                *pixelsLeft = 0;
                return {};
            }
            *pixelsLeft -= pixels;
        }
        if (BakesLater(scratch_, area, drawn)) return {nullptr, &PostBaking(p.key, area, drawn)};
        const uint64_t before = made;
        fresh = Make(scratch_, area);
        if (!drawn) ahead += made - before;
    }
    // One made ahead is not on screen yet: it may go before those that are.
    fresh.drawnAt = drawn ? t_.frame : t_.frame - 1;
    return {&cache.Put(p.key, fresh), nullptr};
}

bool PictureLayer::BakesLater(const DrawCommands& cmds, const PixelRect& area, bool drawn) const {
    // A big one drawn now has its bands filled side by side now; texts are SDL's, on this thread.
    return t_.software && t_.ownCopies && t_.pool && t_.pool->Helpers() > 0 && cmds.Texts().empty() && !cmds.mesh.Empty() &&
           !(drawn && t_.baker.InBands(cmds, area.w, area.h));
}

PictureLayer::Baking& PictureLayer::PostBaking(const std::string& key, const PixelRect& area, bool drawn) {
    if (spareBakings_.empty()) spareBakings_.push_back(std::make_unique<Baking>());
    baking_.push_back(std::move(spareBakings_.back()));
    spareBakings_.pop_back();
    Baking& b = *baking_.back();
    b.target = &t_;
    b.key = key;
    std::swap(b.cmds, scratch_);
    b.area = area;
    b.posted = t_.frame;
    b.drawnAt = drawn ? t_.frame : t_.frame - 1;
    b.pic = {};
    b.inPlace = {};
    b.apart = {};
    // What it is baked into is made here: the helpers ask SDL for nothing.
    constexpr int kCellsSide = ArtBaker::kCell * ArtBaker::kCellsAcross;
    SDL_Surface* into = nullptr;
    if (area.w > kCellsSide || area.h > kCellsSide) {
        b.inPlace = BeginInPlace(area);
        into = b.inPlace.view;
    } else {
        b.apart = TakeBakeSurface(area.w, area.h);
        into = b.apart.view;
    }
    b.pic.surface = into;
    ++made;
    if (!drawn) ++ahead;
    b.run = [](WorkerPool::Task& task, int thread) {
        Baking& job = static_cast<Baking&>(task);
        if (job.pic.surface) job.pic = job.target->threadBakers[static_cast<size_t>(thread)]->BakeInto(job.cmds, job.area, job.pic.surface);
    };
    t_.pool->Post(b);
    return b;
}

PictureLayer::Baking* PictureLayer::BakingOf(const std::string& key) {
    for (auto& b : baking_)
        if (b->key == key) return b.get();
    return nullptr;
}

TextureCache::Item* PictureLayer::Keep(Baking& b) {
    t_.pool->Finish(b);
    TextureCache::Item item = b.inPlace.texture ? EndInPlace(b.area, b.inPlace, b.pic) : KeepBaked(b.area, b.pic, b.apart);
    item.drawnAt = b.drawnAt;
    TextureCache::Item* kept = &cache_.Put(b.key, item);
    const auto it = std::find_if(baking_.begin(), baking_.end(), [&b](const auto& p) { return p.get() == &b; });
    kept_.push_back(std::move(*it));
    baking_.erase(it);
    return kept;
}

void PictureLayer::KeepBakings(uint64_t before) {
    // Oldest first, as they would have gone in had they been made on the spot (Keep takes each out).
    for (size_t i = 0; i < baking_.size();)
        if (baking_[i]->posted < before)
            Keep(*baking_[i]);
        else
            ++i;
}

void PictureLayer::CopyLater(Baking& b, Vec2 origin, Vec2 ratio, float rotation, Color tint) {
    LaterCopy c;
    c.baking = &b;
    c.origin = origin, c.ratio = ratio, c.rotation = rotation, c.tint = tint;
    c.clipped = SDL_RenderIsClipEnabled(t_.renderer);
    if (c.clipped) SDL_RenderGetClipRect(t_.renderer, &c.clip);
    laterCopies_.push_back(c);
    QueueLater(t_, static_cast<int>(laterCopies_.size()) - 1);
}

void PictureLayer::ResolveLater() {
    CopyQueue& q = t_.copies;
    waiting_.clear();
    waiting_.swap(q.copies);
    q.pixels = 0;
    SDL_Renderer* r = t_.renderer;
    const bool clipped = SDL_RenderIsClipEnabled(r);
    SDL_Rect clip{};
    if (clipped) SDL_RenderGetClipRect(r, &clip);
    // Those no helper has begun are baked here first; then those under way are waited for.
    for (const LaterCopy& l : laterCopies_) t_.pool->TakeBack(*l.baking);
    auto sameClip = [&](const LaterCopy& c) {
        return c.clipped == clipped && (!clipped || (c.clip.x == clip.x && c.clip.y == clip.y && c.clip.w == clip.w && c.clip.h == clip.h));
    };
    for (const QueuedCopy& c : waiting_) {
        if (c.kind != QueuedCopy::Kind::Later) {
            q.copies.push_back(c);
            q.pixels += static_cast<long>(c.cut.w) * c.cut.h;
            continue;
        }
        const LaterCopy& l = laterCopies_[static_cast<size_t>(c.sx)];
        // Kept by the first copy that needs it; later ones find it in the cache.
        const TextureCache::Item* item = cache_.Use(l.baking->key, t_.frame);
        if (!item) item = Keep(*l.baking);
        // Copied under the clip it was drawn under.
        const bool moved = !sameClip(l);
        if (moved) SDL_RenderSetClipRect(r, l.clipped ? &l.clip : nullptr);
        Copy(*item, l.origin, l.ratio, l.rotation, l.tint);
        if (moved) SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
    }
    waiting_.clear();
    laterCopies_.clear();
}

void PictureLayer::DrawAhead(const DrawCommands& cmds, const std::vector<char>& skip) {
    const auto& arts = cmds.Arts();
    if (arts.empty()) return;
    int64_t left = kAheadPixels;
    // Start at a different sprite each frame, so none waits behind the others for long.
    const size_t first = static_cast<size_t>(t_.frame % arts.size());
    for (size_t n = 0; n < arts.size() && left > 0; ++n) {
        const size_t k = (first + n) % arts.size();
        if (k < skip.size() && skip[k]) continue;
        ArtDraw next = arts[k];
        if (!next.entry || (next.nextPoseTime == next.poseTime && next.nextTimeline == next.timeline)) continue;
        next.poseTime = next.nextPoseTime;
        next.timeline = next.nextTimeline;
        Placement p;
        if (!Place(next, p) || p.tiled || Has(p.key)) continue;
        Picture(next, p, false, nullptr, &left);
    }
}

void PictureLayer::DrawGroup(const DrawCommands& cmds, size_t from, size_t to) {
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
        mix(static_cast<uint32_t>(ColorByte(m.color.r)) | static_cast<uint32_t>(ColorByte(m.color.g)) << 8 |
            static_cast<uint32_t>(ColorByte(m.color.b)) << 16 | static_cast<uint32_t>(ColorByte(m.color.a)) << 24);
    }
    std::string key = "g";
    KeyWriter{key}(hash)(area.w)(area.h)(to - from);
    TextureCache& cache = cache_;
    TextureCache::Item* item = cache.Use(key, t_.frame);
    if (item) {
        ++reused;
    } else {
        scratch_.Clear();
        for (size_t i = from; i < to; ++i) {
            scratch_.mesh.vertices.push_back(v[static_cast<size_t>(idx[i])]);
            scratch_.mesh.indices.push_back(static_cast<int>(i - from));
        }
        TextureCache::Item fresh = Make(scratch_, area);
        // Kept from its own corner: an equal widget elsewhere uses it too.
        fresh.x -= area.x, fresh.y -= area.y;
        fresh.drawnAt = t_.frame;
        item = &cache.Put(key, fresh);
    }
    Copy(*item, {static_cast<float>(area.x), static_cast<float>(area.y)}, {1, 1}, 0, {1, 1, 1, 1});
}

}  // namespace eng
