#include "engine/render/SceneryTiles.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "engine/render/ArtPainter.h"
#include "engine/render/SdlTarget.h"
#include "engine/render/SoftwareCopy.h"

namespace eng {

void SceneryTiles::TileKey(const PictureLayer::Placement& p, int i, int j, std::string& key) {
    key = p.key;
    KeyWriter{key}('t')(i)(j);
}

void SceneryTiles::Place(const DrawCommands& cmds, bool on) {
    prefetchLeft_ = 1;
    const auto& arts = cmds.Arts();
    plan_.resize(arts.size());
    tiled_.assign(arts.size(), 0);
    placements_.resize(arts.size());
    const int w = t_.Width(), h = t_.Height();
    hiddenWords_ = (w + 63) / 64, hiddenRows_ = h;
    hidden_.assign(static_cast<size_t>(hiddenWords_) * static_cast<size_t>(std::max(0, h)), 0);
    changes_.assign(static_cast<size_t>(std::max(0, h) + 63) / 64, 0);
    cover_.resize(static_cast<size_t>(hiddenWords_));
    covered_.assign(coveredWords_.size() * static_cast<size_t>(hiddenWords_), 0);
    coveredWords_.fill({0, -1});
    if (!on) return;
    for (size_t k = 0; k < arts.size(); ++k)
        if (pictures_.Place(arts[k], placements_[k]) && placements_[k].tiled) tiled_[k] = 1;
}

void SceneryTiles::Plan(const DrawCommands& cmds, const std::vector<char>& keysOf, std::vector<std::string>& keys) {
    const auto& arts = cmds.Arts();
    keysTold_ = 0;
    // Nearest first: what an opaque tile covers need not be drawn (nor made) behind it.
    for (size_t k = arts.size(); k-- > 0;) {
        if (tiled_[k] != 1) continue;
        plan_[k].clear();
        if (pictures_.EarlierScales() > 0) ChooseScale(arts[k], placements_[k]);
        PlanLayer(arts[k], placements_[k], plan_[k], k < keysOf.size() && keysOf[k] ? &keys : nullptr);
    }
    keys.resize(keysTold_);  // the strings left from last frame were written over, not made again
}

bool SceneryTiles::Draw(const ArtDraw& a, size_t k) {
    if (k >= tiled_.size() || !tiled_[k]) return false;
    if (tiled_[k] == 2) return true;  // the kept view shows it
    SDL_Renderer* r = t_.renderer;
    for (const TileCopy& c : plan_[k]) {
        SDL_Texture* t = c.item->texture;
        const SDL_Rect src{c.src.x, c.src.y, c.src.w, c.src.h}, dst{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
        if (src.w == dst.w && src.h == dst.h ? SoftwareCopy(t_, t, src, dst.x, dst.y, a.tint, c.blend)
                                             : SoftwareCopyStretched(t_, t, src, dst, a.tint, c.blend))
            continue;
        FlushCopies(t_);  // SDL copies this one: after those before it
        SDL_SetTextureColorMod(t, ColorByte(a.tint.r), ColorByte(a.tint.g), ColorByte(a.tint.b));
        SDL_SetTextureAlphaMod(t, ColorByte(a.tint.a));
        SDL_SetTextureBlendMode(t, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, t, &src, &dst);
    }
    return true;
}

void SceneryTiles::ChooseScale(const ArtDraw& a, PictureLayer::Placement& p) {
    // As many as this frame may make are made now; what is still missing decides.
    const int missing = MissingTiles(a, p, &pictures_.RemakeLeft());
    if (missing == 0) return;
    // An earlier scale that has (nearly) all the layer's tiles stands in; otherwise they are made now.
    constexpr int kFewToMake = 2;
    PictureLayer::Placement best;
    int fewest = kFewToMake + 1;
    for (size_t i = 0; i < pictures_.EarlierScales(); ++i) {
        PictureLayer::Placement q;
        if (!pictures_.Place(a, q, static_cast<int>(i)) || !q.tiled) continue;
        const int m = MissingTiles(a, q);
        if (m < fewest) fewest = m, best = std::move(q);
    }
    if (fewest > kFewToMake) return;
    p = std::move(best);
    pictures_.StoodIn(true);
}

int SceneryTiles::MissingTiles(const ArtDraw& a, const PictureLayer::Placement& p, int* make) {
    const long ox = Round(a.origin.x), oy = Round(a.origin.y);
    const Vec2 ratio = p.ratio;
    const float vx0 = (t_.view.x - static_cast<float>(ox)) / ratio.x, vx1 = (t_.view.Right() - static_cast<float>(ox)) / ratio.x;
    const float vy0 = (t_.view.y - static_cast<float>(oy)) / ratio.y, vy1 = (t_.view.Bottom() - static_cast<float>(oy)) / ratio.y;
    const ArtBounds& px = p.pixels;
    const int i0 = std::max(FloorDiv(px.min.x, kTile), FloorDiv(vx0, kTile));
    const int i1 = std::min(FloorDiv(px.max.x, kTile), FloorDiv(vx1, kTile));
    const int j0 = std::max(FloorDiv(px.min.y, kTile), FloorDiv(vy0, kTile));
    const int j1 = std::min(FloorDiv(px.max.y, kTile), FloorDiv(vy1, kTile));
    auto sx = [&](long x) { return static_cast<int>(ox + Round(static_cast<float>(x) * ratio.x)); };
    auto sy = [&](long y) { return static_cast<int>(oy + Round(static_cast<float>(y) * ratio.y)); };
    const PixelRect& v = t_.viewPixels;
    int missing = 0;
    std::vector<std::pair<int, int>>& toMake = missing_;
    toMake.clear();
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const long tx = static_cast<long>(i) * kTile, ty = static_cast<long>(j) * kTile;
            const int a0 = std::max(sx(tx), v.x), b0 = std::max(sy(ty), v.y);
            const int a1 = std::min(sx(tx + kTile), v.x + v.w), b1 = std::min(sy(ty + kTile), v.y + v.h);
            if (a1 <= a0 || b1 <= b0 || Hidden({a0, b0, a1 - a0, b1 - b0})) continue;
            TileKey(p, i, j, key_);
            if (pictures_.Cache().Has(key_)) continue;
            if (make && *make > 0) {
                toMake.emplace_back(i, j);
                --*make;
            } else {
                ++missing;
            }
        }
    if (toMake.size() >= 2 && t_.pool && t_.pool->Helpers() > 0) {
        MakeTogether(a, p, toMake, false);
    } else {
        for (const auto& [i, j] : toMake) Tile(a, p, i, j, false);
    }
    return missing;
}

TextureCache::Item* SceneryTiles::Tile(const ArtDraw& a, const PictureLayer::Placement& p, int i, int j, bool drawn) {
    TileKey(p, i, j, key_);
    if (TextureCache::Item* item = drawn ? pictures_.Cache().Use(key_, t_.frame) : nullptr) {
        ++pictures_.reused;
        return item;
    }
    Paint(a, p, i, j, scratch_);
    const uint64_t before = pictures_.made;
    TextureCache::Item item = pictures_.Make(scratch_, {0, 0, kTile, kTile});
    if (!drawn) pictures_.ahead += pictures_.made - before;
    return KeepTile(key_, item, i, j, drawn);
}

void SceneryTiles::Paint(const ArtDraw& a, const PictureLayer::Placement& p, int i, int j, DrawCommands& into) {
    into.Clear();
    ArtDrawState st;
    st.transform = Affine::Translate({static_cast<float>(-i * kTile), static_cast<float>(-j * kTile)}) * Affine::Scale(p.bake);
    ArtBounds cull;
    cull.Add({-2, -2});
    cull.Add({kTile + 2.0f, kTile + 2.0f});
    st.cull = &cull;
    ArtPainter(into).Draw(*a.entry, st);
}

TextureCache::Item* SceneryTiles::KeepTile(const std::string& key, TextureCache::Item item, int i, int j, bool drawn) {
    item.x += i * kTile, item.y += j * kTile;
    // One made ahead is not on screen yet: it may go before those that are.
    item.drawnAt = drawn ? t_.frame : t_.frame - 1;
    return &pictures_.Cache().Put(key, item);
}

void SceneryTiles::MakeTogether(const ArtDraw& a, const PictureLayer::Placement& p, const std::vector<std::pair<int, int>>& tiles,
                                bool drawn) {
    const PixelRect area{0, 0, kTile, kTile};
    size_t n = 0;
    for (const auto& [i, j] : tiles) {
        if (n == jobs_.size()) jobs_.emplace_back();
        TileJob& job = jobs_[n];
        Paint(a, p, i, j, job.cmds);
        TileKey(p, i, j, job.key);
        if (!pictures_.BakesApart(job.cmds, area)) {
            const uint64_t before = pictures_.made;
            KeepTile(job.key, pictures_.Make(job.cmds, area), i, j, drawn);
            if (drawn) --pictures_.reused;  // as below
            else pictures_.ahead += pictures_.made - before;
            continue;
        }
        job.i = i, job.j = j;
        // Into surfaces taken here: the helpers ask SDL for nothing.
        job.pic = {};
        job.into = pictures_.TakeBakeSurface(kTile, kTile);
        job.pic.surface = job.into.view;
        ++n;
    }
    t_.pool->RunOnThreads(static_cast<int>(n), [&](int k, int thread) {
        TileJob& job = jobs_[static_cast<size_t>(k)];
        if (job.pic.surface) job.pic = t_.threadBakers[static_cast<size_t>(thread)]->BakeInto(job.cmds, area, job.pic.surface);
    });
    for (size_t k = 0; k < n; ++k) {
        TileJob& job = jobs_[k];
        KeepTile(job.key, pictures_.FromBaked(area, job.pic, job.into), job.i, job.j, drawn);
        job.pic = {}, job.into = {};
        // Drawn: the plan finds it next as it finds any kept tile, which is no reuse.
        if (drawn) --pictures_.reused;
        else ++pictures_.ahead;
    }
    // A cut's whole screen of jobs is not kept for the few tiles of a usual frame.
    if (jobs_.size() > kJobsKept) jobs_.resize(kJobsKept);
}

void SceneryTiles::PlanLayer(const ArtDraw& a, const PictureLayer::Placement& p, std::vector<TileCopy>& out,
                            std::vector<std::string>* keys) {
    constexpr int C = ArtBaker::kCell, N = kTile / ArtBaker::kCell, W = ArtBaker::kCellsAcross;
    static_assert(C * N == kTile && N <= W, "a tile tells its coverage for every cell");
    // Row `cy` of a tile's cell mask, a bit a column.
    auto cellRow = [](uint64_t cells, int cy) { return static_cast<uint32_t>(cells >> (cy * W)) & ((1u << N) - 1); };
    // All tiles hang from one whole pixel, so they meet without seams.
    const long ox = Round(a.origin.x), oy = Round(a.origin.y);
    const Vec2 ratio = p.ratio;
    const bool stretched = std::fabs(ratio.x - 1) > 1e-6f || std::fabs(ratio.y - 1) > 1e-6f;
    auto sx = [&](long x) { return static_cast<int>(ox + (stretched ? Round(static_cast<float>(x) * ratio.x) : x)); };
    auto sy = [&](long y) { return static_cast<int>(oy + (stretched ? Round(static_cast<float>(y) * ratio.y) : y)); };
    const PixelRect& v = t_.viewPixels;
    auto onScreen = [&](long x0, long y0, long x1, long y1) {
        // Layer pixels to output pixels, cut to the view.
        const int a0 = std::max(sx(x0), v.x), b0 = std::max(sy(y0), v.y);
        const int a1 = std::min(sx(x1), v.x + v.w), b1 = std::min(sy(y1), v.y + v.h);
        return PixelRect{a0, b0, std::max(0, a1 - a0), std::max(0, b1 - b0)};
    };
    const float vx0 = (t_.view.x - static_cast<float>(ox)) / ratio.x, vx1 = (t_.view.Right() - static_cast<float>(ox)) / ratio.x;
    const float vy0 = (t_.view.y - static_cast<float>(oy)) / ratio.y, vy1 = (t_.view.Bottom() - static_cast<float>(oy)) / ratio.y;
    const ArtBounds& px = p.pixels;
    const int li0 = FloorDiv(px.min.x, kTile), li1 = FloorDiv(px.max.x, kTile);
    const int lj0 = FloorDiv(px.min.y, kTile), lj1 = FloorDiv(px.max.y, kTile);
    const int i0 = std::max(li0, FloorDiv(vx0, kTile)), i1 = std::min(li1, FloorDiv(vx1, kTile));
    const int j0 = std::max(lj0, FloorDiv(vy0, kTile)), j1 = std::min(lj1, FloorDiv(vy1, kTile));
    const bool occludes = ColorByte(a.tint.a) == 255;
    // Where the rows of cells of the tiles at layer pixel `ty` lie on screen, cut to the view.
    auto cellRows = [&](long ty, std::array<int, N>& top, std::array<int, N>& bottom) {
        for (int c = 0; c < N; ++c) top[c] = std::max(sy(ty + c * C), v.y), bottom[c] = std::min(sy(ty + (c + 1) * C), v.y + v.h);
    };

    struct Run {
        int c0, c1;
        bool blend;
        bool operator==(const Run&) const = default;
    };
    // A row of cells' runs: at most one a cell.
    struct Runs {
        std::array<Run, N> run;
        int n = 0;
        bool operator==(const Runs& o) const { return std::equal(run.begin(), run.begin() + n, o.run.begin(), o.run.begin() + o.n); }
    };
    // Which way the layer scrolls, and whether it did since last frame.
    Heading& h = headings_[a.entry];
    if (h.frame != t_.frame) {  // the art's first draw this frame says
        h.scrolled = h.frame + 1 == t_.frame && h.origin != ox;
        if (h.scrolled) h.towards = ox < h.origin ? 1 : -1;  // moving left: the right side comes in
        h.origin = ox, h.frame = t_.frame;
    }
    // Tiles behind nearer scenery show through its gaps as they scroll past; at a
    // settled scale they are kept while in view and made ahead if they are not.
    const bool behind = h.scrolled && p.current && pictures_.EarlierScales() == 0;

    // Each tile that shows is looked up once, in the order they are planned; tiles
    // of one layer never overlap, so what hides them is known before any is planned.
    inView_.clear();
    missing_.clear();
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const long tx = static_cast<long>(i) * kTile, ty = static_cast<long>(j) * kTile;
            const PixelRect whole = onScreen(tx, ty, tx + kTile, ty + kTile);
            if (whole.w <= 0 || whole.h <= 0) continue;
            const bool hidden = Hidden(whole);
            if (hidden && !behind) continue;
            TileKey(p, i, j, key_);
            TextureCache::Item* item = pictures_.Cache().Use(key_, t_.frame);
            if (!item && !hidden) missing_.emplace_back(i, j);
            if (!item && hidden && hiddenAhead_.size() < kHiddenAhead) hiddenAhead_.push_back({i, j});
            inView_.push_back({i, j, hidden, item});
        }
    // The missing ones are made first, side by side.
    if (missing_.size() >= 2 && t_.pool && t_.pool->Helpers() > 0) MakeTogether(a, p, missing_, true);

