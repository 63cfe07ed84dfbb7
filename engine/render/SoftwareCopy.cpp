#include "engine/render/SoftwareCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "engine/render/PixelBlend.h"
#include "engine/render/SdlTarget.h"

namespace eng {

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// Eight at a time where the processor has AVX2: the same arithmetic, each 128-bit half as below.
__attribute__((target("avx2"))) int BlendRowAvx2(const uint32_t* s, uint32_t* d, int n) {
    int i = 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i ones = _mm256_set1_epi16(255);
    const __m256i alphaLane = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    for (; i + 8 <= n; i += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i a = _mm256_srli_epi32(sp, 24);
        const __m256i none = _mm256_cmpeq_epi32(a, zero), all = _mm256_cmpeq_epi32(a, full);
        const int noneMask = _mm256_movemask_epi8(none), allMask = _mm256_movemask_epi8(all);
        if (noneMask == -1) continue;  // eight clear pixels: nothing to do
        if (allMask == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sp);
            continue;
        }
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i a16 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i aLo = _mm256_unpacklo_epi32(a16, a16), aHi = _mm256_unpackhi_epi32(a16, a16);
        const __m256i kLo = _mm256_xor_si256(aLo, ones), kHi = _mm256_xor_si256(aHi, ones);
        const __m256i wLo = _mm256_or_si256(aLo, alphaLane), wHi = _mm256_or_si256(aHi, alphaLane);
        const __m256i lo = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sp, zero), wLo), 8),
                                            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dp, zero), kLo), 8));
        const __m256i hi = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sp, zero), wHi), 8),
                                            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dp, zero), kHi), 8));
        __m256i out = _mm256_packus_epi16(lo, hi);
        out = _mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(none, all), out),
                              _mm256_or_si256(_mm256_and_si256(none, dp), _mm256_and_si256(all, sp)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
    }
    return i;
}

bool HasAvx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}
#endif

void BlendRow(const uint32_t* s, uint32_t* d, int n) {
    int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx2()) i = BlendRowAvx2(s, d, n);
#endif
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
struct Tint {
    uint32_t r, g, b, a;
    bool keepAlpha;

    uint32_t Over(uint32_t sp, uint32_t dp) const {
        const uint32_t sa = (sp >> 24) * a / 255;
        // Nothing added: SDL still writes the pixel back, its alpha mixed the same way.
        if (sa == 0) return keepAlpha ? dp : dp & 0x00FFFFFFu;
        uint32_t sr = ((sp >> 16) & 255) * r / 255, sg = ((sp >> 8) & 255) * g / 255, sb = (sp & 255) * b / 255;
        if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
        const uint32_t k = 255 - sa;
        const uint32_t dr = sr + k * ((dp >> 16) & 255) / 255, dg = sg + k * ((dp >> 8) & 255) / 255,
                       db = sb + k * (dp & 255) / 255;
        const uint32_t da = keepAlpha ? sa + k * (dp >> 24) / 255 : 0;
        return (da << 24) | (dr << 16) | (dg << 8) | db;
    }
    bool None() const { return (r & g & b & a) == 255; }
};

// The frame copies go into: its pixels, and the part of it the renderer's clip leaves.
struct Output {
    SDL_Surface* surface = nullptr;
    SDL_Rect area{};
    bool empty = false;  // the clip leaves nothing

    // False when the frame is not one SoftwareCopy writes into.
    bool Open(SdlTarget& t) {
        if (!t.software || !t.ownCopies) return false;
        surface = t.surface ? t.surface : SDL_GetWindowSurface(t.window);
        if (!surface || surface->format->BytesPerPixel != 4) return false;
        area = {0, 0, surface->w, surface->h};
        if (SDL_RenderIsClipEnabled(t.renderer)) {
            SDL_Rect clip;
            SDL_RenderGetClipRect(t.renderer, &clip);
            empty = !SDL_IntersectRect(&area, &clip, &area);
        }
        return true;
    }
    Uint32 Format() const { return surface->format->format; }
    bool Blends() const { return Format() == SDL_PIXELFORMAT_ARGB8888 || Format() == SDL_PIXELFORMAT_RGB888; }
};

