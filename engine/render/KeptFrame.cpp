#include "engine/render/KeptFrame.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "engine/render/PictureLayer.h"
#include "engine/render/SceneryTiles.h"
#include "engine/render/SdlTarget.h"
#include "engine/render/SoftwareCopy.h"

namespace eng {

namespace {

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

}  // namespace

KeptFrame::~KeptFrame() { Clear(); }

void KeptFrame::SetOn(bool on) {
    on_ = on;
    if (!on) Clear();
}

void KeptFrame::Clear() {
    FlushCopies(t_);  // one may read the backdrop
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
    backdropW_ = backdropH_ = 0;
    backdropLook_ = lastLook_ = frameLook_ = lastFrameLook_ = keptFrameLook_ = 0;
    shown_ = still_ = false;
    steps_ = 0;
    frameKeys_.clear();
    backdropKeys_.clear();
}

size_t KeptFrame::Bytes() const { return backdrop_ ? TextureCache::BytesOf(backdropW_, backdropH_) : 0; }

bool KeptFrame::ShowIfKept(const DrawCommands& cmds, bool camera) {
    frameLook_ = 0;
    if (!on_ || !t_.software) return false;
    // A zoom settling makes pictures again, and so changes the frame: told before its look.
    for (const ArtDraw& a : cmds.Arts())
        if (a.entry) {
            pictures_.NoteUnit(a.unit);
            break;
        }
    frameLook_ = FrameLook(cmds, camera);
    if (!backdrop_ || keptFrameLook_ == 0 || frameLook_ != keptFrameLook_) return false;
    ++frozenFrames;
    const uint64_t frame = t_.frame;
    // What the frame shows stays kept, as if drawn: it is all needed again once something changes.
    for (const ArtDraw& a : cmds.Arts()) {
        PictureLayer::Placement p;
        if (pictures_.Place(a, p) && !p.tiled) pictures_.Cache().Use(p.key, frame);
    }
    for (const std::string& key : backdropKeys_) pictures_.Cache().Use(key, frame);
    for (const TextDraw& t : cmds.Texts())
        if (auto it = t_.texts.find(SdlTarget::TextKey(t)); it != t_.texts.end()) it->second.lastUsed = frame;
    SDL_Renderer* r = t_.renderer;
    SDL_RenderSetClipRect(r, nullptr);
    if (SoftwareCopy(t_, backdrop_, {0, 0, backdropW_, backdropH_}, 0, 0, {1, 1, 1, 1}, false)) return true;
    SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, backdrop_, nullptr, nullptr);
    return true;
}