    // Once one was missing (and is made now), the tiles after it are looked up
    // again as they are planned: the cache keeps them in the order they are
    // drawn, which decides what it gives back first.
    bool again = false;
    Runs runs, last;
    uint64_t shownRows = 0;  // rows of tiles with something copied
    // What opaque tiles hide is gathered a row of tiles at a time, as they share
    // their rows of cells, and hidden once the row is planned: no tile of the
    // layer lies behind another.
    int rowOfTiles = j0;
    auto hideCovered = [&] {
        std::array<int, N> top, bottom;
        cellRows(static_cast<long>(rowOfTiles) * kTile, top, bottom);
        HideCovered(top.data(), bottom.data());
    };
    for (const InView& f : inView_) {
        const long tx = static_cast<long>(f.i) * kTile, ty = static_cast<long>(f.j) * kTile;
        if (f.j != rowOfTiles) hideCovered(), rowOfTiles = f.j;
        if (f.hidden) {
            if (again) TileKey(p, f.i, f.j, key_), pictures_.Cache().Use(key_, t_.frame);
            continue;
        }
        const TextureCache::Item* item = f.item;
        if (item && !again) {
            ++pictures_.reused;
        } else {
            item = Tile(a, p, f.i, f.j, true);
            again = true;
        }
        if (keys) {
            if (keysTold_ == keys->size()) keys->emplace_back();
            TileKey(p, f.i, f.j, (*keys)[keysTold_++]);
        }
        if (!item->texture) continue;
        // The tile's columns and rows of cells on screen, cut to the view.
        std::array<int, N> left, right, top, bottom;
        uint32_t columns = 0;  // those that show
        for (int c = 0; c < N; ++c) {
            left[c] = std::max(sx(tx + c * C), v.x), right[c] = std::min(sx(tx + (c + 1) * C), v.x + v.w);
            if (right[c] > left[c]) columns |= 1u << c;
        }
        cellRows(ty, top, bottom);
        const Columns spans = ColumnsOf(left.data(), right.data(), columns);
        // Per row of cells, runs of cells to copy: an empty cell cuts a run, and
        // so does a change between opaque and see-through; a hidden one or one
        // off screen may join a run (what it leaves is covered later or clipped).
        size_t firstOfRows = out.size();
        last.n = 0;
        for (int cy = 0; cy < N; ++cy) {
            const uint32_t empty = cellRow(item->emptyCells, cy), opaque = cellRow(item->opaqueCells, cy);
            const uint32_t seen = bottom[cy] > top[cy] ? columns : 0;
            const uint32_t hidden = HiddenCells(spans, seen & ~empty, top[cy], bottom[cy]);
            runs.n = 0;
            int start = -1, end = -1;
            bool blend = false;
            auto close = [&] {
                if (start >= 0) runs.run[static_cast<size_t>(runs.n++)] = {start, end, blend};
                start = end = -1;
                blend = false;
            };
            for (int cx = 0; cx < N; ++cx) {
                const uint32_t bit = 1u << cx;
                if (seen & empty & bit) {
                    close();
                    continue;
                }
                if (!(seen & bit) || (hidden & bit)) continue;  // may join a run
                // Opaque cells are copied, see-through ones blended (several times dearer): apart.
                const bool partial = !(opaque & bit);
                if (start >= 0 && partial != blend) close();
                if (start < 0) start = cx, blend = partial;
                end = cx;
            }
            close();
            if (runs.n > 0 && runs == last) {
                // The same runs as the row above: make those copies taller.
                for (size_t k = firstOfRows; k < out.size(); ++k) out[k].src.h += C;
                continue;
            }
            firstOfRows = out.size();
            last = runs;
            for (int r = 0; r < runs.n; ++r) {
                const Run& run = runs.run[static_cast<size_t>(r)];
                TileCopy c;
                c.item = item;
                c.blend = run.blend;
                c.src = {run.c0 * C, cy * C, (run.c1 - run.c0 + 1) * C, C};
                out.push_back(c);
            }
        }
        // Copies' places on screen, now that their heights are known.
        if (!out.empty() && out.back().item == item) shownRows |= 1ull << std::min(63, f.j - j0);
        for (size_t k = out.size(); k-- > 0 && out[k].item == item;) {
            TileCopy& c = out[k];
            const int x0 = sx(tx + c.src.x), y0 = sy(ty + c.src.y);
            c.dst = {x0, y0, sx(tx + c.src.x + c.src.w) - x0, sy(ty + c.src.y + c.src.h) - y0};
            // From tile pixels to the kept part's.
            c.src.x -= static_cast<int>(item->x - tx), c.src.y -= static_cast<int>(item->y - ty);
        }
        if (!occludes) continue;
        for (int cy = 0; cy < N; ++cy) {
            // Runs of opaque cells hide what lies behind them.
            const uint32_t opaque = cellRow(item->opaqueCells, cy);
            if (bottom[cy] <= top[cy]) continue;
            for (int cx = 0; cx < N; ++cx) {
                if (!(opaque & (1u << cx))) continue;
                int ex = cx;
                while (ex + 1 < N && (opaque & (1u << (ex + 1)))) ++ex;
                Cover(cy, left[cx], right[ex]);
                cx = ex;
            }
        }
    }
    hideCovered();
    // The street scrolls sideways: the tiles about to come into view beside the
    // rows that show are made ahead, a few a frame, so scrolling does not stall.
    // Only on the side it scrolls towards: the other side's were just shown, and are kept or not needed.
    auto ahead = [&](int i, int j) {
        if (prefetchLeft_ <= 0 || !p.current) return;
        TileKey(p, i, j, key_);
        if (pictures_.Cache().Has(key_)) return;
        Tile(a, p, i, j, false);
        --prefetchLeft_;
    };
    for (int j = j0; j <= j1 && prefetchLeft_ > 0 && p.current; ++j) {
        if (!(shownRows & (1ull << std::min(63, j - j0)))) continue;
        for (int i : {i0 - 1, i1 + 1})
            if (i >= li0 && i <= li1 && (h.towards == 0 || (i > i1) == (h.towards > 0))) ahead(i, j);
    }
    for (const auto& [i, j] : hiddenAhead_) ahead(i, j);
    hiddenAhead_.clear();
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
    // Whether all its bits are set in `row`.
    bool AllSet(const uint64_t* row) const {
        if ((row[w0] & m0) != m0 || (row[w1] & m1) != m1) return false;
        for (int w = w0 + 1; w < w1; ++w)
            if (row[w] != ~0ull) return false;
        return true;
    }
};

}  // namespace

