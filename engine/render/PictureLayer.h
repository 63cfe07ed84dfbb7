#pragma once
// Kept pictures: art drawn once into a texture and copied from then on, a
// sprite's art per pose frame, effect frame, dressing, mirroring and scale
// step (the coming frames a few a frame ahead of time), and each widget's body
// while it stays the same. Pictures are made at the view's pixels per world
// unit; when that changes (a zoom, a window resize) they are drawn stretched
// until it settles, then made again, a few a frame: until its own is made, a
// picture of an earlier scale stands in, stretched. The least recently drawn
// go first when the kept bytes pass the budget.
//
// In a software frame with helper threads, a sprite's or effect's picture is
// baked on a helper while the frame goes on: its copy waits in the copy queue
// until the flush, and one made ahead is kept by the end of the next frame (or
// once it is drawn), never at a moment that hangs on the helpers' timing.
//
// The scenery tiles are pictures too: they are kept here, under keys of their own.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/WorkerPool.h"
#include "engine/render/ArtBaker.h"
#include "engine/render/DrawCommands.h"
#include "engine/render/SoftwareCopy.h"
#include "engine/render/TextureCache.h"

namespace eng {

struct SdlTarget;

class PictureLayer {
public:
    // How an art draw goes: its picture's scale step, made at `bake` pixels per
    // art unit and stretched by `ratio`; long still scenery goes in tiles.
    struct Placement {
        Vec2 bake, ratio;
        bool tiled = false;
        ArtBounds pixels;     ///< tiled: the whole entry in its own pixels
        std::string key;      ///< what its pictures are kept under (tiles add their place)
        bool current = true;  ///< at the scale pictures are made at now, not an earlier one
        float turn = 0;       ///< degrees of the art's rotation made into the picture
    };

    /// Side of a scenery tile, pixels: art larger than two of them a side goes in tiles.
    static constexpr int kTile = 128;
    /// Frames the view's pixels per unit must hold still before pictures are made again at it.
    static constexpr int kSettleFrames = 8;
    /// Pictures made again per frame after a change of scale, where one of an earlier scale can stand in.
    static constexpr int kRemakePerFrame = 12;

    explicit PictureLayer(SdlTarget& target);
    ~PictureLayer();
    PictureLayer(const PictureLayer&) = delete;
    PictureLayer& operator=(const PictureLayer&) = delete;

    /// Before a frame's drawing.
    void BeginFrame();
    /// After it: gives back what is over the budget (`reserved` bytes are spent elsewhere) and
    /// the earlier scales once nothing of them showed.
    void EndFrame(size_t reserved);

    /// Follows the view's pixels per world unit (once a frame); a change settled makes pictures again.
    void NoteUnit(float unit);
    /// Where `a` goes at the current scale, or with `earlier` >= 0 at that earlier one.
    bool Place(const ArtDraw& a, Placement& p, int earlier = -1);
    /// Draws `a` from its picture (made when there is none); false when it is not
    /// worth keeping (off screen draws nothing; a screen-filling flash is then
    /// left to the caller to draw as it is).
    bool Draw(const ArtDraw& a);
    /// Draws triangles `from` .. `to` (mesh indices) of `cmds` as one picture, kept by how they look.
    void DrawGroup(const DrawCommands& cmds, size_t from, size_t to);
    /// Makes the next frames of sprites' poses and effects before they show, within a
    /// budget of pixels a frame; `skip` marks art drawn otherwise (tiles).
    void DrawAhead(const DrawCommands& cmds, const std::vector<char>& skip);

    /// A picture of `cmds` over `area` (output pixels), ready to keep.
    TextureCache::Item Make(const DrawCommands& cmds, const PixelRect& area);
    /// Whether Make bakes `cmds` over `area` into a picture of its own (not drawn
    /// in place, no texts): a baker of the caller's may then bake it, on any thread.
    bool BakesApart(const DrawCommands& cmds, const PixelRect& area) const;
    /// Clear ARGB pixels of w x h (at most a tile a side) to bake a picture in,
    /// as a view of `whole`, which FromBaked gives back once the picture is kept.
    /// They are reused: mapping fresh ones, and faulting their pages in, took
    /// longer than making a tile in them.
    struct BakeSurface {
        SDL_Surface* view = nullptr;
        SDL_Surface* whole = nullptr;
    };
    BakeSurface TakeBakeSurface(int w, int h);
    /// What Make gives for such a picture, from `pic` baked so (into `into`, if
    /// taken; an empty one's surface is let go); counted as made.
    TextureCache::Item FromBaked(const PixelRect& area, ArtBaker::Picture pic, const BakeSurface& into);
    /// Copies a kept picture anchored at `origin`, stretched by `ratio`, turned by `rotation` degrees.
    void Copy(const TextureCache::Item& item, Vec2 origin, Vec2 ratio, float rotation, Color tint);

    TextureCache& Cache() { return cache_; }
    /// Earlier scales still kept, newest first: their index is Place's `earlier`.
    size_t EarlierScales() const { return earlier_.size(); }
    /// Pictures that may still be made this frame in place of stand-ins.
    int& RemakeLeft() { return remakeLeft_; }
    /// A picture of an earlier scale showed this frame (`scenery`: among the scenery).
    void StoodIn(bool scenery);
    bool StoodIn() const { return stoodIn_; }
    bool StaleScenery() const { return staleScenery_; }
    /// The mark the current scale's keys carry: it changes with the scale.
    uint32_t Mark() const { return mark_; }
    float Unit() const { return cacheUnit_; }

    /// Most bytes kept between frames; 0 follows the output size.
    void SetBudget(size_t bytes) { budget_ = bytes; }
    size_t Budget() const;
    /// Gives back every picture and forgets the earlier scales.
    void Clear();