// A streaming texture's pixels, for a queued copy to read. A software
// texture's pixels stay where they are while it lives, and a picture drawn
// this frame is not given back before the frame ends.
bool SourceOf(SDL_Texture* texture, QueuedCopy& c) {
    void* p = nullptr;
    if (SDL_LockTexture(texture, nullptr, &p, &c.srcPitch) != 0) return false;
    c.src = static_cast<const uint8_t*>(p);
    SDL_UnlockTexture(texture);
    return true;
}

// Into the queue; what SDL had queued goes first (nothing of SDL's is queued while copies wait).
void Enqueue(SdlTarget& t, SDL_Surface* out, const QueuedCopy& c) {
    CopyQueue& q = t.copies;
    if (q.copies.empty()) SDL_RenderFlush(t.renderer);
    q.out = out;
    q.pixels += static_cast<long>(c.cut.w) * c.cut.h;
    q.copies.push_back(c);
    ++t.ownCopied;
}

uint32_t* OutRow(SDL_Surface* out, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<Uint8*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch);
}
const uint32_t* SrcRow(const QueuedCopy& c, int y) {
    return reinterpret_cast<const uint32_t*>(c.src + static_cast<ptrdiff_t>(y) * c.srcPitch);
}

// Rows y0 .. y1 - 1 of a stretched copy that is not turned: each output pixel
// takes the picture's pixel the mapped copy would, but every row reads the same
// columns, worked out once, and a row without a tint is blended eight at a time.
// False when the columns that land are not one run (then pixel by pixel it is).
bool CarryOutStretched(const QueuedCopy& c, const Tint& mod, SDL_Surface* out, int y0, int y1) {
    thread_local std::vector<int> cols;
    thread_local std::vector<uint32_t> row;
    const int x0 = c.cut.x, n = c.cut.w;
    // The mapping's column for each output column, as the pixel-by-pixel loop
    // works it out (the turn's terms are zeros, so any row gives the same).
    const double px = x0 + 0.5, py0 = y0 + 0.5;
    const double u0 = c.ia * px + c.ic * py0 + c.itx;
    cols.resize(static_cast<size_t>(n));
    int first = n, last = -1;
    for (int k = 0; k < n; ++k) {
        const double u = u0 + c.ia * k;
        const bool in = u >= 0 && u < c.w;
        cols[static_cast<size_t>(k)] = in ? static_cast<int>(u) : -1;
        if (in) first = std::min(first, k), last = k;
    }
    if (last < 0) return true;  // no column lands
    for (int k = first; k <= last; ++k)
        if (cols[static_cast<size_t>(k)] < 0) return false;
    const int run = last - first + 1;
    row.resize(static_cast<size_t>(run));
    const bool plain = mod.None();
    for (int y = y0; y < y1; ++y) {
        const double v = c.ib * px + c.id * (y + 0.5) + c.ity;  // the row's v0: every column steps it by zero
        if (!(v >= 0 && v < c.h)) continue;
        const uint32_t* s = SrcRow(c, static_cast<int>(v));
        uint32_t* d = OutRow(out, y) + x0 + first;
        const int* col = cols.data() + first;
        if (c.straight) {
            for (int k = 0; k < run; ++k) d[k] = s[col[k]];
        } else if (plain) {
            for (int k = 0; k < run; ++k) row[static_cast<size_t>(k)] = s[col[k]];
            BlendRow(row.data(), d, run);
        } else {
            for (int k = 0; k < run; ++k) d[k] = mod.Over(s[col[k]], d[k]);
        }
    }
    return true;
}