bool SceneryTiles::Hidden(const PixelRect& r) const {
    if (r.w <= 0 || r.h <= 0) return true;
    if (r.x < 0 || r.y < 0 || r.x + r.w > hiddenWords_ * 64 || r.y + r.h > hiddenRows_) return false;
    const BitSpan span(r.x, r.x + r.w);
    for (int y = r.y, end = r.y + r.h; y < end; y = NextChange(y, end))
        if (!span.AllSet(Row(y))) return false;
    return true;
}

int SceneryTiles::NextChange(int y, int end) const {
    for (int r = y + 1; r < end;) {
        if (const uint64_t bits = changes_[static_cast<size_t>(r / 64)] >> (r % 64)) return std::min(end, r + std::countr_zero(bits));
        r = (r / 64 + 1) * 64;
    }
    return end;
}

void SceneryTiles::LookAtChange(int y) {
    if (y <= 0 || y >= hiddenRows_) return;
    const uint64_t bit = 1ull << (y % 64);
    uint64_t& word = changes_[static_cast<size_t>(y / 64)];
    if (std::equal(Row(y), Row(y) + hiddenWords_, Row(y - 1))) word &= ~bit;
    else word |= bit;
}

SceneryTiles::Columns SceneryTiles::ColumnsOf(const int* x0, const int* x1, uint32_t shown) const {
    // What Hidden tells of each cell: past the bits, nothing is hidden.
    Columns c{x0, x1};
    const int end = hiddenWords_ * 64;
    int lo = end, hi = 0;
    for (uint32_t rest = shown; rest; rest &= rest - 1) {
        const int k = std::countr_zero(rest);
        if (x0[k] < 0 || x1[k] > end) continue;
        c.within |= 1u << k;
        lo = std::min(lo, x0[k]), hi = std::max(hi, x1[k]);
    }
    if (c.within) c.w0 = lo / 64, c.w1 = (hi - 1) / 64;
    return c;
}

