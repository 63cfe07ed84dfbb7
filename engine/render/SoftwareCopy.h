#pragma once
// Straight copies into the software frame, made here instead of by SDL: its
// copy loops write past the cache (the next blend onto those pixels then reads
// memory), and it blends one pixel at a time behind a queue. Each copy gives
// the pixels SDL's software renderer gives, to the bit (its x86 paths), so a
// frame is the same whoever copied it.

#include <SDL.h>

#include "engine/render/Affine.h"
#include "engine/render/Color.h"

namespace eng {

struct SdlTarget;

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

}  // namespace eng