uint64_t KeptFrame::FrameLook(const DrawCommands& cmds, bool camera) const {
    LookHash k;
    k(t_.Width())(t_.Height())(camera)(pictures_.Mark());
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

void KeptFrame::PlanScenery(const DrawCommands& cmds, SceneryTiles& tiles) {
    shown_ = false;
    steps_ = 0;
    inScenery_.assign(cmds.Arts().size(), 0);
    if (!on_ || !t_.software) return;
    const std::vector<char>& tiled = tiles.Tiled();
    // The leading steps that draw nothing but tiled scenery (and set the clip).
    const std::vector<DrawCommands::Step> steps = cmds.Steps();
    size_t n = 0;
    for (; n < steps.size(); ++n) {
        const DrawCommands::Step& s = steps[n];
        const bool isTiled = s.art >= 0 && tiled[static_cast<size_t>(s.art)];
        if (s.indexEnd > 0 || s.text >= 0 || s.group != 0 || (s.art >= 0 && !isTiled) || (s.art < 0 && s.clip == -1)) break;
    }
    if (n == 0) {
        lastLook_ = 0;
        return;
    }
    // What the scenery looks like: where every tiled layer lies (those in front
    // too, as they hide parts of it), at what scale, in what tint.
    uint64_t look = 1469598103934665603ull;
    auto mix = [&look](uint64_t x) { look = (look ^ x) * 1099511628211ull; };
    const PixelRect& v = t_.viewPixels;
    mix(static_cast<uint64_t>(v.x) | static_cast<uint64_t>(v.y) << 16 | static_cast<uint64_t>(v.w) << 32 |
        static_cast<uint64_t>(v.h) << 48);
    const auto& arts = cmds.Arts();
    for (size_t k = 0; k < arts.size(); ++k) {
        if (!tiled[k]) continue;
        const ArtDraw& a = arts[k];
        const PictureLayer::Placement& p = tiles.PlacementOf(k);
        mix(std::hash<std::string>{}(p.key));
        mix(static_cast<uint64_t>(static_cast<uint32_t>(Round(a.origin.x))) |
            static_cast<uint64_t>(static_cast<uint32_t>(Round(a.origin.y))) << 32);
        uint32_t rx = 0, ry = 0;
        std::memcpy(&rx, &p.ratio.x, 4);
        std::memcpy(&ry, &p.ratio.y, 4);
        mix(static_cast<uint64_t>(rx) | static_cast<uint64_t>(ry) << 32);
        mix(static_cast<uint64_t>(ColorByte(a.tint.r)) | static_cast<uint64_t>(ColorByte(a.tint.g)) << 8 |
            static_cast<uint64_t>(ColorByte(a.tint.b)) << 16 | static_cast<uint64_t>(ColorByte(a.tint.a)) << 24 |
            static_cast<uint64_t>(k) << 32);
    }
    steps_ = n;
    for (size_t k = 0; k < n; ++k)
        if (steps[k].art >= 0) inScenery_[static_cast<size_t>(steps[k].art)] = 1;
    shown_ = backdrop_ && look == backdropLook_;
    still_ = look == lastLook_;
    lastLook_ = look;
    if (!shown_) return;
    ++stillFrames;
    for (size_t k = 0; k < n; ++k)
        if (steps[k].art >= 0) tiles.ShownElsewhere(static_cast<size_t>(steps[k].art));
    // Its tiles are not drawn while it shows; they are kept fresh for when the scenery moves again.
    for (const std::string& key : backdropKeys_) pictures_.Cache().Use(key, t_.frame);
}

void KeptFrame::AtStep(size_t step) {
    // Still for a second frame: worth keeping.
    // Not while an earlier scale stands in: the backdrop would keep it after.
    if (steps_ > 0 && step == steps_ && !shown_ && still_ && !pictures_.StaleScenery()) Keep(false);
    if (shown_ && step == 0) {
        const SDL_Rect area{t_.viewPixels.x, t_.viewPixels.y, t_.viewPixels.w, t_.viewPixels.h};
        if (SoftwareCopy(t_, backdrop_, area, area.x, area.y, {1, 1, 1, 1}, false)) return;
        SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(t_.renderer, backdrop_, &area, &area);
    }
}

void KeptFrame::AfterDrawn() {
    // Drawn just as last frame: kept whole, unless a picture of an earlier scale stood in.
    if (frameLook_ != 0 && frameLook_ == lastFrameLook_ && !pictures_.StoodIn() && !pictures_.StaleScenery()) Keep(true);
}

void KeptFrame::Keep(bool whole) {
    FlushCopies(t_);  // it reads the frame, and may write over the backdrop a copy reads
    // The whole output, bars and all: the same picture serves the scenery and a whole frame.
    const int w = t_.Width(), h = t_.Height();
    if (!backdrop_ || backdropW_ != w || backdropH_ != h) {
        if (backdrop_) SDL_DestroyTexture(backdrop_);
        backdrop_ = SDL_CreateTexture(t_.renderer, t_.outputFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
        backdropW_ = w, backdropH_ = h;
        if (!backdrop_) return;
    }
    backdropLook_ = keptFrameLook_ = 0;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(backdrop_, nullptr, &pixels, &pitch) != 0) return;
    SDL_RenderFlush(t_.renderer);
    const SDL_Rect rect{0, 0, w, h};
    const bool ok = SDL_RenderReadPixels(t_.renderer, &rect, t_.outputFormat, pixels, pitch) == 0;
    SDL_UnlockTexture(backdrop_);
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

}  // namespace eng
