#pragma once
// Long still scenery in tiles: pictures of kTile pixels a side, made as they
// come into view (the ones beside it a tile a frame ahead), and planned
// nearest layer first cell by cell, so nothing hidden behind opaque scenery is
// drawn or even made. The tiles are pictures kept by the picture layer.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/ArtBaker.h"
#include "engine/render/DrawCommands.h"
#include "engine/render/PictureLayer.h"
#include "engine/render/TextureCache.h"

namespace eng {

struct SdlTarget;

class SceneryTiles {
public:
    /// Side of a tile, pixels.
    static constexpr int kTile = PictureLayer::kTile;

    SceneryTiles(SdlTarget& target, PictureLayer& pictures) : t_(target), pictures_(pictures) {}

    /// Before a frame: places its art and tells which goes in tiles; nothing is hidden yet.
    /// Switched off, no art goes in tiles.
    void Place(const DrawCommands& cmds, bool on);
    /// The kept view shows art `k` this frame: its tiles are neither planned nor drawn.
    void ShownElsewhere(size_t k) { tiled_[k] = 2; }
    /// Plans the tiled layers, nearest first; the keys of the tiles of the layers
    /// `keysOf` marks go to `keys`.
    void Plan(const DrawCommands& cmds, const std::vector<char>& keysOf, std::vector<std::string>& keys);
    /// Copies art `k`'s planned tiles (nothing when the kept view shows it); false when it is not tiled.
    bool Draw(const ArtDraw& a, size_t k);

    /// Per art draw of the frame: 0 not tiled, 1 tiled, 2 shown by the kept view.
    const std::vector<char>& Tiled() const { return tiled_; }
    const PictureLayer::Placement& PlacementOf(size_t k) const { return placements_[k]; }
    /// Output pixels all hidden by opaque scenery planned in front.
    bool Hidden(const PixelRect& r) const;

private:
    // One copy of part of a tile.
    struct TileCopy {
        const TextureCache::Item* item = nullptr;
        PixelRect src, dst;
        bool blend = true;
    };

    /// For a tiled layer whose tiles at the current scale are not all made: the
    /// placement to plan it with this frame (an earlier scale's, when that has more of them).
    void ChooseScale(const ArtDraw& a, PictureLayer::Placement& p);
    /// Tiles of the layer that show (past what is hidden) and are not kept; with
    /// `make`, up to that many of them are made first (and it counts them off).
    int MissingTiles(const ArtDraw& a, const PictureLayer::Placement& p, int* make = nullptr);
    /// `keys`, if given, receives the keys of the tiles it draws.
    void PlanLayer(const ArtDraw& a, const PictureLayer::Placement& p, std::vector<TileCopy>& out,
                   std::vector<std::string>* keys);
    TextureCache::Item* Tile(const ArtDraw& a, const PictureLayer::Placement& p, int i, int j, bool drawn);
    /// Tile (i, j) of the layer drawn into `into`.
    static void Paint(const ArtDraw& a, const PictureLayer::Placement& p, int i, int j, DrawCommands& into);
    /// Makes the layer's `tiles` side by side on the helper threads, as Tile would one by one.
    void MakeTogether(const ArtDraw& a, const PictureLayer::Placement& p, const std::vector<std::pair<int, int>>& tiles,
                      bool drawn);
    /// Keeps a tile made for (i, j) under `key`.
    TextureCache::Item* KeepTile(const std::string& key, TextureCache::Item item, int i, int j, bool drawn);
    /// What tile (i, j) of the layer placed at `p` is kept under, into `key` (its buffer reused).
    static void TileKey(const PictureLayer::Placement& p, int i, int j, std::string& key);
    /// Row `y` of the hidden pixels.
    uint64_t* Row(int y) { return hidden_.data() + static_cast<size_t>(y) * static_cast<size_t>(hiddenWords_); }
    const uint64_t* Row(int y) const { return hidden_.data() + static_cast<size_t>(y) * static_cast<size_t>(hiddenWords_); }
    /// The first row after `y` (before `end`, else `end`) that may differ from the one above it.
    int NextChange(int y, int end) const;
    /// Marks whether row `y` differs from the one above it.
    void LookAtChange(int y);
    /// Marks output pixels x0 to x1 (exclusive) of row of cells `cy` of the row of tiles being planned as hidden.
    void Cover(int cy, int x0, int x1);
    /// Hides what Cover marked, row of cells `cy` over output rows y0[cy] to y1[cy], and forgets it.
    void HideCovered(const int* y0, const int* y1);
    // A tile's columns of cells on screen, column c from output pixel x0[c] to x1[c]:
    // those within the hidden bits, and the words they take.
    struct Columns {
        const int *x0, *x1;
        uint32_t within = 0;
        int w0 = 0, w1 = -1;
    };
    /// Of the columns `shown` (bits), column c from output pixel x0[c] to x1[c].
    Columns ColumnsOf(const int* x0, const int* x1, uint32_t shown) const;
    /// Of `cells` (bits of `c`'s columns) over output rows y0 to y1 (exclusive, showing):
    /// those Hidden tells are, at one pass over the rows.
    uint32_t HiddenCells(const Columns& c, uint32_t cells, int y0, int y1);

    SdlTarget& t_;
    PictureLayer& pictures_;
    DrawCommands scratch_;  // what a tile is drawn from
    int prefetchLeft_ = 0;  // tiles beyond the view that may still be made this frame
    // Which way each layer last scrolled (+1: its right side comes into view), from where it was last frame.
    struct Heading {
        long origin = 0;
        uint64_t frame = 0;
        int towards = 0;
        bool scrolled = false;  // since the frame before
    };
    std::unordered_map<const ArtEntry*, Heading> headings_;
    // A layer's tiles in view but hidden this frame, that may be made ahead (a few).
    static constexpr size_t kHiddenAhead = 64;
    std::vector<std::pair<int, int>> hiddenAhead_;
    // Tiles made together: a baker for each thread.
    struct TileJob {
        int i = 0, j = 0;
        std::string key;
        DrawCommands cmds;
        ArtBaker::Picture pic;
        PictureLayer::BakeSurface into;
    };
    std::vector<std::pair<int, int>> missing_;
    // A layer's tiles that show, found before any is planned.
    struct InView {
        int i = 0, j = 0;
        bool hidden = false;
        TextureCache::Item* item = nullptr;  // as found then
    };
    std::vector<InView> inView_;
    std::string key_;      // a tile's key, its buffer reused
    size_t keysTold_ = 0;  // of Plan's `keys`, written over this frame
    static constexpr size_t kJobsKept = 8;
    std::vector<TileJob> jobs_;
    std::vector<std::vector<TileCopy>> plan_;  // per art draw of the frame
    std::vector<PictureLayer::Placement> placements_;
    std::vector<char> tiled_;
    std::vector<uint64_t> hidden_;  // a bit per output pixel
    // A bit per row of them: clear, the row is as the one above. Most rows are, so
    // what is hidden is told looking at a few rows of a tile, not all of them.
    std::vector<uint64_t> changes_;
    std::vector<uint64_t> cover_;   // a row of them, for HiddenCells
    std::vector<uint64_t> covered_;  // a row of them per row of cells, for Cover
    std::array<std::pair<int, int>, kTile / ArtBaker::kCell> coveredWords_;  // the words Cover set there (first, last)
    int hiddenWords_ = 0, hiddenRows_ = 0;
};

}  // namespace eng