// Rows y0 .. y1 - 1 of one copy.
void CarryOut(const QueuedCopy& c, SDL_Surface* out, int y0, int y1) {
    const Tint mod{c.tint[0], c.tint[1], c.tint[2], c.tint[3], c.keepAlpha};
    y0 = std::max(y0, c.cut.y), y1 = std::min(y1, c.cut.y + c.cut.h);
    if (y0 >= y1) return;
    if (c.kind == QueuedCopy::Kind::Mapped && c.ib == 0 && c.ic == 0 && CarryOutStretched(c, mod, out, y0, y1)) return;
    for (int y = y0; y < y1; ++y) {
        uint32_t* d = OutRow(out, y);
        if (c.kind == QueuedCopy::Kind::Mapped) {
            // Each output pixel's centre, mapped back, picks the picture's pixel it falls in.
            const int x0 = c.cut.x, x1 = c.cut.x + c.cut.w;
            const bool plain = mod.None();
            const double px = x0 + 0.5, py = y + 0.5;
            const double u0 = c.ia * px + c.ic * py + c.itx, v0 = c.ib * px + c.id * py + c.ity;
            for (int x = x0; x < x1; ++x) {
                const double u = u0 + c.ia * (x - x0), v = v0 + c.ib * (x - x0);
                if (!(u >= 0 && v >= 0 && u < c.w && v < c.h)) continue;  // outside, or not a number
                const uint32_t s = SrcRow(c, static_cast<int>(v))[static_cast<int>(u)];
                d[x] = c.straight ? s : plain ? BlendPixel(s, d[x]) : mod.Over(s, d[x]);
            }
            continue;
        }
        const uint32_t* s = SrcRow(c, c.sy + y - c.cut.y) + c.sx;
        d += c.cut.x;
        switch (c.kind) {
            case QueuedCopy::Kind::Straight: std::memcpy(d, s, static_cast<size_t>(c.cut.w) * 4); break;
            case QueuedCopy::Kind::Blend: BlendRow(s, d, c.cut.w); break;
            default:
                for (int i = 0; i < c.cut.w; ++i) d[i] = mod.Over(s[i], d[i]);
                break;
        }
    }
}

// Below this many pixels a run of copies is carried out by the drawing thread alone.
constexpr long kSharedPixels = 64 * 1024;
// Bands per thread: bands taken as threads come free even out uneven ones.
constexpr int kBandsEach = 2;

// Whether a copy of pixels in `format` into `out` is one we make as SDL would.
bool Ours(const Output& out, Uint32 format, Color tint, bool blend) {
    if (blend) return format == SDL_PIXELFORMAT_ARGB8888 && out.Blends();
    // SDL modulates or converts (a window's unused fourth byte is no conversion: it never shows).
    const bool plain = (ColorByte(tint.r) & ColorByte(tint.g) & ColorByte(tint.b) & ColorByte(tint.a)) == 255;
    return plain && (format == out.Format() || (format == SDL_PIXELFORMAT_ARGB8888 && out.Format() == SDL_PIXELFORMAT_RGB888));
}

// Not ours: SDL copies it, after what waits.
bool NotOurs(SdlTarget& t) {
    FlushCopies(t);
    return false;
}

}  // namespace

bool SoftwareCopy(SdlTarget& t, SDL_Texture* texture, const SDL_Rect& src, int x, int y, Color tint, bool blend) {
    Output out;
    if (!texture || !out.Open(t)) return NotOurs(t);
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING) return NotOurs(t);
    const Tint mod{ColorByte(tint.r), ColorByte(tint.g), ColorByte(tint.b), ColorByte(tint.a),
                   out.Format() == SDL_PIXELFORMAT_ARGB8888};
    if (!Ours(out, format, tint, blend)) return NotOurs(t);
    if (out.empty) return true;
    // What is read: the source cut to its texture; where it lands: the output cut to the clip.
    SDL_Rect from = src;
    const SDL_Rect whole{0, 0, tw, th};
    if (!SDL_IntersectRect(&from, &whole, &from)) return true;
    x += from.x - src.x, y += from.y - src.y;
    const SDL_Rect dst{x, y, from.w, from.h};
    SDL_Rect cut;
    if (!SDL_IntersectRect(&out.area, &dst, &cut)) return true;
    QueuedCopy c;
    if (!SourceOf(texture, c)) return NotOurs(t);
    c.kind = !blend ? QueuedCopy::Kind::Straight : mod.None() ? QueuedCopy::Kind::Blend : QueuedCopy::Kind::Tinted;
    c.keepAlpha = mod.keepAlpha;
    c.tint[0] = static_cast<uint8_t>(mod.r), c.tint[1] = static_cast<uint8_t>(mod.g);
    c.tint[2] = static_cast<uint8_t>(mod.b), c.tint[3] = static_cast<uint8_t>(mod.a);
    c.cut = cut;
    c.sx = from.x + cut.x - x, c.sy = from.y + cut.y - y;
    Enqueue(t, out.surface, c);
    return true;
}