uint32_t SceneryTiles::HiddenCells(const Columns& c, uint32_t cells, int y0, int y1) {
    cells &= c.within;
    if (!cells || y0 < 0 || y1 > hiddenRows_) return 0;
    // The pixels hidden in every one of the rows, word by word: once none are, no cell is.
    const uint64_t* row = Row(y0);
    uint64_t any = 0;
    for (int w = c.w0; w <= c.w1; ++w) any |= cover_[static_cast<size_t>(w)] = row[w];
    for (int y = NextChange(y0, y1); y < y1 && any; y = NextChange(y, y1)) {
        row = Row(y);
        any = 0;
        for (int w = c.w0; w <= c.w1; ++w) any |= cover_[static_cast<size_t>(w)] &= row[w];
    }
    if (!any) return 0;
    uint32_t hidden = 0;
    for (uint32_t rest = cells; rest; rest &= rest - 1) {
        const int k = std::countr_zero(rest);
        if (BitSpan(c.x0[k], c.x1[k]).AllSet(cover_.data())) hidden |= 1u << k;
    }
    return hidden;
}

void SceneryTiles::Cover(int cy, int x0, int x1) {
    x0 = std::max(0, x0), x1 = std::min(hiddenWords_ * 64, x1);
    if (x1 <= x0) return;
    const BitSpan span(x0, x1);
    uint64_t* row = covered_.data() + static_cast<size_t>(cy) * static_cast<size_t>(hiddenWords_);
    row[span.w0] |= span.m0;
    row[span.w1] |= span.m1;
    for (int w = span.w0 + 1; w < span.w1; ++w) row[w] = ~0ull;
    auto& [w0, w1] = coveredWords_[static_cast<size_t>(cy)];
    if (w0 > w1) w0 = span.w0, w1 = span.w1;
    else w0 = std::min(w0, span.w0), w1 = std::max(w1, span.w1);
}

void SceneryTiles::HideCovered(const int* y0, const int* y1) {
    for (size_t cy = 0; cy < coveredWords_.size(); ++cy) {
        auto& [w0, w1] = coveredWords_[cy];
        if (w0 > w1) continue;
        uint64_t* mask = covered_.data() + cy * static_cast<size_t>(hiddenWords_);
        const int top = std::max(0, y0[cy]), bottom = std::min(hiddenRows_, y1[cy]);
        for (int y = top; y < bottom; ++y) {
            uint64_t* row = Row(y);
            for (int w = w0; w <= w1; ++w) row[w] |= mask[w];
        }
        // Rows alike before are alike still; those at the edges may not be, and
        // those that differed may have become alike.
        if (top < bottom) {
            for (int y = top; y < bottom; y = NextChange(y, bottom)) LookAtChange(y);
            LookAtChange(bottom);
        }
        std::fill(mask + w0, mask + w1 + 1, 0);
        w0 = 0, w1 = -1;
    }
}

}  // namespace eng
