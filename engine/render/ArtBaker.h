#pragma once
// Draws prepared commands into a picture of their own: an ARGB surface
// covering a given area, its triangles filled by TriangleRaster pixel for
// pixel as SDL's software renderer fills the frame, its texts by SDL. Blending
// onto a clear surface leaves premultiplied colours;
// the baker turns them back to straight alpha, so the picture blended onto a
// frame gives what the triangles drawn there would have. It also says whether
// the picture came out wholly opaque (it can then be copied without blending)
// or empty (nothing to keep).

#include <cstdint>
#include <vector>

#include "engine/render/Art.h"
#include "engine/render/DrawCommands.h"
#include "engine/render/TriangleRaster.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;

namespace eng {

class SdlFonts;
class WorkerPool;

/// A rectangle of whole pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class ArtBaker {
public:
    /// Side of the cells a picture's coverage is told for, pixels.
    static constexpr int kCell = 16;
    /// Cells along each side told for; larger pictures tell none.
    static constexpr int kCellsAcross = 8;

    struct Picture {
        SDL_Surface* surface = nullptr;  ///< ARGB8888, straight alpha; the caller frees it; nullptr when empty
        bool opaque = false;             ///< every pixel fully covered
        bool empty = true;               ///< no pixel covered at all
        /// For pictures of at most kCellsAcross cells a side: bit (row * 8 + column)
        /// is set for a cell whose pixels are all covered, or all clear.
        uint64_t opaqueCells = 0, emptyCells = 0;
    };

    /// Pictures of at least this many pixels (and no texts) are made in bands of rows, side by side.
    static constexpr int kBandPixels = 32 * 1024;
    /// ... or half as many, with at least this many pixels a triangle.
    static constexpr int kPixelsPerTriangle = 64;
    /// Most bands a picture is cut into.
    static constexpr int kMostBands = 8;

    explicit ArtBaker(SdlFonts& fonts);
    ~ArtBaker();

    /// Threads that fill big pictures' bands beside the caller's (nullptr: the caller fills all).
    /// The pixels come out the same either way.
    void SetPool(WorkerPool* pool) { pool_ = pool; }

    /// Whether `cmds` baked into a w x h picture are filled in bands, side by side on the pool's threads.
    bool InBands(const DrawCommands& cmds, int w, int h) const;

    /// Output-pixel bounds of the triangles and texts of `cmds` (texts as the fonts measure them).
    ArtBounds Bounds(const DrawCommands& cmds);
    /// `cmds` drawn with `area`'s top-left corner at the picture's (0, 0). Clips are ignored.
    Picture Bake(const DrawCommands& cmds, const PixelRect& area);
    /// The same, into `into`: clear ARGB8888 pixels of `area`'s size, which stay the caller's.
    Picture BakeInto(const DrawCommands& cmds, const PixelRect& area, SDL_Surface* into);

    /// Mesh vertices as SDL takes them, moved by `offset` pixels. `software`: put on
    /// whole pixels, rounded down, as SDL's rasteriser would for positive ones (it
    /// rounds towards zero); then a picture drawn anywhere, a tile's edge included,
    /// is filled as it would be on the frame.
    static void ToSdl(const Mesh& mesh, Vec2 offset, std::vector<SDL_Vertex>& out, bool software = true);
    /// Triangles `from` .. `to` (mesh indices) of `vertices`. With `software`, opaque
    /// runs are filled without blending: SDL's rasteriser then writes pixels
    /// instead of mixing them, several times faster.
    static void FillTriangles(SDL_Renderer* r, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                              size_t from, size_t to, bool software);

private:
    /// What straightening a band of rows found (see Picture).
    struct Look {
        bool opaque = true, empty = true;
        uint64_t opaqueCells = ~0ull, emptyCells = ~0ull;
    };
    /// How many triangles from index `t` (before `end`) make a fan of one colour.
    size_t FanAt(const std::vector<int>& idx, size_t t, size_t end) const;
    /// The steps of `cmds` into `raster`; texts through `texts` when given.
    void FillSteps(const DrawCommands& cmds, TriangleRaster& raster, std::vector<TriangleRaster::Vertex>& rim,
                   SDL_Renderer* texts, Vec2 offset);
    /// Rows y0 .. y1 - 1 of `s` from premultiplied to straight alpha.
    static Look Straighten(SDL_Surface* s, int y0, int y1, bool cells);

    SdlFonts& fonts_;
    WorkerPool* pool_ = nullptr;
    std::vector<TriangleRaster::Vertex> verts_;               // a bake's vertices on whole pixels, reused
    std::vector<std::vector<TriangleRaster::Vertex>> rims_;  // each band's fan rim, reused
};

}  // namespace eng