namespace {

// Queues `c` (its source set: w x h pixels) mapped onto the output by `to`.
void QueueMapped(SdlTarget& t, const Output& out, QueuedCopy& c, int w, int h, const Affine& to, Color tint) {
    const double det = static_cast<double>(to.a) * to.d - static_cast<double>(to.b) * to.c;
    if (out.empty || !(std::fabs(det) >= 1e-9) || w <= 0 || h <= 0) return;  // nothing to see (or no numbers)
    // The output pixels the picture's corners enclose, cut to the clip.
    double lx = 1e30, ly = 1e30, hx = -1e30, hy = -1e30;
    for (Vec2 p : {Vec2{0, 0}, Vec2{static_cast<float>(w), 0}, Vec2{0, static_cast<float>(h)},
                   Vec2{static_cast<float>(w), static_cast<float>(h)}}) {
        p = to.Apply(p);
        lx = std::min(lx, static_cast<double>(p.x)), hx = std::max(hx, static_cast<double>(p.x));
        ly = std::min(ly, static_cast<double>(p.y)), hy = std::max(hy, static_cast<double>(p.y));
    }
    const int x0 = static_cast<int>(std::max<double>(out.area.x, std::floor(lx)));
    const int x1 = static_cast<int>(std::min<double>(out.area.x + out.area.w, std::ceil(hx)));
    const int y0 = static_cast<int>(std::max<double>(out.area.y, std::floor(ly)));
    const int y1 = static_cast<int>(std::min<double>(out.area.y + out.area.h, std::ceil(hy)));
    if (x1 <= x0 || y1 <= y0) return;
    c.kind = QueuedCopy::Kind::Mapped;
    // Output to picture: the inverse of `to`.
    c.ia = to.d / det, c.ib = -to.b / det, c.ic = -to.c / det, c.id = to.a / det;
    c.itx = -(c.ia * to.tx + c.ic * to.ty), c.ity = -(c.ib * to.tx + c.id * to.ty);
    c.tint[0] = ColorByte(tint.r), c.tint[1] = ColorByte(tint.g), c.tint[2] = ColorByte(tint.b), c.tint[3] = ColorByte(tint.a);
    c.keepAlpha = out.Format() == SDL_PIXELFORMAT_ARGB8888;
    c.cut = {x0, y0, x1 - x0, y1 - y0};
    c.w = w, c.h = h;
    Enqueue(t, out.surface, c);
}

}  // namespace

bool SoftwareCopyMapped(SdlTarget& t, SDL_Texture* texture, const Affine& to, Color tint) {
    Output out;
    if (!texture || !out.Open(t) || !out.Blends()) return NotOurs(t);
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        format != SDL_PIXELFORMAT_ARGB8888)
        return NotOurs(t);
    QueuedCopy c;
    if (!SourceOf(texture, c)) return NotOurs(t);
    QueueMapped(t, out, c, w, h, to, tint);
    return true;
}

bool SoftwareCopyStretched(SdlTarget& t, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, Color tint, bool blend) {
    Output out;
    if (!texture || !out.Open(t)) return NotOurs(t);
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING) return NotOurs(t);
    if (!Ours(out, format, tint, blend)) return NotOurs(t);
    if (src.x < 0 || src.y < 0 || src.x + src.w > tw || src.y + src.h > th) return NotOurs(t);
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return true;
    QueuedCopy c;
    if (!SourceOf(texture, c)) return NotOurs(t);
    c.src += static_cast<ptrdiff_t>(src.y) * c.srcPitch + static_cast<ptrdiff_t>(src.x) * 4;
    c.straight = !blend;
    const Affine onto = Affine::Translate({static_cast<float>(dst.x), static_cast<float>(dst.y)}) *
                        Affine::Scale({static_cast<float>(dst.w) / static_cast<float>(src.w),
                                       static_cast<float>(dst.h) / static_cast<float>(src.h)});
    QueueMapped(t, out, c, src.w, src.h, onto, tint);
    return true;
}

