#pragma once
// Straight copies into the software frame, made here instead of by SDL: its
// copy loops write past the cache (the next blend onto those pixels then reads
// memory), and it blends one pixel at a time behind a queue. Each copy gives
// the pixels SDL's software renderer gives, to the bit (its x86 paths), so a
// frame is the same whoever copied it.
//
// Copies wait in the target's queue until FlushCopies, which carries a run of
// them out in bands of output rows, side by side on the target's helper
// threads: each band takes every copy in order, so every pixel sees the same
// copies in the same order as one after another would give. Whatever else
// draws into the frame or reads it (SDL, the kept view) flushes first.
//
// A copy of a picture still being baked waits in the queue as a place of its
// own; the flush first has the pictures finished and their copies put there.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/WorkerPool.h"

#include "engine/render/Affine.h"
#include "engine/render/Color.h"

namespace eng {

struct SdlTarget;

/// A copy waiting to be carried out: where it reads and which output pixels it writes.
struct QueuedCopy {
    enum class Kind : uint8_t { Straight, Blend, Tinted, Mapped, Later };
    Kind kind = Kind::Straight;
    bool keepAlpha = false;      ///< Tinted and Mapped: the output has an alpha of its own
    bool straight = false;       ///< Mapped: each pixel copied as it is, not blended
    uint8_t tint[4] = {};        ///< Tinted and Mapped (all 255: none)
    const uint8_t* src = nullptr;
    int srcPitch = 0;
    SDL_Rect cut{};              ///< output pixels it may write
    int sx = 0, sy = 0;          ///< the source pixel at cut's top-left corner (not Mapped); Later: its number
    int w = 0, h = 0;            ///< Mapped: the source's size
    double ia = 0, ib = 0, ic = 0, id = 0, itx = 0, ity = 0;  ///< Mapped: output to source
};

/// Copies handed over by StartCopies, carried out in bands on the helpers while drawing goes on.
struct CopiesUnderWay {
    struct Band : WorkerPool::Task {
        CopiesUnderWay* batch = nullptr;
        int y0 = 0, y1 = 0;
    };
    std::vector<QueuedCopy> copies;
    SDL_Surface* out = nullptr;
    std::array<Band, 16> bands;
    int count = 0;  ///< bands posted (none: nothing under way)
};

/// The copies queued, and the frame they go into.
struct CopyQueue {
    std::vector<QueuedCopy> copies;
    SDL_Surface* out = nullptr;
    long pixels = 0;  ///< output pixels the queued copies cover
    int later = 0;    ///< copies of pictures still being baked among them
    /// Puts the copies of pictures still being baked in their places (their owner's).
    std::function<void()> resolveLater;
    CopiesUnderWay underWay;
};

/// Copies `src` of the streaming texture `texture`, unstretched, with its top-left
/// corner at (`x`, `y`) output pixels, into the software frame, cut to the
/// renderer's clip: blended by its pixels' alpha (`blend`) and by `tint`, or straight.
/// False, with nothing drawn, when it is not ours to copy (not software, own copies
/// switched off, a format or a tint SDL would treat otherwise): SDL copies it then.
bool SoftwareCopy(SdlTarget& target, SDL_Texture* texture, const SDL_Rect& src, int x, int y, Color tint, bool blend);

/// Copies the whole see-through streaming texture `texture`, turned or stretched:
/// `to` takes its pixels' coordinates to the output's. Each output pixel takes the
/// picture's pixel its centre falls in (as SDL's own turned copy does), blended by
/// its alpha and by `tint`. False when it is not ours to copy.
bool SoftwareCopyMapped(SdlTarget& target, SDL_Texture* texture, const Affine& to, Color tint);

/// Queues the place of copy number `number` of a picture still being baked:
/// CopyQueue::resolveLater puts it there, before the copies after it are carried out.
void QueueLater(SdlTarget& target, int number);

/// Copies `src` of the streaming texture `texture` stretched onto exactly the
/// output pixels of `dst` (each takes the source pixel its centre falls in),
/// cut to the clip: blended by its pixels' alpha (`blend`) and by `tint`, or
/// straight. False, with nothing drawn, when it is not ours to copy.
bool SoftwareCopyStretched(SdlTarget& target, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, Color tint,
                           bool blend);

/// Hands the copies queued so far to the target's helpers, when they are many
/// and none are under way already: drawing goes on meanwhile, and the next
/// flush waits for them before carrying out what was queued after.
void StartCopies(SdlTarget& target);

/// Carries out the queued copies (nothing when none waits).
void FlushCopies(SdlTarget& target);

}  // namespace eng