    /// Counts for the renderer's statistics.
    uint64_t made = 0, ahead = 0, reused = 0, rebuilds = 0, standIns = 0;

private:
    // A scale pictures were made at: pixels per world unit, and the mark its keys carry.
    struct Scale {
        float unit = 0;
        uint32_t mark = 0;
    };

    // A texture made to be drawn into in its own pixels, locked.
    struct InPlace {
        SDL_Texture* texture = nullptr;
        void* pixels = nullptr;
        int pitch = 0;
        SDL_Surface* view = nullptr;  ///< the pixels, cleared, as a surface to bake into
    };
    InPlace BeginInPlace(const PixelRect& area);
    /// The picture baked into `in` (`pic`), as the cache keeps it.
    TextureCache::Item EndInPlace(const PixelRect& area, const InPlace& in, const ArtBaker::Picture& pic);

    // A picture baked on a helper; kept (put in the cache) by Keep.
    struct Baking : WorkerPool::Task {
        SdlTarget* target = nullptr;  ///< whose thread bakers bake it
        std::string key;
        DrawCommands cmds;
        PixelRect area;
        InPlace inPlace;     ///< a big one goes into its texture's own pixels
        BakeSurface apart;   ///< a small one into a bake surface
        ArtBaker::Picture pic;
        uint64_t posted = 0, drawnAt = 0;
    };
    // A copy of a picture still being baked, as Copy takes it, and the clip it was drawn under.
    struct LaterCopy {
        Baking* baking = nullptr;
        Vec2 origin, ratio;
        float rotation = 0;
        Color tint;
        bool clipped = false;
        SDL_Rect clip{};
    };
    /// Whether a picture of `cmds` over `area` is baked on a helper (`drawn`: it shows this frame).
    bool BakesLater(const DrawCommands& cmds, const PixelRect& area, bool drawn) const;
    /// Hands scratch_'s picture over `area` to a helper.
    Baking& PostBaking(const std::string& key, const PixelRect& area, bool drawn);
    /// The picture being baked for `key`, if one is.
    Baking* BakingOf(const std::string& key);
    /// Waits for `b`'s picture and keeps it; b is done with once the frame ends.
    TextureCache::Item* Keep(Baking& b);
    /// Keeps every picture being baked (`before`: those posted before that frame).
    void KeepBakings(uint64_t before = UINT64_MAX);
    /// Queues a copy of `b`'s picture (as Copy would).
    void CopyLater(Baking& b, Vec2 origin, Vec2 ratio, float rotation, Color tint);
    /// CopyQueue::resolveLater: the waiting copies put in place, in order.
    void ResolveLater();
    bool Has(const std::string& key) { return cache_.Has(key) || BakingOf(key); }

    // What Picture found or made: a kept picture, or one being baked.
    struct Found {
        TextureCache::Item* item = nullptr;
        Baking* baking = nullptr;
    };
    /// The kept picture for `a`, made when there is none; nothing when it is not
    /// worth keeping: off screen, or too big (`tooBig` is then set). `drawn`: it shows this frame.
    /// `pixelsLeft`, if given, has the pixels of a picture made taken off it.
    Found Picture(const ArtDraw& a, const Placement& p, bool drawn, bool* tooBig = nullptr, int64_t* pixelsLeft = nullptr);
    /// Draws `a` from a kept picture of an earlier scale; false when there is none.
    bool StandIn(const ArtDraw& a);
    /// Whether a copy of `item` anchored at `origin`, stretched by `ratio`, turned by `rotation` lands in the view.
    bool Shows(const TextureCache::Item& item, Vec2 origin, Vec2 ratio, float rotation) const;
    /// FromBaked without counting it as made.
    TextureCache::Item KeepBaked(const PixelRect& area, ArtBaker::Picture pic, const BakeSurface& into);
    /// The cells of `pic` with something in them, as a texture.
    TextureCache::Item Keep(const PixelRect& area, ArtBaker::Picture pic);
    void GiveBack(SDL_Surface* whole);
    /// Make for the software renderer's large pictures: drawn in the texture's own pixels.
    TextureCache::Item MakeInPlace(const DrawCommands& cmds, const PixelRect& area);
    /// Gives back the pictures of scales `drop` picks by their mark.
    void DropScales(bool (*drop)(uint32_t mark, uint32_t than), uint32_t than);

    SdlTarget& t_;
    TextureCache cache_;
    DrawCommands scratch_;  // what a picture is drawn from
    static constexpr size_t kBakeSurfacesKept = 8;
    std::vector<SDL_Surface*> bakeSurfaces_;  // given back, for the next pictures made
    std::string seenKey_;   // reused between draws
    size_t budget_ = 0;
    float cacheUnit_ = 0;   // pixels per world unit the pictures are made at
    uint32_t mark_ = 0;     // and the mark their keys carry
    std::vector<Scale> earlier_;
    int remakeLeft_ = 0;
    bool stoodIn_ = false, staleScenery_ = false;
    // Art drawn last frame and this one, by entry, size and angle: what stays so is made exactly.
    std::unordered_set<std::string> seenLast_, seenNow_;
    float lastUnit_ = 0;
    int steadyFrames_ = 0;
    uint64_t unitFrame_ = 0;
    // Pictures baked on helpers: being baked (oldest first), kept this frame, and spare.
    static constexpr size_t kBakingsKept = 4;
    std::vector<std::unique_ptr<Baking>> baking_, kept_, spareBakings_;
    std::vector<LaterCopy> laterCopies_;
    std::vector<QueuedCopy> waiting_;                 // reused by ResolveLater
};

}  // namespace eng