void QueueLater(SdlTarget& t, int number) {
    CopyQueue& q = t.copies;
    if (q.copies.empty()) SDL_RenderFlush(t.renderer);
    QueuedCopy c;
    c.kind = QueuedCopy::Kind::Later;
    c.sx = number;
    q.copies.push_back(c);
    ++q.later;
}

namespace {

// The output rows the copies write: the first, and one past the last.
std::pair<int, int> RowsOf(const std::vector<QueuedCopy>& copies, SDL_Surface* out) {
    int top = out->h, bottom = 0;
    for (const QueuedCopy& c : copies) top = std::min(top, c.cut.y), bottom = std::max(bottom, c.cut.y + c.cut.h);
    return {top, bottom};
}

// Waits for the copies under way (running those no helper has begun).
void FinishUnderWay(SdlTarget& t) {
    CopiesUnderWay& u = t.copies.underWay;
    if (u.count == 0) return;
    for (int b = 0; b < u.count; ++b) t.pool->Finish(u.bands[static_cast<size_t>(b)]);
    if (SDL_MUSTLOCK(u.out)) SDL_UnlockSurface(u.out);
    u.count = 0;
    u.copies.clear();
}

// Below this many pixels copies wait for the flush rather than go ahead on the helpers.
constexpr long kStartPixels = 256 * 1024;

}  // namespace

void StartCopies(SdlTarget& t) {
    CopyQueue& q = t.copies;
    CopiesUnderWay& u = q.underWay;
    // A place still waiting for its picture cannot go ahead; one batch at a time keeps the order.
    if (u.count > 0 || q.later > 0 || q.pixels < kStartPixels || !t.pool || t.pool->Helpers() == 0) return;
    u.copies.swap(q.copies);
    q.copies.clear();
    q.pixels = 0;
    u.out = q.out;
    if (SDL_MUSTLOCK(u.out)) SDL_LockSurface(u.out);
    const int count = std::min(static_cast<int>(u.bands.size()), kBandsEach * t.pool->Helpers());
    const auto [top, bottom] = RowsOf(u.copies, u.out);
    const int rows = (bottom - top + count - 1) / count;
    for (int b = 0; b < count; ++b) {
        CopiesUnderWay::Band& band = u.bands[static_cast<size_t>(b)];
        band.batch = &u;
        band.y0 = std::min(bottom, top + b * rows), band.y1 = std::min(bottom, band.y0 + rows);
        band.run = [](WorkerPool::Task& task, int) {
            const auto& me = static_cast<CopiesUnderWay::Band&>(task);
            for (const QueuedCopy& c : me.batch->copies) CarryOut(c, me.batch->out, me.y0, me.y1);
        };
        t.pool->Post(band);
    }
    u.count = count;
}

void FlushCopies(SdlTarget& t) {
    CopyQueue& q = t.copies;
    if (q.later > 0) {
        q.later = 0;
        q.resolveLater();
    }
    FinishUnderWay(t);  // those rows first
    if (q.copies.empty()) return;
    SDL_Surface* out = q.out;
    if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
    const int helpers = t.pool ? t.pool->Helpers() : 0;
    const auto [top, bottom] = RowsOf(q.copies, out);
    const int bands = helpers > 0 && q.pixels >= kSharedPixels ? std::clamp((bottom - top) / 8, 1, kBandsEach * (helpers + 1)) : 1;
    const int rows = (bottom - top + bands - 1) / bands;
    auto band = [&, top = top, bottom = bottom](int b) {
        const int y0 = top + b * rows, y1 = std::min(bottom, y0 + rows);
        for (const QueuedCopy& c : q.copies) CarryOut(c, out, y0, y1);
    };
    if (bands > 1)
        t.pool->Run(bands, band);
    else
        band(0);
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    q.copies.clear();
    q.pixels = 0;
}

}  // namespace eng
