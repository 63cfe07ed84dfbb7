#include "engine/render/SoftwareCopy.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/SdlTarget.h"

namespace eng {

namespace {

// A see-through pixel over another as SDL blends pixel alpha: each colour
// weighed by the alpha and the rest by 255 - alpha, each product shifted down
// by 8, the alpha weighed by 255 itself. Nothing and all are exact.
inline uint32_t BlendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t k = 255 - a;
    auto lane = [&](int shift, uint32_t weight) {
        return ((((s >> shift) & 255) * weight >> 8) + (((d >> shift) & 255) * k >> 8)) << shift;
    };
    return lane(0, a) | lane(8, a) | lane(16, a) | lane(24, 255);
}

void BlendRow(const uint32_t* s, uint32_t* d, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i ones = _mm_set1_epi16(255);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    for (; i + 4 <= n; i += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i a = _mm_srli_epi32(sp, 24);
        const __m128i none = _mm_cmpeq_epi32(a, zero), all = _mm_cmpeq_epi32(a, full);
        const int noneMask = _mm_movemask_epi8(none), allMask = _mm_movemask_epi8(all);
        if (noneMask == 0xFFFF) continue;  // four clear pixels: nothing to do
        if (allMask == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp);
            continue;
        }
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i a16 = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // a in both halves of each pixel
        const __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
        const __m128i kLo = _mm_xor_si128(aLo, ones), kHi = _mm_xor_si128(aHi, ones);
        const __m128i wLo = _mm_or_si128(aLo, alphaLane), wHi = _mm_or_si128(aHi, alphaLane);
        const __m128i lo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sp, zero), wLo), 8),
                                         _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), kLo), 8));
        const __m128i hi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sp, zero), wHi), 8),
                                         _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), kHi), 8));
        __m128i out = _mm_packus_epi16(lo, hi);
        out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(none, all), out),
                           _mm_or_si128(_mm_and_si128(none, dp), _mm_and_si128(all, sp)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < n; ++i) d[i] = BlendPixel(s[i], d[i]);
}

// A tinted or faded see-through pixel as SDL blends it, step for step (its divisions by 255 included).
// `keepAlpha`: the output has an alpha of its own; without, SDL writes it back as 0.
void TintedRow(const uint32_t* s, uint32_t* d, int n, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma, bool keepAlpha) {
    for (int i = 0; i < n; ++i) {
        const uint32_t sp = s[i];
        const uint32_t sa = (sp >> 24) * ma / 255;
        if (sa == 0) {
            // Nothing added: SDL still writes the pixel back, its alpha mixed the same way.
            if (!keepAlpha) d[i] &= 0x00FFFFFFu;
            continue;
        }
        uint32_t sr = ((sp >> 16) & 255) * mr / 255, sg = ((sp >> 8) & 255) * mg / 255, sb = (sp & 255) * mb / 255;
        if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
        const uint32_t dp = d[i], k = 255 - sa;
        const uint32_t dr = sr + k * ((dp >> 16) & 255) / 255, dg = sg + k * ((dp >> 8) & 255) / 255,
                       db = sb + k * (dp & 255) / 255;
        const uint32_t da = keepAlpha ? sa + k * (dp >> 24) / 255 : 0;
        d[i] = (da << 24) | (dr << 16) | (dg << 8) | db;
    }
}

}  // namespace

bool SoftwareCopy(SdlTarget& t, SDL_Texture* texture, const SDL_Rect& src, int x, int y, Color tint, bool blend) {
    if (!t.software || !t.ownCopies || !texture) return false;
    SDL_Surface* out = t.surface ? t.surface : SDL_GetWindowSurface(t.window);
    if (!out || out->format->BytesPerPixel != 4) return false;
    const Uint32 outFormat = out->format->format;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING) return false;
    const uint32_t mr = ColorByte(tint.r), mg = ColorByte(tint.g), mb = ColorByte(tint.b), ma = ColorByte(tint.a);
    const bool tinted = (mr & mg & mb & ma) != 255;
    if (blend) {
        if (format != SDL_PIXELFORMAT_ARGB8888) return false;
        if (outFormat != SDL_PIXELFORMAT_ARGB8888 && outFormat != SDL_PIXELFORMAT_RGB888) return false;
    } else if (tinted || format != outFormat) {
        return false;  // SDL modulates or converts
    }
    // What is read: the source cut to its texture; where it lands: the output cut to the clip.
    SDL_Rect from = src;
    const SDL_Rect whole{0, 0, tw, th};
    if (!SDL_IntersectRect(&from, &whole, &from)) return true;
    x += from.x - src.x, y += from.y - src.y;
    SDL_Rect area{0, 0, out->w, out->h};
    if (SDL_RenderIsClipEnabled(t.renderer)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(t.renderer, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    }
    const SDL_Rect dst{x, y, from.w, from.h};
    SDL_Rect cut;
    if (!SDL_IntersectRect(&area, &dst, &cut)) return true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    SDL_RenderFlush(t.renderer);  // what is queued goes first
    if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
    const bool keepAlpha = outFormat == SDL_PIXELFORMAT_ARGB8888;
    for (int row = 0; row < cut.h; ++row) {
        const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(pixels) +
                                                          static_cast<ptrdiff_t>(from.y + cut.y - y + row) * pitch) +
                        (from.x + cut.x - x);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(out->pixels) + static_cast<ptrdiff_t>(cut.y + row) * out->pitch) +
                  cut.x;
        if (!blend)
            std::memcpy(d, s, static_cast<size_t>(cut.w) * 4);
        else if (tinted)
            TintedRow(s, d, cut.w, mr, mg, mb, ma, keepAlpha);
        else
            BlendRow(s, d, cut.w);
    }
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    SDL_UnlockTexture(texture);
    ++t.ownCopied;
    return true;
}

}  // namespace eng
