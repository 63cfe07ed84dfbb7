/*
 * Turns texts into white pixel blocks with SDL_ttf and works out where each sits in its box.
 * Render and Measure round the height to a pixel size, refuse sizes below 4, and take their font
 * from one shared table that Font fills on demand. That table owns the fonts until destruction.
 */
#include "engine/render/SdlFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/content/ContentFiles.h"

namespace eng {

namespace {

// Debian's, other desktops', then a phone's own.
const char* const kFontRegular[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                    "/usr/share/fonts/TTF/DejaVuSans.ttf", "/system/fonts/Roboto-Regular.ttf",
                                    "/system/fonts/DroidSans.ttf"};
const char* const kFontBold[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf", "/system/fonts/Roboto-Bold.ttf",
                                 "/system/fonts/DroidSans-Bold.ttf"};

}  // namespace

// TTF_Init and TTF_Quit count: each renderer starts and stops its own share.
SdlFonts::SdlFonts() : started_(TTF_Init() == 0) {}

SdlFonts::~SdlFonts() {
    // Fonts must be closed before SDL_ttf stops; sizes that failed to open are kept as null and
    // skipped.
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(static_cast<TTF_Font*>(f));
    if (started_) TTF_Quit();
}

int SdlFonts::PixelSize(const TextDraw& t) { return static_cast<int>(std::lround(t.height)); }

// 0 makes SDL_ttf break only at newlines, so a box 8 pixels wide or less never wraps.
int SdlFonts::WrapWidth(const TextDraw& t) { return t.wrap && t.box.width > 8 ? static_cast<int>(t.box.width) : 0; }

Vec2 SdlFonts::Place(const TextDraw& t, int w, int h) {
    // Column from the alignment's column, row from its row.
    const int code = static_cast<int>(t.align);
    // Code 5, say, gives column 2 and row 1: right edge, middle height.
    const int col = code % 3, row = code / 3;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float x = col == 0 ? t.box.x : col == 1 ? t.box.x + (t.box.width - fw) * 0.5f : t.box.Right() - fw;
    const float y = row == 0 ? t.box.y : row == 1 ? t.box.y + (t.box.height - fh) * 0.5f : t.box.Bottom() - fh;
    return {x, y};
}

void* SdlFonts::Font(int px, bool bold) {
    // Clamped before the key is made, so heights of 400 and 500 share one font and the taller text
    // comes out smaller than asked.
    px = std::clamp(px, 4, 400);
    const auto key = std::make_pair(px, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails, so the next path
    // can be tried without a leak.
    if (started_)
        for (const char* path : bold ? kFontBold : kFontRegular)
            if (SDL_RWops* rw = ContentFiles::Open(path); rw && (f = TTF_OpenFontRW(rw, 1, px))) break;
    if (!f && !missing_) {
        missing_ = true;
        std::fprintf(stderr, "brawlstreet: DejaVu fonts not found (fonts-dejavu-core); texts are not drawn\n");
    }
    // A null is kept too, so a failed size is not searched for on disk again.
    fonts_[key] = f;
    return f;
}

SDL_Surface* SdlFonts::Render(const TextDraw& t) {
    const int px = PixelSize(t);
    if (px < 4 || t.text.empty()) return nullptr;
    auto* font = static_cast<TTF_Font*>(Font(px, t.bold));
    if (!font) return nullptr;
    // Lines of a wrapped text line up as the text does.
    const int col = static_cast<int>(t.align) % 3;
    // Set at each call, since texts of other alignments share the font.
    TTF_SetFontWrappedAlign(font, col == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : col == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                             : TTF_WRAPPED_ALIGN_RIGHT);
    return TTF_RenderUTF8_Blended_Wrapped(font, t.text.c_str(), SDL_Color{255, 255, 255, 255},
                                          static_cast<Uint32>(WrapWidth(t)));
}

// Ignores wrapping; without a font, w and h are left untouched.
bool SdlFonts::Measure(const TextDraw& t, int& w, int& h) {
    const int px = PixelSize(t);
    auto* font = px >= 4 ? static_cast<TTF_Font*>(Font(px, t.bold)) : nullptr;
    return font && TTF_SizeUTF8(font, t.text.c_str(), &w, &h) == 0;
}

}  // namespace eng
